#pragma once
// The frame the "Dates" and "DateTime" dialogs share: the pattern list, Random or Sequential,
// the ordering group, OK/Cancel and the rule OK writes. Subclasses bring the Start and Stop
// editors and how their values compare.
#include <QDialog>
#include <QRadioButton>
#include <optional>
#include <string>
#include <vector>

#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace qz {

class DateRangeDialog : public QDialog {
  Q_OBJECT
 public:
  // The cells to write; nullopt until OK was accepted.
  const std::optional<FormatDialogResult>& Result() const { return result_; }

 protected:
  // The Range group's caption and its two buttons' object names and captions.
  struct RangeCaptions {
    const char* title;
    const char* random_name;
    const char* random_caption;
    const char* sequential_name;
    const char* sequential_caption;
  };
  // Creates the pattern list and the Range group (in this order, ahead of the subclass's
  // editors, so that the tab order runs down the dialog).
  DateRangeDialog(const FormatSet& formats, Prompter& prompter,
                  const std::vector<std::string>& patterns, const RangeCaptions& range,
                  QWidget* parent);
  // Creates the ordering group and the buttons, lays the dialog out with start_row and
  // stop_row, and connects the list and the radio buttons.
  void LayOut(QWidget* start_row, QWidget* stop_row);
  virtual void ApplyFormat() = 0;
  virtual void SwapForOrdering() = 0;
  virtual void UpdateOk() = 0;
  std::string Format() const;
  // Warns (and returns false) when Stop does not lie past Start in the chosen direction;
  // Random always runs low to high.
  template <typename T>
  bool InOrder(const T& start, const T& stop, const char* rising_refusal,
               const char* falling_refusal) {
    bool ascending = random_->isChecked() || low_high_->isChecked();
    if (ascending && !(stop > start)) {
      prompter_.Warn(rising_refusal);
      return false;
    }
    if (!ascending && stop >= start) {
      prompter_.Warn(falling_refusal);
      return false;
    }
    return true;
  }
  // Stores the rule with the chosen Range and Order and closes the dialog.
  void AcceptRule(const std::string& format, std::string start, std::string stop);

  const FormatSet& formats_;
  Prompter& prompter_;
  bool loading_ = true;
  QComboBox* format_list_;
  QGroupBox* range_;
  QRadioButton* random_;
  QRadioButton* sequential_;
  QGroupBox* ordering_ = nullptr;
  QRadioButton* low_high_ = nullptr;
  QRadioButton* high_low_ = nullptr;
  QPushButton* ok_ = nullptr;

 private:
  std::optional<FormatDialogResult> result_;
};

}  // namespace qz
