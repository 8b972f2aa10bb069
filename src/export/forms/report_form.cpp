/*
 * Shows the export report in a read-only nine-column grid and prints it. ShowReport writes the
 * report's text to a temporary file. TRF reads that file back, splitting it at CRLF into rows
 * whose cells come from ReportRowCells. The Print button passes the grid's contents to Print,
 * which lays them out as a text table. After the dialog closes, ShowReport can restart the report
 * with the time from ReportDateTime.
 */
#include "export/forms/report_form.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

#include "export/export_report.h"
#include "platform/qt_text.h"

namespace qz {

namespace {

// Column widths shared by the on-screen grid and, scaled by 0.8, by the printed table; both loops
// index it over nine columns, so its length must match the column count of 9.
constexpr int kWidths[9] = {182, 100, 210, 220, 200, 200, 60, 60, 100};

}  // namespace

TRF::TRF(const std::string& file, const QString& date, QWidget* parent) : QDialog(parent) {
  setObjectName("TRF");
  setWindowTitle("Quintara DataProfile's created on " + date);
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("ReportGrid");
  grid_->setColumnCount(9);
  grid_->setFont(QFont("Courier New"));
  grid_->horizontalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < 9; ++c) grid_->setColumnWidth(c, kWidths[c]);
  QFile in(ToQt(file));
  if (in.open(QIODevice::ReadOnly)) {
    const std::string text = in.readAll().toStdString();
    std::size_t from = 0;
    // Each CRLF-separated piece becomes one row, including the piece after the last separator;
    // when no further CRLF is found, end is the text's size, and stepping two past it ends the
    // loop.
    while (from <= text.size()) {
      std::size_t end = text.find("\r\n", from);
      if (end == std::string::npos) end = text.size();
      const auto cells = ReportRowCells(text.substr(from, end - from));
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      for (int c = 0; c < static_cast<int>(cells.size()); ++c)
        grid_->setItem(row, c, new QTableWidgetItem(ToQt(cells[static_cast<std::size_t>(c)])));
      from = end + 2;
    }
  }
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton("&Print", this);
  print->setObjectName("Print");
  buttons->addStretch();
  buttons->addWidget(print);
  layout->addLayout(buttons);
  connect(print, &QPushButton::clicked, this, [this] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) Print(printer);
  });
  resize(1000, 500);
}

void TRF::Print(QPrinter& printer) const {
  printer.setPageOrientation(QPageLayout::Landscape);
  QTextDocument doc;
  doc.setDefaultFont(QFont("Courier New", 8));
  QTextCursor cursor(&doc);
  QTextTableFormat format;
  format.setHeaderRowCount(1);  // repeated at the top of every page
  format.setCellPadding(2);
  format.setBorder(0);
  QList<QTextLength> widths;
  for (int w : kWidths) widths << QTextLength(QTextLength::FixedLength, w * 0.8);
  format.setColumnWidthConstraints(widths);
  const int rows = grid_->rowCount();
  // At least one table row is created so an empty grid still gives a valid table; row 0 is the
  // heading that setHeaderRowCount repeats.
  QTextTable* table = cursor.insertTable(std::max(rows, 1), 9, format);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 9; ++c) {
      const QTableWidgetItem* item = grid_->item(r, c);
      // Empty cells are skipped; every filled cell is bold, and only the cells of row 0 are also
      // underlined.
      if (!item) continue;
      QTextCharFormat chars;
      chars.setFontWeight(QFont::Bold);
      chars.setFontUnderline(r == 0);
      QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
      cell.insertText(item->text(), chars);
    }
  }
  doc.print(&printer);
}

std::string ReportDateTime() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  return FromQt(locale.toString(now.date(), QLocale::ShortFormat) + " " +
                locale.toString(now.time(), QLocale::LongFormat));
}

void ShowReport(QWidget* parent, bool clear_report) {
  TVKReport* report = TheReport().get();
  if (!report) return;
  // The temporary file is removed when it goes out of scope, which is only after the window has
  // closed, so TRF can still read it by name.
  QTemporaryFile file(QDir::tempPath() + "/VKRXXXXXX");
  if (!file.open()) return;
  const std::string text = ReportText(report->Lines());
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
    return;
  // Flushing puts the bytes on disk before TRF opens the file separately by name.
  file.flush();
  TRF window(FromQt(file.fileName()),
             QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), parent);
  window.exec();
  // The report restarts only after the dialog has closed, and only when asked.
  if (clear_report) report->Restart(ReportDateTime());
}

}  // namespace qz
