#pragma once
// The frame shared by the character and rendering format dialogs: a dialog that is given
// the row's cells and returns the cells it writes, with the radio groups, spin edits,
// summary and OK/Cancel buttons they all have.
#include <QButtonGroup>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "generation/forms/format_dialog_registry.h"
#include "platform/forms/qt_prompter.h"
#include "platform/prompter.h"

namespace qz {

class RuleDialog : public QDialog {
 public:
  // The cells written by the last valid OK; nullopt after Cancel.
  const std::optional<FormatDialogResult>& Result() const { return result_; }
  // OK: validates through Build(); a refused rule keeps the dialog open with nothing written.
  void accept() override;

 protected:
  RuleDialog(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent,
             const char* caption, const char* object_name);
  // Validates (showing the refusal) and returns the cells to write, nullopt to stay open.
  virtual std::optional<FormatDialogResult> Build() = 0;
  // The result before any change: the row's cells as they are.
  FormatDialogResult Unchanged() const { return {request_.rule, request_.width, std::nullopt}; }

  // A titled group of exclusive radio buttons with ids 0..n-1, none checked.
  QButtonGroup* AddChoices(QBoxLayout* into, const QString& title, const char* box_name,
                           const QStringList& captions, const QStringList& names);
  // A spin edit with a caption; decimals 0 for whole numbers.
  // With a decimal separator the spin shows and reads decimal numbers in their shortest form.
  QDoubleSpinBox* AddSpin(QBoxLayout* into, const QString& caption, const char* name, double min,
                          double max, double value, int decimals, double step, char decimal = 0);
  // Adds the read-only summary (when wanted), then the OK and Cancel buttons.
  void FinishLayout(bool with_summary = true);
  static bool Checked(QButtonGroup* group, int id) { return group->checkedId() == id; }
  // Unchecks every button of an exclusive group.
  static void ClearChoice(QButtonGroup* group);

  FormatDialogRequest request_;
  Prompter& prompter_;
  QVBoxLayout* layout_;
  QLineEdit* summary_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool loading_ = false;  // set while controls are filled from a rule

 private:
  std::optional<FormatDialogResult> result_;
};

// The dialogs with "Random"/"Sequential", a Start and a Stop value and "Low to High"/
// "High to Low": Random clears and disables the ordering, Sequential enables it (Low to High
// when none is chosen), and an ordering swaps the two values so that Start <= Stop for Low
// to High and Start >= Stop for High to Low.
struct RangeOrderSetup {
  QString range_title;
  QString order_title;
  double start_min, start_max, start_value;
  double stop_min, stop_max, stop_value;
  int decimals = 0;
  double step = 1;
  char decimal = 0;  // the decimal separator of decimal values, 0 for whole numbers
};

class RangeOrderDialog : public RuleDialog {
 protected:
  RangeOrderDialog(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent,
                   const char* caption, const char* object_name, const RangeOrderSetup& setup);
  enum { kRandom = 0, kSequential = 1, kLowHigh = 0, kHighLow = 1 };
  bool IsRandom() const { return Checked(range_, kRandom); }
  bool IsSequential() const { return Checked(range_, kSequential); }
  bool IsHighLow() const { return Checked(order_, kHighLow); }
  // Range "Rand"/"Sequ" and Order "" / "LH" / "HL" as the dialog shows them.
  std::string RangeCell() const { return IsRandom() ? "Rand" : "Sequ"; }
  std::string OrderCell() const;
  // Selects Range and ordering from the rule (Range "Rand" Random, "Sequ" Sequential;
  // Order "HL" High to Low, anything else Low to High).
  void LoadChoices(const FormatRule& rule);
  // Sets Start and Stop to the values read from the rule's cells (nullopt keeps the default),
  // then the choices, without refreshing in between.
  void LoadRule(const FormatRule& rule, std::optional<double> start, std::optional<double> stop);
  // Warns and returns false when Stop does not lie past Start in the chosen direction.
  bool InOrder(double a, double b, const std::string& rising_refusal,
               const std::string& falling_refusal);
  // InOrder with the refusals "<a> is greater than or equal to <b>" and
  // "<a> is less than or equal to <b>".
  bool BoundsInOrder(double a, double b, const std::string& a_text, const std::string& b_text);
  // Summary, value labels and OK: called after every change.
  virtual void Refresh() = 0;
  void Changed() {
    if (!loading_) Refresh();
  }

  QButtonGroup* range_;
  QButtonGroup* order_;
  QDoubleSpinBox* start_;
  QDoubleSpinBox* stop_;
  QLabel* start_text_;  // a rendering of Start (hidden unless a dialog uses it)
  QLabel* stop_text_;

 private:
  void RangeChosen();
  void OrderChosen();
};

// The runner that shows dialog D modally with the desktop's message boxes.
template <typename D>
FormatDialogRunner DialogRunner() {
  return
      [](QWidget* parent, const FormatDialogRequest& request) -> std::optional<FormatDialogResult> {
        QtPrompter prompter(parent);
        D dialog(request, prompter, parent);
        prompter.SetParent(&dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Result();
      };
}

}  // namespace qz
