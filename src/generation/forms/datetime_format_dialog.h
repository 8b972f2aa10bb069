#pragma once
// "DateTime": the DateTimes rule; Start and Stop are texts whose fields step with the arrow
// keys or the spin buttons.
#include <QDialog>

#include <optional>
#include <string>

#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qz {

class TDateTimeFormatz : public QDialog {
  Q_OBJECT
 public:
  TDateTimeFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                   Prompter& prompter, QWidget* parent = nullptr);
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  void accept() override;
  // Raises (1) or lowers (-1) the field under edit's caret.
  void StepField(QLineEdit* edit, int delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeSpinEdit(const char* name, QLineEdit** edit);
  void Restore(const FormatDialogRequest& request);
  void ApplyFormat();
  void SwapForOrdering();
  void UpdateOk();
  std::string Format() const;

  const FormatSet& formats_;
  Prompter& prompter_;
  bool loading_ = true;
  std::string shown_format_;  // the pattern the edits are written with
  QComboBox* format_list_;
  QRadioButton* random_;
  QRadioButton* sequential_;
  QLineEdit* start_;
  QLineEdit* stop_;
  QGroupBox* ordering_;
  QRadioButton* low_high_;
  QRadioButton* high_low_;
  QPushButton* ok_;
  std::optional<FormatDialogResult> result_;
};

}  // namespace qz
