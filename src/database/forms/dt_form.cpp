/*
 * Shows a tab-separated text file as a read-only grid of at most nine columns, beside a legend and
 * an OK button. The constructor only builds the widgets. Fill, called from showEvent, reads the
 * file, so the file is read on the first showing and, once filled_ is set, never again.
 */
#include "database/forms/dt_form.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qt_text.h"

namespace qz {

namespace {
// Tab-separated parts beyond the ninth on a line are dropped.
constexpr int kColumns = 9;
}

TDTForm::TDTForm(std::string file, QWidget* parent) : QDialog(parent), file_(std::move(file)) {
  setObjectName("TDTForm");
  setWindowTitle("Quintara's Build Datatype & ADO/SQL Compliant Database Datatype's");
  grid_ = new QTableWidget(0, kColumns, this);
  grid_->setObjectName("DatatypeGrid");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* star = new QLabel("*", this);
  star->setObjectName("LegendStar");
  auto* legend = new QLabel("TextObject", this);
  legend->setToolTip("* data is assignable from Quintara's TextObject datatypes");
  auto* ok = new QPushButton("O&K", this);
  ok->setObjectName("OkButton");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* side = new QVBoxLayout;
  auto* legend_row = new QHBoxLayout;
  legend_row->addWidget(star);
  legend_row->addWidget(legend);
  side->addLayout(legend_row);
  side->addStretch();
  side->addWidget(ok);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(side);
  resize(980, 520);
}

void TDTForm::showEvent(QShowEvent* event) {
  Fill();
  QDialog::showEvent(event);
}

void TDTForm::Fill() {
  // filled_ is set before the file is opened, so an unreadable file is not retried on later
  // showings.
  if (filled_) return;
  filled_ = true;
  QFile file(QString::fromLocal8Bit(file_.c_str()));
  if (!file.open(QIODevice::ReadOnly)) return;
  int row = 0;
  while (!file.atEnd()) {
    std::string line = file.readLine().toStdString();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Blank lines add no row, so row counts only lines that have text.
    if (line.empty()) continue;
    grid_->setRowCount(row + 1);
    int col = 0;
    std::size_t start = 0;
    while (col < kColumns) {
      std::size_t tab = line.find('\t', start);
      // The last part runs to the end of the line; for example "a\tb" gives "a" and then "b". A
      // line with fewer tabs fills fewer cells.
      std::string part =
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      auto* item = new QTableWidgetItem(ToQt(part));
      if (col == 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (col == 1) item->setForeground(Qt::blue);
      if (col == 4) item->setForeground(QColor(0, 0, 128));
      // The first non-blank line is set in bold, as the header.
      if (row == 0) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
      }
      grid_->setItem(row, col++, item);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    ++row;
  }
  grid_->resizeColumnsToContents();
  // Column 0 keeps its content width. The other columns are capped at 160 and then given 5 more;
  // for example 300 becomes 165 and 80 becomes 85.
  for (int c = 1; c < kColumns; ++c)
    grid_->setColumnWidth(c, std::min(grid_->columnWidth(c), 160) + 5);
}

}  // namespace qz
