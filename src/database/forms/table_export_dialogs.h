#pragma once
// The two dialogs of the table exports: "Export Data With..." (TADOExp: separator,
// delimiter, header, one file or a folder for every table) and "Create SQL Insert Script(s)"
// (TInsSQL: tables, a file or a folder, the command line and the terminator). Each returns
// what the user chose; the DataObjects window runs the export.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/table_export.h"
#include "platform/prompter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QGroupBox;

namespace qz {

// What "Export Data With..." gives on "O&K".
struct TextExportRequest {
  bool all_tables = false;
  TextExportChoices choices;
  std::string target;  // the file, or in all-tables mode the folder
};

class TADOExp : public QDialog {
  Q_OBJECT
 public:
  // folder: where the file and folder choosers start (the text export folder setting).
  TADOExp(Prompter& prompter, std::string folder, QWidget* parent = nullptr);
  // The choices on "O&K" (the dialog must have been accepted).
  TextExportRequest Request() const;
  // "..." (public for tests).
  void Browse();

 private:
  void UpdateStates();

  Prompter& prompter_;
  std::string folder_;
  QCheckBox* all_tables_;
  QLabel* all_tables_label_;
  QRadioButton* separators_[4];
  QRadioButton* delimiters_[3];
  QCheckBox* header_;
  QLineEdit* file_;
  QPushButton* browse_;
  QPushButton* ok_;
};

// What "&Start" of the script dialog runs.
struct ScriptRequest {
  std::vector<std::string> tables;  // in list order
  bool folder_mode = false;
  std::string target;  // the folder, or the file
  ScriptChoices choices;
};

class TInsSQL : public QDialog {
  Q_OBJECT
 public:
  // tables: the names to list (sorted here); run: what "&Start" does with the request, given
  // the dialog to place the progress window under and show "Writing object: " lines in.
  TInsSQL(Prompter& prompter, std::vector<std::string> tables, std::string folder,
          std::function<void(const ScriptRequest&, TInsSQL&)> run, QWidget* parent = nullptr);
  ScriptRequest Request() const;
  // The status bar's text ("Writing object: " + file).
  void ShowStatus(const std::string& text);
  // Public for tests: "...", a click in the table list, "&Start".
  void Browse();
  void ListClicked();
  void Start();

 private:
  void ChooseFolder();
  void UpdateStates();
  void CommandEdited();

  Prompter& prompter_;
  std::string folder_;
  std::function<void(const ScriptRequest&, TInsSQL&)> run_;
  bool folder_mode_ = false;
  QCheckBox* all_tables_;
  QLabel* all_tables_label_;
  QLineEdit* file_;
  QPushButton* browse_;
  QPushButton* start_;
  QListWidget* list_;
  QCheckBox* command_check_;
  QGroupBox* command_group_;
  QLineEdit* command_text_;
  QSpinBox* every_;
  QLineEdit* terminator_;
  QLabel* status_;
};

}  // namespace qz
