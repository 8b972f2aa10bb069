/*
 * Lets the user assign a build datatype to each modifiable field of one table, and writes date and
 * time roles into the field records of the tree. The list shows only fields whose record exists,
 * can be modified and is usable for a profile; ado_names_ and build_types_ run parallel to the
 * list rows. Choosing a field proposes a type in the drop-down and then applies it at once. A
 * field's check shows that its choice was accepted, and OK stays disabled until every listed field
 * is checked.
 */
#include "database/forms/fields_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "database/ado_types.h"
#include "platform/qt_text.h"
#include "profile/data_types.h"

namespace qz {

namespace {

// The build datatype the drop-down proposes for a class; "" leaves it as it was.
const char* ProposedType(FieldClass c) {
  using F = FieldClass;
  switch (c) {
    case F::String:
    case F::Memo:
    case F::FixedChar:
    case F::WideString:
      return "Characters";
    case F::Smallint:
    case F::Integer:
    case F::Word:
      return "Integers";
    case F::Boolean:
      return "Logical";
    case F::Float:
    case F::BCD:
      return "FloatPoint";
    case F::Currency:
      return "Currencies";
    case F::Date:
      return "Dates";
    case F::Time:
      return "Times";
    case F::DateTime:
      return "DateTimes";
    case F::Largeint:
      return "LongInteger";
    // A class with no mapping gives "", which SelectField takes as leaving the drop-down as it is.
    default:
      return "";
  }
}

// These three choices are the only ones that ApplyChoice writes into the field record, as
// DateKind; any other choice just checks the field.
bool IsDateRole(const std::string& s) {
  return s == "Dates" || s == "DateTimes" || s == "Times";
}

}  // namespace

TFieldsForm::TFieldsForm(DataObjectTree& tree, const std::string& table, Prompter& prompter,
                         QWidget* parent)
    : QDialog(parent), tree_(tree), table_(table), prompter_(prompter) {
  setObjectName("TFieldsForm");
  setWindowTitle(ToQt("Set the Field Datatypes for " + table));
  auto* header = new QLabel(
      "Select a field name from the listbox and view/modify the \"Quintara VK Build DataType\".",
      this);
  list_ = new QListWidget(this);
  list_->setObjectName("FieldList");
  field_type_ = new QLineEdit(this);
  field_type_->setObjectName("FieldDataType");
  field_type_->setReadOnly(true);
  field_type_->setToolTip("ADO assigned field datatype");
  build_type_ = new QComboBox(this);
  build_type_->setObjectName("BuildDataType");
  build_type_->setToolTip("Select the Quintara datatype");
  // Fills the drop-down with each TSelectTypez name, in enum order, up to and including Times.
  for (int i = 0; i <= static_cast<int>(TSelectTypez::Times); ++i)
    build_type_->addItem(TypeName(static_cast<TSelectTypez>(i)));
  build_type_->setCurrentText("Characters");
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("OkButton");
  // Stays disabled until UpdateOk finds every row checked.
  ok_->setEnabled(false);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("HelpButton");
  auto* grid = new QGridLayout(this);
  grid->addWidget(header, 0, 0, 1, 3);
  grid->addWidget(new QLabel("Source FieldName", this), 1, 0);
  grid->addWidget(list_, 2, 0, 5, 1);
  grid->addWidget(new QLabel("Field DataType", this), 1, 1);
  grid->addWidget(field_type_, 2, 1);
  grid->addWidget(new QLabel("VK Build DataType", this), 3, 1);
  grid->addWidget(build_type_, 4, 1);
  grid->addWidget(ok_, 2, 2);
  grid->addWidget(cancel, 3, 2);
  grid->addWidget(help, 4, 2);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Changing the row runs SelectField, which also applies the proposed type. activated fires only
  // when the user picks an entry, not on setCurrentText.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { SelectField(row); });
  connect(build_type_, &QComboBox::activated, this, [this] { ApplyChoice(); });
  // Any item change re-evaluates OK, including the check states set by ApplyChoice.
  connect(list_, &QListWidget::itemChanged, this, [this] { UpdateOk(); });

  // A missing table is reported, and the list stays empty, so OK can never be enabled.
  const TableNode* node = tree_.FindTable(table_);
  if (!node) {
    prompter_.Fail("Error getting field information");
    return;
  }
  for (const FieldNode& f : node->fields) {
    if (!f.rec || !f.rec->CanModify || !UsableForProfile(f.rec->AdoType)) continue;
    auto* item = new QListWidgetItem(ToQt(f.name), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    ado_names_.push_back(AdoTypeName(f.rec->AdoType));
    // build_types_ starts as the ADO name, not as a build type. It changes only when ApplyChoice
    // accepts a date role.
    build_types_.push_back(ado_names_.back());
  }
}

void TFieldsForm::SelectField(int i) {
  // selecting_ blocks re-entry: setCurrentRow below emits currentRowChanged, which would call
  // SelectField again.
  if (selecting_ || i < 0 || i >= list_->count()) return;
  selecting_ = true;
  if (list_->currentRow() != i) list_->setCurrentRow(i);
  field_type_->setText(ToQt(ado_names_[i]));
  // A field that already has a date role shows that role again.
  if (IsDateRole(build_types_[i])) {
    build_type_->setCurrentText(ToQt(build_types_[i]));
  } else {
    // A date or time column gets the role the check accepts first (one table for both).
    std::string proposed = ProposedDateRole(ado_names_[i]);
    // With no date role proposed, the type comes first from the shown ADO name. The class of the
    // tree record's own type then replaces it when the field is found.
    if (proposed.empty()) {
      proposed = ProposedType(FieldClassOf(AdoTypeCode(ado_names_[i])));
      // The shown name folds 200 and 201 into "adChar": the class comes from the tree.
      const TableNode* node = tree_.FindTable(table_);
      std::string field = FromQt(list_->item(i)->text());
      if (node)
        for (const FieldNode& f : node->fields)
          if (f.name == field && f.rec) proposed = ProposedType(FieldClassOf(f.rec->AdoType));
    }
    // An empty proposal leaves the drop-down's current text, which may still be the previous
    // field's choice.
    if (!proposed.empty()) build_type_->setCurrentText(ToQt(proposed));
  }
  selecting_ = false;
  // Called after selecting_ is cleared, so the proposal is checked at once, as if the user had
  // picked it.
  ApplyChoice();
}

// A choice that is not a date role checks the field and writes nothing to the tree. A date role is
// written to the field's record only when DateRoleAllowed accepts it for the field's ADO type;
// otherwise the field is unchecked with a warning.
void TFieldsForm::ApplyChoice() {
  int i = list_->currentRow();
  if (i < 0) return;
  QListWidgetItem* item = list_->item(i);
  std::string choice = FromQt(build_type_->currentText());
  std::string field = FromQt(item->text());
  if (!IsDateRole(choice)) {
    item->setCheckState(Qt::Checked);
  } else if (DateRoleAllowed(choice, ado_names_[i])) {
    TableNode* node = tree_.FindTable(table_);
    FieldNode* target = nullptr;
    if (node)
      for (FieldNode& f : node->fields)
        if (f.name == field && f.rec) target = &f;
    // A field missing from the tree is reported, and its check state and OK are left as they were.
    if (!target) {
      prompter_.Fail("When updating " + field + " an unexpected error occurred;");
      return;
    }
    // IsDateRole admits only three names, so DateTimes is the remaining case.
    target->rec->DateKind = choice == "Dates"   ? kRoleDates
                            : choice == "Times" ? kRoleTimes
                                                : kRoleDateTimes;
    build_types_[i] = choice;
    item->setCheckState(Qt::Checked);
  } else {
    item->setCheckState(Qt::Unchecked);
    prompter_.Warn(choice + " and " + ado_names_[i] + " are mismatched datatypes.");
  }
  UpdateOk();
}

void TFieldsForm::UpdateOk() {
  // An empty list never enables OK.
  bool all = list_->count() > 0;
  for (int i = 0; i < list_->count(); ++i) all = all && list_->item(i)->checkState() == Qt::Checked;
  ok_->setEnabled(all);
}

}  // namespace qz
