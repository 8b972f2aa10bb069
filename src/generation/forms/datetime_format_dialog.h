#pragma once
// "DateTime": the DateTimes rule; Start and Stop are texts whose fields step with the arrow
// keys or the spin buttons.
#include <string>

#include "generation/forms/date_range_dialog.h"

class QLineEdit;

namespace qz {

class TDateTimeFormatz : public DateRangeDialog {
  Q_OBJECT
 public:
  TDateTimeFormatz(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
                   QWidget* parent = nullptr);
  void accept() override;
  // Raises (1) or lowers (-1) the field under edit's caret.
  void StepField(QLineEdit* edit, int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeSpinEdit(const char* name, QLineEdit** edit);
  void Restore(const FormatDialogRequest& request);
  void ApplyFormat() override;
  void SwapForOrdering() override;
  void UpdateOk() override;

  std::string shown_format_;  // the pattern the edits are written with
  QLineEdit* start_;
  QLineEdit* stop_;
};

}  // namespace qz
