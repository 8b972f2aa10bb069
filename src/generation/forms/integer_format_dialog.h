#pragma once
// The "Integers" dialog (Integers and LongInteger rows): integer type, Random or Sequential,
// the Values spread, Start and Stop, and the ordering of sequences.
#include <QDialog>
#include <optional>

#include "generation/forms/format_dialog_registry.h"
#include "platform/prompter.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace qz {

// The five integer types in the order of the dialog.
enum class IntegerType { ShortInteger, Integer, LongInteger, Byte, Word };

struct IntegerTypeInfo {
  const char* caption;  // also the Format cell
  std::int64_t min, max;
  int width;
};
const IntegerTypeInfo& InfoOf(IntegerType type);
// The type a Format cell names by its first letter (S, I, L, B, W).
std::optional<IntegerType> IntegerTypeOfFormat(std::string_view format);

class TIntegerFormatz : public QDialog {
 public:
  TIntegerFormatz(const FormatDialogRequest& request, Prompter& prompter,
                  QWidget* parent = nullptr);
  // The cells to write, set by a valid OK.
  const std::optional<FormatDialogResult>& Result() const { return result_; }

 private:
  void BuildControls();
  void LoadRule(const FormatDialogRequest& request);
  void TypeChosen();
  void ValuesChosen();
  void RangeChosen();
  void OrderChosen();
  void ApplyBounds();
  void RestrictTypes(bool restrict);
  void Refresh();
  void OkPressed();
  std::optional<IntegerType> ChosenType() const;
  int ValuesMode() const;

  Prompter& prompter_;
  bool loading_ = false;
  bool database_bound_ = false;
  std::optional<IntegerType> locked_type_;
  std::optional<FormatDialogResult> result_;

  QButtonGroup* types_;
  QRadioButton* type_buttons_[5];
  QRadioButton* random_;
  QRadioButton* sequential_;
  QGroupBox* values_box_;
  QRadioButton* mixed_;
  QRadioButton* negative_;
  QRadioButton* positive_;
  QGroupBox* order_box_;
  QButtonGroup* orders_;
  QRadioButton* low_high_;
  QRadioButton* high_low_;
  QSpinBox* start_;
  QSpinBox* stop_;
  QLineEdit* summary_;
  QCheckBox* unlock_;
  QPushButton* ok_;
  QTimer* warning_timer_ = nullptr;
};

// Opens the dialog on the request; nullopt when cancelled.
std::optional<FormatDialogResult> RunIntegerFormatDialog(QWidget* parent,
                                                         const FormatDialogRequest& request);

}  // namespace qz
