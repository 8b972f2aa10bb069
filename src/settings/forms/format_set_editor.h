#pragma once
// The format set editor: creates a set (Init values and the starting lists) or edits an
// existing set's Init values.
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qz {

class Prompter;
class Regional;
class SettingsStore;

class TFormatSetEditor : public QDialog {
  Q_OBJECT
 public:
  TFormatSetEditor(SettingsStore& store, const Regional& regional, Prompter& prompter,
                   QWidget* parent = nullptr);
  // Writes the set; refuses a name that cannot be a key and asks before replacing the values
  // of an existing set.
  void accept() override;

 private:
  void ShowSet(const QString& name);
  void FillFromSystem();

  SettingsStore& store_;
  const Regional& regional_;
  Prompter& prompter_;
  QComboBox* name_;
  QLineEdit* currency_;
  QLineEdit* date_;
  QLineEdit* time_;
  QLineEdit* thousand_;
  QLineEdit* decimal_;
  QLineEdit* am_;
  QLineEdit* pm_;
  QCheckBox* hour24_;
};

// Runs the editor; '0' when a set was written (the caller reloads its set list), '1' when
// the dialog was cancelled.
char RunFormatSetEditor(QWidget* parent, SettingsStore& store, const Regional& regional);

}  // namespace qz
