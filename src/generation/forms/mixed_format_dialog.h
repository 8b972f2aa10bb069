#pragma once
// "Mixed Strings" (TMixedFormatz): a number through a pattern ("Single Mixed") or letters
// from a pool with a random number ("Multi Mixed").
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <functional>

#include "generation/forms/rule_dialog.h"

namespace qz {

// Stores a pattern added through the Format list in the active set's "MixedFormats" list;
// false when it could not be saved. By default it appends to the in-memory active set.
using MixedFormatSaver = std::function<bool(const std::string&)>;
void SetMixedFormatSaver(MixedFormatSaver saver);

class TMixedFormatz : public RuleDialog {
 public:
  TMixedFormatz(const FormatDialogRequest& request, Prompter& prompter, QWidget* parent = nullptr);
  // Double-clicking the Format list: asks for a new pattern and adds it.
  void AskNewFormat();
  // The "Sample Data" window once Sample was pressed, else nullptr.
  QDialog* SampleWindow() const { return sample_; }

 protected:
  std::optional<FormatDialogResult> Build() override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildSinglePage(QWidget* page);
  void BuildMultiPage(QWidget* page);
  void LoadRule(const FormatRule& rule);
  void OrderChosen();
  void ValueEdited(QDoubleSpinBox* spin);
  void RefreshSingle();
  void DigitsChanged(int digits);
  void LetterPressed(int letter);
  void CharsEdited();
  void RefreshMulti();
  void FirstChosen();
  void ShowSample();
  bool IsMulti() const { return pages_->currentIndex() == 1; }
  std::string Render(double v) const;
  int AssignedWidth() const { return assigned_width_; }

  QTabWidget* pages_;
  // Single Mixed
  QButtonGroup* range_;
  QButtonGroup* order_;
  QComboBox* format_;
  QDoubleSpinBox* start_;
  QDoubleSpinBox* stop_;
  QLabel* start_result_;
  QLabel* stop_result_;
  QLabel* single_warning_;
  // Multi Mixed
  QSpinBox* max_chars_;
  QLineEdit* chars_;
  QLabel* char_count_;
  QCheckBox* case_;
  std::array<QToolButton*, 26> letters_{};
  QSpinBox* digits_;
  QSpinBox* low_;
  QSpinBox* high_;
  QButtonGroup* first_;
  QWidget* first_box_;
  QPushButton* accept_;
  QLabel* multi_warning_;
  QDialog* sample_ = nullptr;
  bool accepted_ = false;
  bool separator_changed_ = false;
  int assigned_width_ = 0;  // a database-bound row's width, 0 when none
  char decimal_;
};

}  // namespace qz
