/*
 * Lets the user describe each field of one table by hand. The field tree lists the table as its
 * root with the fields beneath it. Choosing a field loads its stored record into the inputs, or
 * clears them if it has none. Add turns the inputs into a record kept in records_ under the
 * field's index, and Unallocate drops that record. UpdateAdd and UpdateOk gate the two buttons
 * after each change. Confirm appends the records to the table's node in the tree.
 */
#include "database/forms/passive_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

#include "database/ado_types.h"
#include "platform/qt_text.h"
#include "profile/data_types.h"

namespace qz {

namespace {

// The type codes these helpers pick out decide, in ChooseType and UpdateAdd, whether the build
// type, the size or the precision is asked for.
bool IsDateType(int code) {
  return code == 7 || code == 133 || code == 134 || code == 135;
}
bool IsCharType(int code) {
  return code == 8 || code == 129 || code == 130 || (code >= 200 && code <= 203);
}
bool IsNumberType(int code) {
  return (code >= 4 && code <= 6) || code == 14 || code == 131;
}

Qt::CheckState StateOf(bool on) {
  return on ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

TPassiveFields::TPassiveFields(DataObjectTree& tree, const std::string& table,
                               const std::vector<std::string>& fields, Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), tree_(tree), table_(table), fields_(fields), prompter_(prompter) {
  setObjectName("TPassiveFields");
  setWindowTitle(ToQt("Set the Field Datatypes for " + table));
  auto* header = new QLabel(
      "Scroll through all fields from the treelist and set their respective attributes.", this);
  // The table is the only top-level item and each field is its child in fields_ order, so a
  // child's index is also the field's index in fields_ and its key in records_.
  field_tree_ = new QTreeWidget(this);
  field_tree_->setObjectName("FieldTree");
  field_tree_->setHeaderLabel("Source Fieldname");
  auto* root = new QTreeWidgetItem(field_tree_, QStringList(ToQt(table)));
  for (const std::string& f : fields_) new QTreeWidgetItem(root, QStringList(ToQt(f)));
  field_tree_->expandAll();
  ado_type_ = new QComboBox(this);
  ado_type_->setObjectName("FieldDataType");
  ado_type_->setToolTip("ADO datatype");
  std::vector<std::string> names(kAdoTypeNames.begin(), kAdoTypeNames.end());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) ado_type_->addItem(ToQt(n));
  ado_type_->setEditable(true);  // incremental search
  // NoInsert keeps typed text out of the list, so UpdateAdd can require that the text matches an
  // existing entry.
  ado_type_->setInsertPolicy(QComboBox::NoInsert);
  build_type_ = new QComboBox(this);
  build_type_->setObjectName("BuildDataType");
  build_type_->setToolTip("Select the Quintara datatype");
  // Items are added in enum order from the first value up to Times, so a combo index equals the
  // TSelectTypez value it shows.
  for (int i = 0; i <= static_cast<int>(TSelectTypez::Times); ++i)
    build_type_->addItem(TypeName(static_cast<TSelectTypez>(i)));
  // Clear starts each of these boxes partially checked, which UpdateAdd reads as undecided, so Add
  // stays off until every box is checked or unchecked.
  auto tri = [this](const char* caption, const char* name) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setTristate(true);
    connect(box, &QCheckBox::stateChanged, this, [this] { UpdateAdd(); });
    return box;
  };
  skip_ = tri("Required Field", "SkipCheck");
  skip_->setToolTip("Don't make data for this field object");
  can_modify_ = tri("Can Modify", "CanModifyCheck");
  allow_nulls_ = tri("Allow Nulls", "AllowNullsCheck");
  size_ = new QLineEdit(this);
  size_->setObjectName("SizeEdit");
  precision_ = new QLineEdit(this);
  precision_->setObjectName("PrecisionEdit");
  // Both are whole numbers: other text would be stored as a size or precision of 0.
  for (QLineEdit* e : {size_, precision_})
    e->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), e));
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("OkButton");
  add_ = new QPushButton("&Add", this);
  add_->setObjectName("AddButton");
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("HelpButton");
  status_ = new QLabel(this);
  status_->setObjectName("StatusLine");
  auto* unallocate = new QAction("Unallocate objects", this);
  unallocate->setShortcut(QKeySequence("Ctrl+U"));
  field_tree_->addAction(unallocate);
  field_tree_->setContextMenuPolicy(Qt::ActionsContextMenu);

  auto* grid = new QGridLayout(this);
  grid->addWidget(header, 0, 0, 1, 3);
  grid->addWidget(field_tree_, 1, 0, 9, 1);
  grid->addWidget(new QLabel("Field DataType", this), 1, 1);
  grid->addWidget(ado_type_, 2, 1);
  grid->addWidget(new QLabel("Build DataType", this), 3, 1);
  grid->addWidget(build_type_, 4, 1);
  grid->addWidget(skip_, 5, 1);
  grid->addWidget(can_modify_, 6, 1);
  grid->addWidget(allow_nulls_, 7, 1);
  auto* edits = new QGridLayout;
  edits->addWidget(new QLabel("Defined Size/Width", this), 0, 0);
  edits->addWidget(size_, 0, 1);
  edits->addWidget(new QLabel("Numeric Precision", this), 1, 0);
  edits->addWidget(precision_, 1, 1);
  grid->addLayout(edits, 8, 1);
  grid->addWidget(ok_, 1, 2);
  grid->addWidget(cancel, 2, 2);
  grid->addWidget(add_, 3, 2);
  grid->addWidget(help, 4, 2);
  grid->addWidget(status_, 10, 0, 1, 3);

  connect(field_tree_, &QTreeWidget::currentItemChanged, this, [this] { SelectField(Selected()); });
  // activated fires only for a user's choice, so the setCurrentText call inside ChooseType does
  // not call back into it.
  connect(ado_type_, &QComboBox::activated, this,
          [this] { ChooseType(FromQt(ado_type_->currentText())); });
  connect(size_, &QLineEdit::textChanged, this, [this] { UpdateAdd(); });
  connect(precision_, &QLineEdit::textChanged, this, [this] { UpdateAdd(); });
  connect(add_, &QPushButton::clicked, this, [this] { AddRecord(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(unallocate, &QAction::triggered, this, [this] { Unallocate(); });
  Clear();
  UpdateOk();
}

// Returns the field index of the current item, or -1 when nothing or the root is current.
int TPassiveFields::Selected() const {
  QTreeWidgetItem* item = field_tree_->currentItem();
  if (!item || !item->parent()) return -1;
  return item->parent()->indexOfChild(item);
}

// The empty type text makes UpdateAdd's chosen test fail until a type is picked again.
void TPassiveFields::Clear() {
  ado_type_->setCurrentIndex(-1);
  ado_type_->setEditText("");
  build_type_->setCurrentIndex(-1);
  build_type_->setEnabled(false);
  for (QCheckBox* b : {skip_, can_modify_, allow_nulls_}) b->setCheckState(Qt::PartiallyChecked);
  size_->clear();
  precision_->clear();
  add_->setEnabled(false);
}

// Runs in two passes when the current item differs: the first pass only moves the selection, the
// signal calls back with the same index, and the second pass loads the inputs. An index past the
// last field gives no child, so it falls through and, having no record, clears the inputs.
void TPassiveFields::SelectField(int i) {
  QTreeWidgetItem* root = field_tree_->topLevelItem(0);
  QTreeWidgetItem* want = i < 0 ? root : root->child(i);
  if (want && field_tree_->currentItem() != want) {
    field_tree_->setCurrentItem(want);  // comes back here through the signal
    return;
  }
  status_->clear();
  auto it = records_.find(i);
  if (i < 0 || it == records_.end()) {
    Clear();
    return;
  }
  const TMyRec& r = it->second;
  // ChooseType resets the build type, size and precision, so the record's date role, size and
  // precision must be written after it.
  ChooseType(AdoTypeName(r.AdoType));
  const char* role = r.DateKind == kRoleDateTimes ? "DateTimes"
                     : r.DateKind == kRoleDates   ? "Dates"
                     : r.DateKind == kRoleTimes   ? "Times"
                                                  : "";
  if (*role) build_type_->setCurrentText(role);
  size_->setText(QString::number(r.Size));
  precision_->setText(QString::number(r.Precision));
  skip_->setCheckState(StateOf(r.Skip));
  can_modify_->setCheckState(StateOf(r.CanModify));
  allow_nulls_->setCheckState(StateOf(r.Nullable));
  // String-like classes show Mixed in the build type box with a hint in the status line; the
  // stored record is not changed by this.
  FieldClass c = FieldClassOf(r.AdoType);
  if (c == FieldClass::String || c == FieldClass::Memo || c == FieldClass::FixedChar ||
      c == FieldClass::WideString) {
    build_type_->setCurrentText("Mixed");
    status_->setText("Also re-assignable to Quintara's Masks and TextObject datatypes");
  }
  // A record just loaded is not offered for adding again until an input changes and UpdateAdd
  // runs.
  add_->setEnabled(false);
}

// Enables only the inputs the type needs. For example, a char type enables an empty size box and
// sets precision to 0, so the user must then enter a size above 0.
void TPassiveFields::ChooseType(const std::string& name) {
  ado_type_->setCurrentText(ToQt(name));
  const int code = AdoTypeCode(name);
  build_type_->setEnabled(IsDateType(code));
  build_type_->setStyleSheet(IsDateType(code) ? "background-color: aqua;"
                                              : "background-color: silver;");
  if (!IsDateType(code)) build_type_->setCurrentIndex(-1);
  size_->setEnabled(IsCharType(code));
  size_->setText(IsCharType(code) ? "" : "0");
  precision_->setEnabled(IsNumberType(code));
  precision_->setText(IsNumberType(code) ? "" : "0");
  UpdateAdd();
}

// Add needs a selected field, all three flags decided and a type name found in the list. It also
// needs a build type for date types, a size above 0 for char types and a precision above 0 for
// number types. An empty box fails hasAcceptableInput and converts to 0, so it fails on both
// counts.
void TPassiveFields::UpdateAdd() {
  if (Selected() < 0) {
    add_->setEnabled(false);
    return;
  }
  bool decided = true;
  for (QCheckBox* b : {skip_, can_modify_, allow_nulls_})
    decided = decided && b->checkState() != Qt::PartiallyChecked;
  const std::string name = FromQt(ado_type_->currentText());
  const int code = AdoTypeCode(name);
  bool chosen = ado_type_->findText(ToQt(name)) >= 0 && !name.empty();
  bool ok = decided && chosen;
  if (IsDateType(code)) ok = ok && build_type_->currentIndex() >= 0;
  auto filled = [](QLineEdit* e) { return e->hasAcceptableInput() && e->text().toInt() > 0; };
  if (IsCharType(code)) ok = ok && filled(size_);
  if (IsNumberType(code)) ok = ok && filled(precision_);
  add_->setEnabled(ok);
}

void TPassiveFields::AddRecord() {
  const int i = Selected();
  if (i < 0) return;
  TMyRec r;
  r.AdoType = AdoTypeCode(FromQt(ado_type_->currentText()));
  r.DateKind = kNoDateRole;
  // The date role comes only from an enabled build type with a selection; otherwise the record
  // keeps kNoDateRole.
  if (build_type_->isEnabled() && build_type_->currentIndex() >= 0) {
    std::string b = FromQt(build_type_->currentText());
    r.DateKind = b == "Dates"       ? kRoleDates
                 : b == "DateTimes" ? kRoleDateTimes
                 : b == "Times"     ? kRoleTimes
                                    : kNoDateRole;
  }
  r.Size = size_->text().toInt();
  r.Precision = precision_->text().toInt();
  // Position is 1-based: the field at index 0 gets Position 1.
  r.Position = i + 1;
  r.Catalog = fields_[i];
  r.Nullable = allow_nulls_->checkState() == Qt::Checked;
  r.CanModify = can_modify_->checkState() == Qt::Checked;
  r.Skip = skip_->checkState() == Qt::Checked;
  records_[i] = r;  // a second Add replaces the earlier record
  add_->setEnabled(false);
  // Size and precision stay locked until ChooseType runs again.
  size_->setEnabled(false);
  precision_->setEnabled(false);
  UpdateOk();
}

void TPassiveFields::Unallocate() {
  const int i = Selected();
  if (i < 0) return;
  if (!prompter_.AskYesNo("Unallocate " + fields_[i] +
                          " field objects (attributes), are you sure?"))
    return;
  records_.erase(i);
  Clear();
  UpdateOk();
}

// Keys in records_ are field indices from 0 to fields_.size() - 1, so equal sizes mean every field
// has a record; with no fields OK never opens.
void TPassiveFields::UpdateOk() {
  ok_->setEnabled(!fields_.empty() && records_.size() == fields_.size());
}

// Records go into the node in field-index order. If the table is not found in the tree, nothing is
// copied, but the dialog still accepts.
void TPassiveFields::Confirm() {
  TableNode* node = tree_.FindTable(table_);
  if (node)
    for (const auto& [i, r] : records_) node->fields.push_back({fields_[i], r});
  accept();
}

}  // namespace qz
