#pragma once
// "Dates": the Dates rule with a pick-only pattern list and calendar drop-downs.
#include <QDialog>

#include <optional>

#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QComboBox;
class QDateEdit;
class QDate;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace qz {

class TDateFormatz : public QDialog {
  Q_OBJECT
 public:
  TDateFormatz(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
               QWidget* parent = nullptr);
  // The cells to write; nullopt until OK was accepted.
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  void accept() override;

 private:
  void Restore(const FormatDialogRequest& request);
  void ApplyFormat();
  void SwapForOrdering();
  void UpdateOk();
  std::string Format() const;

  const FormatSet& formats_;
  Prompter& prompter_;
  bool loading_ = true;
  QComboBox* format_list_;
  QRadioButton* random_;
  QRadioButton* sequential_;
  QDateEdit* start_;
  QDateEdit* stop_;
  QGroupBox* ordering_;
  QRadioButton* low_high_;
  QRadioButton* high_low_;
  QPushButton* ok_;
  std::optional<FormatDialogResult> result_;
};

}  // namespace qz
