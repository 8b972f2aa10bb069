#pragma once
// The Active-mode field datatype dialog: confirms the build datatype of every modifiable
// field of a table and sets the date roles of date and time fields in the tree.
#include <QDialog>
#include <string>
#include <vector>

#include "database/data_object_tree.h"
#include "platform/prompter.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qz {

class TFieldsForm : public QDialog {
  Q_OBJECT
 public:
  TFieldsForm(DataObjectTree& tree, const std::string& table, Prompter& prompter,
              QWidget* parent = nullptr);
  // Selects row i of the field list (as a click does).
  void SelectField(int i);
  // Applies the build datatype choice to the selected field.
  void ApplyChoice();

 private:
  void UpdateOk();

  DataObjectTree& tree_;
  std::string table_;
  Prompter& prompter_;
  QListWidget* list_;
  QLineEdit* field_type_;
  QComboBox* build_type_;
  QPushButton* ok_;
  std::vector<std::string> ado_names_;
  std::vector<std::string> build_types_;
  bool selecting_ = false;
};

}  // namespace qz
