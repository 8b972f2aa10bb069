#pragma once
// The settings overview TConfigForm: the system's regional characters beside the active
// set's; with a profile given it also offers the change panel of "Change Format Chars".
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qz {

class DataProfile;
class Prompter;
class Regional;
class SettingsStore;
struct FormatSet;
struct FormatCharChoices;

class TConfigForm : public QDialog {
  Q_OBJECT
 public:
  // profile null: 400 wide, without the change panel; else 640 wide with it.
  TConfigForm(SettingsStore& store, const Regional& regional, FormatSet& active, Prompter& prompter,
              DataProfile* profile, QWidget* parent = nullptr);

  void Refresh();
  FormatCharChoices Choices() const;

 private:
  void ShowSelectedSet();
  void CoupleBoxes();
  void OnChange();

  SettingsStore& store_;
  const Regional& regional_;
  FormatSet& active_;
  Prompter& prompter_;
  DataProfile* profile_;
  bool coupling_ = false;

  QTableWidget* table_;
  QLabel* set_name_;
  QComboBox* view_format_ = nullptr;
  QLineEdit* values_[7] = {};
  QCheckBox* boxes_[7] = {};  // Currency, Date, Time, Decimal, Thousand, AM, PM
  QPushButton* change_ = nullptr;
};

// Opens the overview for the process-wide store and active set, with the change panel
// over TheProfile() when with_change_panel.
void OpenSettingsOverview(QWidget* parent, bool with_change_panel);

}  // namespace qz
