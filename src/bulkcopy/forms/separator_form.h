#pragma once
// "Set Field Separator": the field separator for the "Default Format" and "Identity
// Assigned" copy operations.
#include <QDialog>
#include <optional>
#include <string>

class QButtonGroup;
class QLineEdit;

namespace qz {

class TSeparatorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSeparatorForm(QWidget* parent = nullptr);
  // The chosen value: "\\" (two backslashes), ",", "0", ";", "t" or the typed text.
  std::string Value() const;

 private:
  QButtonGroup* choices_;
  QLineEdit* other_;
};

// Opens the dialog; nullopt when cancelled.
std::optional<std::string> AskFieldSeparator(QWidget* parent);

}  // namespace qz
