#pragma once
// The "Scientific Numbers" dialog (Scientific rows): a scientific pattern tried on test
// values from the active set's list, and the decimal rule.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "generation/forms/decimal_rule_dialog.h"

namespace qz {

inline constexpr const char* kDefaultScientificFormat = "0.0000000e+00";

class TScientificFormatz : public DecimalRuleDialog {
 public:
  TScientificFormatz(const FormatDialogRequest& request, const FormatSet& formats,
                     Prompter& prompter, QWidget* parent = nullptr);

 protected:
  std::string CurrentFormat() const override;
  void Refresh() override;

 private:
  QComboBox* value_ = nullptr;
  QLineEdit* format_ = nullptr;
  QLabel* test_ = nullptr;
};

std::optional<FormatDialogResult> RunScientificFormatDialog(QWidget* parent,
                                                            const FormatDialogRequest& request);

}  // namespace qz
