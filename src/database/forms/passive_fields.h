#pragma once
// The Passive-mode field editor: the user sets each field's attributes by hand; OK copies
// the records into the data object tree under the table.
#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "database/data_object_tree.h"
#include "platform/prompter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qz {

class TPassiveFields : public QDialog {
  Q_OBJECT
 public:
  // fields: the table's field names as the connection delivers them.
  TPassiveFields(DataObjectTree& tree, const std::string& table,
                 const std::vector<std::string>& fields, Prompter& prompter,
                 QWidget* parent = nullptr);

  // Selects field i (0-based; -1 the root), as a click does.
  void SelectField(int i);
  // Chooses a Field DataType name.
  void ChooseType(const std::string& ado_name);
  // "&Add": attaches a record to the selected field from the inputs.
  void AddRecord();
  // "Unallocate objects": asks, then removes the selected field's record.
  void Unallocate();
  // "O&K": copies the records into the tree and accepts.
  void Confirm();
  bool HasRecord(int i) const { return records_.count(i) > 0; }

 private:
  void UpdateAdd();
  void UpdateOk();
  void Clear();
  int Selected() const;

  DataObjectTree& tree_;
  std::string table_;
  std::vector<std::string> fields_;
  Prompter& prompter_;
  std::map<int, TMyRec> records_;
  QTreeWidget* field_tree_;
  QComboBox* ado_type_;
  QComboBox* build_type_;
  QCheckBox* skip_;
  QCheckBox* can_modify_;
  QCheckBox* allow_nulls_;
  QLineEdit* size_;
  QLineEdit* precision_;
  QPushButton* ok_;
  QPushButton* add_;
  QLabel* status_;
};

}  // namespace qz
