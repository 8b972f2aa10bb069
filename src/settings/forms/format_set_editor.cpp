/*
 * Dialog for creating a format set or editing an existing set's Init values. An editable combo
 * lists the stored names: picking one loads its values through ShowSet, while typing a new name
 * keeps the fields as they are. The fields start from the system's regional characters, and the
 * From System button refills them the same way. accept checks the name and separators, asks before
 * replacing an existing set, writes the lists of a new set plus the Init values, and syncs the
 * store. RunFormatSetEditor turns the result into '0' when a set was written and '1' when the
 * dialog was cancelled.
 */
#include "settings/forms/format_set_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/qt_prompter.h"
#include "platform/qt_text.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "settings/format_sets.h"
#include "settings/settings_keys.h"

namespace qz {

namespace {
// A max_length of 0 sets no limit, leaving QLineEdit's own default.
QLineEdit* Field(const char* name, int max_length = 0) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  if (max_length) e->setMaxLength(max_length);
  return e;
}
}  // namespace

TFormatSetEditor::TFormatSetEditor(SettingsStore& store, const Regional& regional,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), store_(store), regional_(regional), prompter_(prompter) {
  setObjectName("TFormatSetEditor");
  setWindowTitle("Regional Format Set");
  name_ = new QComboBox;
  name_->setObjectName("set_name");
  name_->setEditable(true);
  for (const std::string& n : ListFormatSets(store_)) name_->addItem(ToQt(n));
  // Leaves the name empty so that no stored set is preselected.
  name_->setCurrentText("");
  currency_ = Field("currency", 10);
  // Separators accept one character; currency, AM and PM accept up to ten.
  date_ = Field("date", 1);
  time_ = Field("time", 1);
  thousand_ = Field("thousand", 1);
  decimal_ = Field("decimal", 1);
  am_ = Field("am", 10);
  pm_ = Field("pm", 10);
  hour24_ = new QCheckBox("24 Hour Time format");
  hour24_->setObjectName("hour24");
  auto* from_system = new QPushButton("From &System");
  from_system->setObjectName("from_system");
  connect(from_system, &QPushButton::clicked, this, &TFormatSetEditor::FillFromSystem);
  // Connected after the combo is filled and cleared, so neither step loads a set into the fields.
  connect(name_, &QComboBox::currentTextChanged, this, &TFormatSetEditor::ShowSet);

  auto* form = new QFormLayout;
  form->addRow("Format set name", name_);
  form->addRow("Currency", currency_);
  form->addRow("Date separator", date_);
  form->addRow("Time separator", time_);
  form->addRow("Thousand separator", thousand_);
  form->addRow("Decimal separator", decimal_);
  form->addRow("AM", am_);
  form->addRow("PM", pm_);
  form->addRow(hour24_);
  form->addRow(from_system);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormatSetEditor::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFormatSetEditor::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The fields open with the system's values rather than those of any stored set.
  FillFromSystem();
}

void TFormatSetEditor::ShowSet(const QString& name) {
  std::optional<FormatSetInit> init;
  try {
    // A SettingsError counts the same as a name with no stored Init.
    init = ReadFormatSetInit(store_, FromQt(name));
  } catch (const SettingsError&) {
  }
  if (!init) return;  // a new name keeps what is shown
  currency_->setText(ToQt(init->currency));
  date_->setText(ToQt(init->date));
  time_->setText(ToQt(init->time));
  thousand_->setText(ToQt(init->thousand));
  decimal_->setText(ToQt(init->decimal));
  am_->setText(ToQt(init->am));
  pm_->setText(ToQt(init->pm));
  hour24_->setChecked(init->hour24);
}

void TFormatSetEditor::FillFromSystem() {
  // Only the characters are used here, so the set gets no name.
  FormatSet set = FormatSetFromRegional(regional_.Read(), "");
  currency_->setText(ToQt(set.currency));
  date_->setText(QString(QChar(set.date_separator)));
  time_->setText(QString(QChar(set.time_separator)));
  thousand_->setText(QString(QChar(set.thousands)));
  decimal_->setText(QString(QChar(set.decimal)));
  am_->setText(ToQt(set.am));
  pm_->setText(ToQt(set.pm));
  hour24_->setChecked(set.init_24hour);
}

void TFormatSetEditor::accept() {
  const std::string name = FromQt(name_->currentText().trimmed());
  // Checked after trimming. The message names backslash and slash as the characters to avoid.
  if (!IsSafeKeyName(name)) {
    prompter_.Beep();
    prompter_.Fail("Enter a format set name without \\ or /.");
    return;
  }
  // AM, PM and currency may be empty; the four separators may not.
  if (date_->text().isEmpty() || time_->text().isEmpty() || thousand_->text().isEmpty() ||
      decimal_->text().isEmpty()) {
    prompter_.Beep();
    prompter_.Fail("Every separator needs a character.");
    return;
  }
  // Compared as text, so a "." in both fields is refused.
  if (decimal_->text() == thousand_->text()) {
    prompter_.Beep();
    prompter_.Fail("The decimal and thousand separators must differ.");
    return;
  }
  // Built from the system's regional data under the typed name. It is written only for a new set,
  // while the typed characters go into Init.
  FormatSet set = FormatSetFromRegional(regional_.Read(), name);
  // Existence is judged by the set's Init key alone.
  const bool exists = store_.KeyExists(FormatSetKey(name, "Init"));
  // Another set's values are replaced only when the user says so.
  if (exists) {
    prompter_.Beep();
    if (!prompter_.AskYesNo("The " + name + " already exists. Replace it?")) return;
  }
  FormatSetInit init{FromQt(currency_->text()), FromQt(date_->text()),    FromQt(time_->text()),
                     FromQt(thousand_->text()), FromQt(decimal_->text()), FromQt(am_->text()),
                     FromQt(pm_->text()),       hour24_->isChecked()};
  // An existing set keeps its lists; only its Init values are replaced.
  if (!exists) WriteFormatSet(store_, set);  // a new set starts with the usual lists
  WriteFormatSetInit(store_, name, init);
  // Synced before the dialog closes, so a caller that reloads its set list after '0' sees the new
  // set.
  store_.Sync();
  QDialog::accept();
}

char RunFormatSetEditor(QWidget* parent, SettingsStore& store, const Regional& regional) {
  QtPrompter prompter(parent);
  TFormatSetEditor editor(store, regional, prompter, parent);
  return editor.exec() == QDialog::Accepted ? '0' : '1';
}

}  // namespace qz
