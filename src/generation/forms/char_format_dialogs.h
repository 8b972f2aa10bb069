#pragma once
// "ASCII Characters" (TCharFormatz) and "Logical Values" (TLogicalFormatz).
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <functional>
#include <string>
#include <vector>

#include "generation/forms/rule_dialog.h"
#include "generation/logical_lists.h"

namespace qz {

class TCharFormatz : public RuleDialog {
 public:
  TCharFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);
  enum { kRandom = 0, kSequential = 1, kGroup = 2 };

 protected:
  std::optional<FormatDialogResult> Build() override;

 private:
  void RangeChosen();
  void OrderChosen();
  void Refresh();
  std::string StartChar() const { return std::string(1, static_cast<char>(start_code_->value())); }
  std::string StopChar() const { return std::string(1, static_cast<char>(stop_code_->value())); }
  void SetCodes(int start, int stop);
  // A typed group character the group already holds is refused with a warning.
  bool AllowGroupChar(char c);

  QButtonGroup* range_;
  QButtonGroup* order_;
  QLineEdit* start_char_;
  QLineEdit* stop_char_;
  QSpinBox* start_code_;
  QSpinBox* stop_code_;
  QLineEdit* group_;
  QWidget* chars_box_;
};

class TLogicalFormatz : public RuleDialog {
 public:
  // lists: the entries offered (the settings' "Logical" list).
  TLogicalFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr,
                  const std::vector<std::string>& lists = LogicalLists());

 protected:
  std::optional<FormatDialogResult> Build() override;

 private:
  void Refresh();
  std::vector<std::string> Items() const;

  QComboBox* format_;
  QButtonGroup* range_;
  QButtonGroup* order_;
};

// Registers the Characters, Logical and Mixed dialogs.
void RegisterCharFormatDialogs();

}  // namespace qz
