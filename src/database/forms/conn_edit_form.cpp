/*
 * Edits a connection string in a dialog, either by picking a listed data source or by typing the
 * string itself. The constructor chooses the mode from the initial string. Result turns the
 * current mode into a string, and both Build and Test Connection work from that: Build writes a
 * template for the chosen driver into the text field, and Test Connection opens the string Result
 * gives.
 */
#include "database/forms/conn_edit_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "database/connection_string.h"
#include "database/db_connection.h"
#include "platform/qt_text.h"

namespace qz {

TConnEditForm::TConnEditForm(const std::string& initial, Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
  setObjectName("TConnEditForm");
  setWindowTitle("DataObjects.ADOConnection ConnectionString");
  use_source_ = new QRadioButton("Use Data &Source", this);
  use_source_->setObjectName("UseSourceRadio");
  use_string_ = new QRadioButton("Use &Connection String", this);
  use_string_->setObjectName("UseStringRadio");
  sources_ = new QComboBox(this);
  sources_->setObjectName("SourceBox");
  for (const auto& [name, description] : DbConnection::DataSources())
    sources_->addItem(ToQt(name + " (" + description + ")"), ToQt(name));
  drivers_ = new QComboBox(this);
  drivers_->setObjectName("DriverBox");
  for (const std::string& d : DbConnection::Drivers()) drivers_->addItem(ToQt(d));
  string_ = new QLineEdit(this);
  string_->setObjectName("StringEdit");
  auto* build = new QPushButton("B&uild...", this);
  build->setObjectName("BuildButton");
  auto* test = new QPushButton("&Test Connection", this);
  test->setObjectName("TestButton");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Specify a connection string:", this), 0, 0, 1, 3);
  grid->addWidget(use_source_, 1, 0, 1, 3);
  grid->addWidget(sources_, 2, 1, 1, 2);
  grid->addWidget(use_string_, 3, 0, 1, 3);
  grid->addWidget(string_, 4, 1);
  grid->addWidget(build, 4, 2);
  grid->addWidget(new QLabel("Driver:", this), 5, 0);
  grid->addWidget(drivers_, 5, 1);
  grid->addWidget(test, 5, 2);
  grid->addWidget(buttons, 6, 0, 1, 3);
  grid->setColumnMinimumWidth(0, 24);
  connect(build, &QPushButton::clicked, this, [this] { BuildFromDriver(); });
  connect(test, &QPushButton::clicked, this, [this] { TestConnection(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The dialog shows the string masked: the password stays in it but is never displayed.
  string_->setText(ToQt(initial));
  // PasswordEchoOnEdit masks the text until the user starts to edit it.
  string_->setEchoMode(HasPassword(initial) ? QLineEdit::PasswordEchoOnEdit : QLineEdit::Normal);
  std::vector<std::string> dsn = DataSourceNames(initial);
  int at = dsn.empty() ? -1 : sources_->findData(ToQt(dsn.front()));
  // Source mode is chosen only when the first DSN named in the string is a listed source and the
  // string has no "Driver=". For example, "...;DSN=Sales" with Sales listed starts in source mode,
  // while "DSN=Sales;Driver=..." starts in string mode.
  if (at >= 0 && initial.find("Driver=") == std::string::npos) {
    use_source_->setChecked(true);
    sources_->setCurrentIndex(at);
  } else {
    use_string_->setChecked(true);
  }
  resize(560, 220);
}

std::string TConnEditForm::Result() const {
  if (use_source_->isChecked()) {
    // In source mode with no source selected, for example when none are listed, the result is an
    // empty string.
    if (sources_->currentIndex() < 0) return {};
    return std::string(kOdbcProviderToken) + ";DSN=" + FromQt(sources_->currentData().toString());
  }
  return FromQt(string_->text());
}

void TConnEditForm::BuildFromDriver() {
  std::string driver = FromQt(drivers_->currentText());
  // With no drivers listed, the current text is empty and nothing happens.
  if (driver.empty()) return;
  std::string text = std::string(kOdbcProviderToken) + ";Driver={" + driver + "};";
  if (driver.find("SQLite") != std::string::npos)
    text += "Database=";
  else
    text += "Server=127.0.0.1;Port=;Database=;UID=";
  use_string_->setChecked(true);
  string_->setEchoMode(QLineEdit::Normal);
  string_->setText(ToQt(text));
  string_->setFocus();
}

// Tries a connection with what OK would return. Only a DbError is caught and shown, and it makes
// the method return false.
bool TConnEditForm::TestConnection() {
  DbConnection db;
  try {
    db.Open(Result());
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
    return false;
  }
  prompter_.Inform("Test connection succeeded.");
  return true;
}

}  // namespace qz
