/*
 * Shows the error log's lines in a tool dialog kept above other windows. The dialog sets itself as
 * the log's listener, so every new line rebuilds the whole list. OK only hides the dialog and
 * keeps it alive.
 */
#include "app/forms/error_log_window.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/error_log.h"
#include "platform/qt_text.h"

namespace qz {

TErrorForm::TErrorForm(ErrorLog& log, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), log_(log) {
  setObjectName("TErrorForm");
  setWindowTitle("View Last Output");
  resize(520, 300);
  list_ = new QListWidget(this);
  list_->setObjectName("ErrorLines");
  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("OkButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
  auto* help = new QPushButton("&Help", this);
  help->setObjectName("HelpButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // The passed line is ignored; each notification reloads everything from Lines().
  log_.SetListener([this](const std::string&) { Refresh(); });
  Refresh();
}

void TErrorForm::Refresh() {
  // The list is cleared and then refilled, so it always matches the log in full, including after
  // the log is emptied.
  list_->clear();
  for (const std::string& line : log_.Lines()) list_->addItem(ToQt(line));
}

void TErrorForm::ShowLog() {
  Refresh();
  show();
  raise();
}

}  // namespace qz
