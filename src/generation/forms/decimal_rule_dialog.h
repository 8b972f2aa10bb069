#pragma once
// What the "Numbers" and "Scientific Numbers" dialogs share: Random or Sequential, the
// ordering with its swap, Start and Stop decimal spin edits, the summary rendered through
// the rule's pattern, OK enabling and validation.
#include <QDialog>
#include <optional>
#include <string>

#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"
#include "settings/format_set.h"

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qz {

class DecimalSpinEdit;

// Start and Stop of a rule saved under another regional setting: the first "," and the
// first "." that differ from the decimal separator each become it.
std::string ReplaceForeignSeparators(std::string text, char decimal);

class DecimalRuleDialog : public QDialog {
 public:
  // The cells to write, set by a valid OK.
  const std::optional<FormatDialogResult>& Result() const { return result_; }

 protected:
  DecimalRuleDialog(const FormatSet& formats, Prompter& prompter, QWidget* parent);
  // Adds the range and ordering groups, the spin edits, the summary and the buttons to
  // layout from row `row` on.
  void BuildRuleControls(QGridLayout* layout, int row, const char* range_caption,
                         const char* order_caption);
  // Restores Range, Start, Stop and Order from an existing rule (Range not empty).
  void LoadBounds(const FormatRule& rule);
  // The pattern the summary and the written rule use.
  virtual std::string CurrentFormat() const = 0;
  // Refreshes the summary, Start's colour and OK (also the subclass's own displays).
  virtual void Refresh();
  std::string Render(double value) const;
  // Lets OK take Random when no Range is chosen.
  void SetRandomWhenUnset(bool on);

  const FormatSet& formats_;
  Prompter& prompter_;
  bool loading_ = false;

 private:
  void RangeChosen();
  void OrderChosen();
  void OkPressed();

  std::optional<FormatDialogResult> result_;
  bool random_when_unset_ = false;
  QButtonGroup* ranges_ = nullptr;
  QRadioButton* random_ = nullptr;
  QRadioButton* sequential_ = nullptr;
  QGroupBox* order_box_ = nullptr;
  QButtonGroup* orders_ = nullptr;
  QRadioButton* low_high_ = nullptr;
  QRadioButton* high_low_ = nullptr;
  DecimalSpinEdit* start_ = nullptr;
  DecimalSpinEdit* stop_ = nullptr;
  QLineEdit* summary_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace qz
