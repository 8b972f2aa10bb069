/*
 * Builds the whole dialog in its constructor. The figures come from the given SystemFacts, or from
 * a local HostSystemFacts when none is passed. MakeMemoryRows turns them into free and used
 * kilobytes plus caption and value rows, using the thousands separator passed in, or the active
 * format set's when that argument is 0. A pie chart and a two-column grid of labels sit side by
 * side above an OK button that accepts the dialog.
 */
#include "app/forms/memory_window.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/memory_rows.h"
#include "platform/qt_text.h"
#include "settings/format_set.h"

namespace qz {

TMemoryForm::TMemoryForm(QWidget* parent, const SystemFacts* facts, char thousands)
    : QDialog(parent) {
  setObjectName("TMemoryForm");
  setWindowTitle("System Memory Available");
  HostSystemFacts host;
  // host is a local, so source is read only here, before the constructor returns.
  const SystemFacts& source = facts ? *facts : host;
  MemoryRows m =
      MakeMemoryRows(source.Memory(), thousands ? thousands : ActiveFormatSet().thousands);

  auto* series = new QPieSeries();
  QPieSlice* free_slice = series->append("Free Kb", static_cast<qreal>(m.free_kb));
  QPieSlice* used_slice = series->append("Used Kb", static_cast<qreal>(m.used_kb));
  free_slice->setColor(QColor(50, 205, 50));  // lime green
  used_slice->setColor(Qt::blue);
  for (QPieSlice* slice : series->slices()) {
    slice->setLabelVisible(true);
    // percentage() is the slice's fraction of the series total, so it is scaled by 100 and printed
    // without decimals: free 3000 and used 9000 give "Free Kb 25%" and "Used Kb 75%".
    slice->setLabel(
        QString("%1 %2%").arg(slice->label()).arg(slice->percentage() * 100, 0, 'f', 0));
  }
  auto* chart = new QChart();
  chart->setTitle("Physical Memory in Kilobytes");
  chart->addSeries(series);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The series belongs to the chart once added, and the chart belongs to the view, which is
  // parented to the dialog.
  auto* view = new QChartView(chart, this);
  view->setObjectName("MemoryChart");
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(360, 300);

  auto* group = new QGroupBox("Memory Status", this);
  auto* grid = new QGridLayout(group);
  int r = 0;
  for (const auto& [caption, value] : m.rows) {
    grid->addWidget(new QLabel(ToQt(caption), group), r, 0);
    auto* v = new QLabel(ToQt(value), group);
    // Value labels are named in row order counting from 1 (MemoryValue1, MemoryValue2, ...), so
    // each stays findable by name.
    v->setObjectName(QString("MemoryValue%1").arg(r + 1));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(v, r, 1);
    ++r;
  }

  auto* top = new QHBoxLayout;
  top->addWidget(view, 1);
  top->addWidget(group);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("O&K", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(760, 380);
}

}  // namespace qz
