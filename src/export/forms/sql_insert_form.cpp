/*
 * Collects the settings for an SQL insert script: the output file, the table name, the quote
 * characters for field names and for text values, and a terminator. ChooseFile fills the read-only
 * file box, and every table-name edit or quote click reruns UpdateOk. OnOk packs the widgets'
 * state into choice_ before accepting, so Choice() stays empty when the dialog is cancelled.
 */
#include "export/forms/sql_insert_form.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/qt_text.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// Builds three radio buttons with ids 0 to 2, named after the box plus the index, and returns
// their group through the reference; none starts checked, so checkedId is -1 until the user picks
// one.
QGroupBox* QuoteBox(const QString& title, const QString& name, QButtonGroup*& group,
                    QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* layout = new QHBoxLayout(box);
  group = new QButtonGroup(box);
  const QStringList captions = {"No Quotes", "Single Quote '", "Double Quote  \""};
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], box);
    b->setObjectName(name + QString::number(i));
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return box;
}

// Maps a quote button id to its character: 1 gives a single quote, 2 a double quote, and anything
// else, including 0 and -1, an empty string.
std::string QuoteOf(int id) {
  return id == 1 ? "'" : id == 2 ? "\"" : "";
}

}  // namespace

TSQLInsert::TSQLInsert(Prompter& prompter, std::string folder, QWidget* parent)
    : QDialog(parent), prompter_(prompter), folder_(std::move(folder)) {
  setObjectName("TSQLInsert");
  setWindowTitle("Quintara Create SQL Script Text");
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel("Create an SQL Insert Script ", this);
  title->setObjectName("Title");
  layout->addWidget(title);
  auto* form = new QFormLayout;
  auto* file_row = new QHBoxLayout;
  file_box_ = new QLineEdit(this);
  file_box_->setObjectName("FileBox");
  file_box_->setReadOnly(true);
  auto* file_button = new QPushButton("...", this);
  file_button->setObjectName("FileButton");
  file_row->addWidget(file_box_);
  file_row->addWidget(file_button);
  form->addRow("Export filename", file_row);
  table_ = new QLineEdit(this);
  table_->setObjectName("TableName");
  form->addRow("Table name", table_);
  form->addRow(QuoteBox("Field Names have", "FieldQuote", field_quote_, this));
  form->addRow(QuoteBox("Text Values have", "ValueQuote", value_quote_, this));
  terminator_ = new QLineEdit(this);
  terminator_->setObjectName("Terminator");
  form->addRow("Terminator Character", terminator_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("O&K", this);
  ok_->setObjectName("Ok");
  ok_->setEnabled(false);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("Cancel");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(file_button, &QPushButton::clicked, this, &TSQLInsert::ChooseFile);
  connect(table_, &QLineEdit::textChanged, this, &TSQLInsert::UpdateOk);
  connect(field_quote_, &QButtonGroup::idClicked, this, &TSQLInsert::UpdateOk);
  connect(value_quote_, &QButtonGroup::idClicked, this, &TSQLInsert::UpdateOk);
  connect(ok_, &QPushButton::clicked, this, &TSQLInsert::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSQLInsert::ChooseFile() {
  auto chosen =
      prompter_.SaveFile("Save As", {{"SQL Script", "*.SQL"}, {"Text File", "*.TXT"}}, folder_, "");
  // A cancelled or empty choice leaves the previous file in place.
  if (!chosen || chosen->empty()) return;
  std::string path = *chosen;
  // A name without an extension gets ".SQL", so "out" becomes "out.SQL" while "out.txt" is kept.
  if (std::filesystem::path(path).extension().empty()) path += ".SQL";
  // If the folder cannot be ensured, the error is reported and the file box keeps its old value.
  try {
    EnsureFolder(path, prompter_);
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
    return;
  }
  file_box_->setText(PathToQt(path));
  UpdateOk();
}

void TSQLInsert::UpdateOk() {
  // The terminator is not required; OK needs a file, a table name and a choice in both quote
  // groups.
  ok_->setEnabled(!file_box_->text().isEmpty() && !table_->text().isEmpty() &&
                  field_quote_->checkedId() >= 0 && value_quote_->checkedId() >= 0);
}

void TSQLInsert::OnOk() {
  SqlScriptChoice c;
  c.file = PathFromQt(file_box_->text());
  c.settings.table = FromQt(table_->text());
  c.settings.field_quote = QuoteOf(field_quote_->checkedId());
  c.settings.value_quote = QuoteOf(value_quote_->checkedId());
  c.settings.terminator = FromQt(terminator_->text());
  choice_ = std::move(c);
  accept();
}

}  // namespace qz
