#pragma once
// The stored procedure browser TSPForm: the "Stored Procedures" drop-down, the parameter list
// and, below a splitter, the procedure's source text with "Save Stored Procedure".
#include <QDialog>
#include <string>

#include "database/db_connection.h"
#include "platform/prompter.h"

class QComboBox;
class QPlainTextEdit;
class QTableWidget;

namespace qz {

class TSPForm : public QDialog {
  Q_OBJECT
 public:
  // root: the first tree node's text (the caption's start); folder: the text export folder.
  TSPForm(DbConnection& db, Prompter& prompter, const std::string& root, std::string folder,
          QWidget* parent = nullptr);
  // Choosing a procedure: its parameters and its source (failures end the step quietly).
  void ChooseProcedure(const std::string& name);
  // "Save Stored Procedure".
  void SaveSource();
  int ProcedureCount() const;

 private:
  DbConnection& db_;
  Prompter& prompter_;
  std::string folder_;
  QComboBox* procedures_;
  QTableWidget* parameters_;
  QPlainTextEdit* source_;
};

}  // namespace qz
