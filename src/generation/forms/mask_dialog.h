#pragma once
// TCData: the mask dialog of a country mask ("Edit Mask Format." or "Borrow (based on) Mask
// format."): name, mask, a test input that shows the mask applied, and the character and
// number range boxes with "Use Range".
#include <QDialog>
#include <optional>

#include "generation/variviro_trees.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qz {

class Prompter;

class TCData : public QDialog {
  Q_OBJECT
 public:
  TCData(const MaskDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);
  // The texts as OK would return them.
  MaskDialogResult Result() const;

  void accept() override;

 private:
  // Re-applies the mask: the range boxes' limits and the test output.
  void ApplyMask();
  // Refuses a mask longer than the assigned width; true when it fits.
  bool MaskFits(const char* message);
  void LimitBox(QLineEdit* box, int limit, const char* message);
  void ShowTest();

  Prompter& prompter_;
  int assigned_width_;
  QLineEdit* name_;
  QLineEdit* mask_;
  QLineEdit* test_input_;
  QLabel* test_output_;
  QLineEdit* char_start_;
  QLineEdit* char_end_;
  QLineEdit* num_start_;
  QLineEdit* num_end_;
  QCheckBox* use_range_;
  QLabel* positions_;
};

// Opens the dialog; nullopt on Cancel.
std::optional<MaskDialogResult> RunMaskDialog(QWidget* parent, const MaskDialogRequest& request,
                                              Prompter& prompter);

}  // namespace qz
