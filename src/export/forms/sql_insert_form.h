#pragma once
// TSQLInsert: the build grid's SQL script dialog: file, table name, the two quote choices and
// the terminator; "O&K" closes with the choices (Choice()).
#include <QDialog>
#include <optional>
#include <string>

#include "export/grid_export.h"
#include "platform/prompter.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace qz {

struct SqlScriptChoice {
  GridSqlSettings settings;
  std::string file;
};

class TSQLInsert : public QDialog {
  Q_OBJECT
 public:
  // folder: where the file dialog starts.
  TSQLInsert(Prompter& prompter, std::string folder, QWidget* parent = nullptr);
  const std::optional<SqlScriptChoice>& Choice() const { return choice_; }

 private:
  void ChooseFile();
  void UpdateOk();
  void OnOk();

  Prompter& prompter_;
  std::string folder_;
  QLineEdit* file_box_;
  QLineEdit* table_;
  QLineEdit* terminator_;
  QButtonGroup* field_quote_;
  QButtonGroup* value_quote_;
  QPushButton* ok_;
  std::optional<SqlScriptChoice> choice_;
};

}  // namespace qz
