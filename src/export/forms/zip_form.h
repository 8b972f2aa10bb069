#pragma once
// TZipForm: "Zip Last Export File": the archive name, the password choice and "&Zip".
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qz {

class Prompter;

class TZipForm : public QDialog {
  Q_OBJECT
 public:
  TZipForm(std::string last_export, Prompter& prompter, QWidget* parent = nullptr);
  // Asks for the password and its confirmation; nullopt when the person gave up. The window
  // uses a masked dialog; tests replace it.
  std::function<std::optional<std::string>()> ask_password;

 private:
  void ChooseArchive();
  void Zip();

  std::string last_export_;
  Prompter& prompter_;
  std::string archive_;
  QLineEdit* archive_box_;
  QCheckBox* password_;
  QPushButton* zip_;
};

// Opens the zip tool for the last export file, modal.
void RunZipTool(QWidget* parent, Prompter& prompter, const std::string& last_export);

}  // namespace qz
