/*
 * Builds an application-modal progress dialog with column and row bars, a record counter and
 * Cancel. Its QtProgress member forwards each column and row report from a run to Show, which sets
 * the two bars. SetRecords updates the counter, and both Esc and Cancel reach reject.
 */
#include "export/forms/export_progress_window.h"

#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messages.h"

namespace qz {

ExportProgressWindow::ExportProgressWindow(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), progress_([this](int c, int r) { Show(c, r); }) {
  setObjectName("TProF");
  setWindowTitle("Quintara");
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  column_bar_ = new QProgressBar(this);
  column_bar_->setObjectName("ColumnBar");
  row_bar_ = new QProgressBar(this);
  row_bar_->setObjectName("RowBar");
  records_ = new QLCDNumber(10, this);
  records_->setObjectName("RecordCounter");
  records_->setSegmentStyle(QLCDNumber::Flat);
  records_->setMinimumHeight(32);
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("CancelButton");
  layout->addWidget(new QLabel("Columns", this));
  layout->addWidget(column_bar_);
  layout->addWidget(new QLabel("Rows", this));
  layout->addWidget(row_bar_);
  layout->addWidget(new QLabel("No of exported records", this));
  layout->addWidget(records_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, &ExportProgressWindow::reject);
  resize(360, 220);
}

void ExportProgressWindow::SetRecords(qint64 records) {
  records_->display(QString::number(records));
}

void ExportProgressWindow::Show(int column, int row) {
  column_bar_->setValue(column);
  row_bar_->setValue(row);
}

// This never passes on to QDialog::reject, so Esc and Cancel do not close the window. When no run
// is active they do nothing, and answering No leaves the run going.
void ExportProgressWindow::reject() {
  if (!progress_.Running()) return;
  if (prompter_.Message(MessageKind::Information, kStopQuestion, Buttons::YesNo) == Answer::Yes)
    progress_.Stop();
}

}  // namespace qz
