#pragma once
// The "Numbers" dialog (Currencies, FloatPoint and Number rows): a number format pattern
// from the active set's list or typed, and the decimal rule.
#include <QComboBox>

#include "generation/forms/decimal_rule_dialog.h"

namespace qz {

class TNumberFormatz : public DecimalRuleDialog {
 public:
  TNumberFormatz(const FormatDialogRequest& request, const FormatSet& formats, Prompter& prompter,
                 QWidget* parent = nullptr);

 protected:
  std::string CurrentFormat() const override;

 private:
  QComboBox* format_;
};

std::optional<FormatDialogResult> RunNumberFormatDialog(QWidget* parent,
                                                        const FormatDialogRequest& request);

}  // namespace qz
