#pragma once
// "Fractions" (TFraction), "Credit Cards" (TCreditCard), "Large Numbers" (forms::TLargeNo:
// the conversion class of the same name lives in qz) and "Numbers to Words"
// (TNumbToWordForm).
#include <QCheckBox>
#include <QPlainTextEdit>

#include "generation/forms/rule_dialog.h"

namespace qz {

class TFraction : public RangeOrderDialog {
 public:
  TFraction(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;
  void Refresh() override;

 private:
  char decimal_;
};

class TCreditCard : public RuleDialog {
 public:
  TCreditCard(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;

 private:
  QButtonGroup* cards_;
  QCheckBox* name_;
};

namespace forms {
class TLargeNo : public RuleDialog {
 public:
  TLargeNo(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;

 private:
  void Refresh();
  QButtonGroup* width_;
  QButtonGroup* sign_;
};
}  // namespace forms

class TNumbToWordForm : public RangeOrderDialog {
 public:
  TNumbToWordForm(const FormatDialogRequest& request, Prompter& prompter,
                  QWidget* parent = nullptr);

 protected:
  std::optional<FormatDialogResult> Build() override;
  void Refresh() override;

 private:
  char decimal_;
  QPlainTextEdit* preview_;
};

// The Width of a Numb2Word rule by the integer part of its larger bound.
int WordsWidth(double larger_bound);

}  // namespace qz
