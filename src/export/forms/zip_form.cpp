/*
 * A modal form that zips the last export file. ChooseArchive picks the archive path and enables
 * Zip. Zip asks for a password through ask_password when the box is checked, then calls
 * ZipExportFile and closes. The password question is a replaceable function member, and its
 * default is AskPasswordTwice, a loop of masked dialogs.
 */
#include "export/forms/zip_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "export/zip_export.h"
#include "platform/prompter.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// The password typed twice into masked boxes; nullopt on Cancel.
std::optional<std::string> AskPasswordTwice(QWidget* parent, Prompter& prompter) {
  // Each round builds a fresh dialog, so both boxes start empty after a mismatch; only Cancel or a
  // matching, non-empty password ends the loop.
  for (;;) {
    QDialog dialog(parent);
    dialog.setObjectName("ZipPassword");
    dialog.setWindowTitle("Password protect zip file");
    auto* form = new QFormLayout(&dialog);
    auto* first = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    first->setEchoMode(QLineEdit::Password);
    second->setEchoMode(QLineEdit::Password);
    form->addRow("Password", first);
    form->addRow("Confirm password", second);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // An empty first box counts as a mismatch too, even when the second box is empty as well.
    if (!first->text().isEmpty() && first->text() == second->text()) return FromQt(first->text());
    prompter.Fail("The passwords do not match");
  }
}

}  // namespace

TZipForm::TZipForm(std::string last_export, Prompter& prompter, QWidget* parent)
    : QDialog(parent), last_export_(std::move(last_export)), prompter_(prompter) {
  setObjectName("TZipForm");
  setWindowTitle("Zip Last Export File");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* last = new QLineEdit(ToQt(last_export_), this);
  last->setObjectName("LastExport");
  last->setReadOnly(true);
  form->addRow("Last export file", last);
  auto* row = new QHBoxLayout;
  archive_box_ = new QLineEdit(this);
  archive_box_->setObjectName("Archive");
  archive_box_->setReadOnly(true);
  auto* choose = new QPushButton("...", this);
  choose->setObjectName("ChooseArchive");
  row->addWidget(archive_box_);
  row->addWidget(choose);
  form->addRow("Save export to zip", row);
  layout->addLayout(form);
  password_ = new QCheckBox("Password protect zip file", this);
  password_->setObjectName("Password");
  layout->addWidget(password_);
  auto* buttons = new QHBoxLayout;
  zip_ = new QPushButton("&Zip", this);
  zip_->setObjectName("Zip");
  // Zip stays disabled until ChooseArchive has accepted a path.
  zip_->setEnabled(false);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("Cancel");
  buttons->addStretch();
  buttons->addWidget(zip_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The default question; it captures this, so it must not be called once the form is gone.
  ask_password = [this] { return AskPasswordTwice(this, prompter_); };
  connect(choose, &QPushButton::clicked, this, &TZipForm::ChooseArchive);
  connect(zip_, &QPushButton::clicked, this, &TZipForm::Zip);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TZipForm::ChooseArchive() {
  const std::filesystem::path last(last_export_);
  // The proposed name is the export's file name with its extension replaced, so "data.csv" gives
  // "data.Zip"; the dialog opens in the export's folder.
  const std::string proposed = last.filename().replace_extension(".Zip").string();
  auto chosen = prompter_.SaveFile("Create New ZIP File", {{"ZIP Files (*.ZIP)", "*.zip"}},
                                   last.parent_path().string(), proposed);
  // A cancelled choice keeps any archive chosen before.
  if (!chosen || chosen->empty()) return;
  std::error_code ec;
  // The old archive stays until the new one is complete.
  if (std::filesystem::exists(*chosen, ec) &&
      !prompter_.AskYesNo("Overwrite Existing File: " + *chosen + "?"))
    return;
  // Answering No to the overwrite question likewise keeps the earlier choice and the Zip button's
  // state.
  archive_ = *chosen;
  archive_box_->setText(ToQt(archive_));
  zip_->setEnabled(true);
}

void TZipForm::Zip() {
  // An empty archive name beeps and is reported before anything is asked.
  if (archive_.empty()) {
    prompter_.Beep();
    prompter_.Fail("Zip filename not specified");
    return;
  }
  std::string password;
  if (password_->isChecked()) {
    // Giving up on the password returns to the form without zipping; with the box unchecked the
    // archive is zipped with an empty password.
    auto typed = ask_password();
    if (!typed) return;
    password = *typed;
  }
  // ZipExportFile answers an empty string on success; the form closes after either message.
  const std::string error = ZipExportFile(last_export_, archive_, password);
  if (error.empty())
    prompter_.Inform(archive_ + " saved successfully.");
  else
    prompter_.Fail("Error when adding zip file");
  accept();
}

void RunZipTool(QWidget* parent, Prompter& prompter, const std::string& last_export) {
  TZipForm form(last_export, prompter, parent);
  form.exec();
}

}  // namespace qz
