/*
 * Builds a modal dialog that shows a parsed format file read-only and lets the user accept or
 * reject it. ViewFormatFile reads the file into a FormatFileView and reports a read failure
 * through the prompter. Otherwise it runs the dialog and turns the button pressed into a bool.
 */
#include "bulkcopy/forms/bcp_format_form.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/prompter.h"
#include "platform/qt_text.h"

namespace qz {

TBCPFormat::TBCPFormat(const FormatFileView& view, QWidget* parent) : QDialog(parent) {
  setObjectName("TBCPFormat");
  setWindowTitle("BCP Format File Structure");
  auto* layout = new QVBoxLayout(this);
  auto* facts = new QFormLayout;
  auto* version = new QLabel(ToQt(view.version), this);
  version->setObjectName("VersionText");
  auto* columns = new QLabel(ToQt(view.columns), this);
  columns->setObjectName("ColumnsText");
  facts->addRow("Version", version);
  facts->addRow("Columns", columns);
  layout->addLayout(facts);

  // One grid row per view row, with seven columns. Each view row must supply seven texts, because
  // the fill loop reads indexes 0 to 6.
  auto* grid = new QTableWidget(static_cast<int>(view.rows.size()), 7, this);
  grid->setObjectName("FormatGrid");
  // Cells cannot be edited; the user only reviews them.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  QStringList titles;
  for (const char* t : kFormatFileColumns) titles << t;
  grid->setHorizontalHeaderLabels(titles);
  const QFontMetrics metrics(grid->font());
  // Widths start at each title's width, so a column with short cells still shows its whole header.
  std::array<int, 7> widths{};
  for (int c = 0; c < 7; ++c) widths[c] = metrics.horizontalAdvance(titles[c]);
  for (int r = 0; r < grid->rowCount(); ++r) {
    for (int c = 0; c < 7; ++c) {
      const QString text = ToQt(view.rows[r][c]);
      grid->setItem(r, c, new QTableWidgetItem(text));
      // Example: a 60-pixel title and a widest cell of 140 pixels give a column 160 pixels wide.
      widths[c] = std::max(widths[c], metrics.horizontalAdvance(text));
    }
  }
  // Each column fits its longest text plus 20 pixels.
  for (int c = 0; c < 7; ++c) grid->setColumnWidth(c, widths[c] + 20);
  layout->addWidget(grid);

  auto* buttons = new QHBoxLayout;
  auto* accept = new QPushButton("&Accept", this);
  accept->setObjectName("AcceptButton");
  auto* reject = new QPushButton("&Reject", this);
  reject->setObjectName("RejectButton");
  buttons->addStretch();
  buttons->addWidget(accept);
  buttons->addWidget(reject);
  layout->addLayout(buttons);
  connect(accept, &QPushButton::clicked, this, &QDialog::accept);
  connect(reject, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 360);
}

bool ViewFormatFile(QWidget* parent, Prompter& prompter, const std::string& path) {
  FormatFileView view;
  std::string message;
  if (!ReadFormatFile(path, view, message)) {
    prompter.Fail(message);
    return false;
  }
  TBCPFormat form(view, parent);
  // Closing the window through its title bar also counts as rejected, since only Accept ends with
  // Accepted.
  return form.exec() == QDialog::Accepted;
}

}  // namespace qz
