/*
 * Shows a vector of values as a paged line chart in a dialog: series_[0] plots the current page's
 * values at x = index + 1, and series_[1..3] draw flat High, Low and Average lines from stats of
 * the whole vector. ShowPage rebuilds the series, axes, page label and paging actions from page_,
 * which GoToPage clamps and SetPointsPerPage resets to 1. Mouse moves on the chart viewport go
 * through eventFilter to ShowMouse, which fills the two status labels and places the optional
 * marker at the nearest plotted point. Menu entries and check boxes are linked so either drives
 * the same state.
 */
#include "export/forms/chart_form.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <optional>

#include "export/chart_points.h"
#include "generation/number_format.h"
#include "platform/qt_text.h"
#include "settings/format_set.h"

namespace qz {

// Every widget must exist before the final ShowPage, which reads per_page_, writes panels_[0] and
// looks the paging actions up by the object names AddAction gives them.
TChartForm::TChartForm(std::vector<double> points, bool plain_values, std::string value_mask,
                       QWidget* parent)
    : QDialog(parent),
      points_(std::move(points)),
      plain_values_(plain_values),
      value_mask_(std::move(value_mask)) {
  setObjectName("TChartForm");
  setWindowTitle("Line Chart of Data Values");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  QMenu* menu = bar->addMenu("&Chart");
  QAction* zoom_in = AddAction(menu, "ZoomIn", "Zoom &In", "Ctrl+I");
  QAction* zoom_out = AddAction(menu, "ZoomOut", "Zoom &Out", "Ctrl+O");
  QAction* reset = AddAction(menu, "ResetZoom", "&Reset Zoom", "Ctrl+R");
  menu->addSeparator();
  QAction* first = AddAction(menu, "FirstPage", "&First Page", "Ctrl+F");
  QAction* next = AddAction(menu, "NextPage", "&Next Page", "Ctrl+N");
  QAction* previous = AddAction(menu, "PreviousPage", "&Previous Page", "Ctrl+P");
  QAction* last = AddAction(menu, "LastPage", "&Last Page", "Ctrl+L");
  menu->addSeparator();
  QAction* visible = AddAction(menu, "PointsVisible", "Points &Visible", "");
  QAction* nearest = AddAction(menu, "NearestPoint", "Nearest Poin&t", "");
  visible->setCheckable(true);
  nearest->setCheckable(true);
  menu->addSeparator();
  QAction* exit = AddAction(menu, "Exit", "Exit", "Alt+X");

  // The chart has no parent here; the QChartView built below takes ownership of it.
  chart_ = new QChart;
  chart_->setTitle("Random Values");
  const char* names[4] = {"Random", "High", "Low", "Average"};
  const QColor colors[4] = {QColor(0, 255, 0), QColor(0, 255, 255), Qt::red, Qt::yellow};
  // The index order is fixed: ShowPage fills 0 with the data, 1 with High, 2 with Low and 3 with
  // Average, and ShowMouse reads only 0. The series are added before createDefaultAxes so its axes
  // attach to all four.
  for (int i = 0; i < 4; ++i) {
    series_[i] = new QLineSeries(chart_);
    series_[i]->setName(names[i]);
    QPen pen(colors[i]);
    pen.setWidth(i == 0 ? 2 : 1);
    series_[i]->setPen(pen);
    chart_->addSeries(series_[i]);
  }
  chart_->createDefaultAxes();
  view_ = new QChartView(chart_, this);
  view_->setObjectName("Chart");
  view_->setMouseTracking(true);
  // The viewport receives the view's mouse events, so the filter goes there; tracking makes moves
  // arrive without a button held.
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_);

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel("No of points on screen", this));
  per_page_ = new QSpinBox(this);
  per_page_->setObjectName("PointsPerPage");
  // At 0, the starting value, ShowPage plots every point on one page.
  per_page_->setRange(0, static_cast<int>(points_.size()));
  per_page_->findChild<QLineEdit*>()->setReadOnly(true);  // only the arrows change it
  controls->addWidget(per_page_);
  show_points_ = new QCheckBox("Points", this);
  show_points_->setObjectName("Points");
  nearest_ = new QCheckBox("Nearest point", this);
  nearest_->setObjectName("Nearest");
  controls->addWidget(show_points_);
  controls->addWidget(nearest_);
  controls->addStretch();
  layout->addLayout(controls);
  auto* status = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(this);
    panels_[i]->setObjectName(QString("Panel%1").arg(i));
    panels_[i]->setFixedWidth(i == 0 ? 300 : 150);
    status->addWidget(panels_[i]);
  }
  status->addStretch();
  layout->addLayout(status);

  // Any change of the count returns to page 1, since the current page may no longer exist.
  connect(per_page_, &QSpinBox::valueChanged, this, &TChartForm::SetPointsPerPage);
  connect(zoom_in, &QAction::triggered, this, [this] { chart_->zoom(1.2); });
  connect(zoom_out, &QAction::triggered, this, [this] { chart_->zoom(0.8); });
  connect(reset, &QAction::triggered, this, [this] { chart_->zoomReset(); });
  connect(first, &QAction::triggered, this, [this] { GoToPage(1); });
  // On the last or first page these ask for a page past the end; GoToPage clamps it back.
  connect(next, &QAction::triggered, this, [this] { GoToPage(page_ + 1); });
  connect(previous, &QAction::triggered, this, [this] { GoToPage(page_ - 1); });
  connect(last, &QAction::triggered, this, [this] { GoToPage(PageCount()); });
  connect(exit, &QAction::triggered, this, &QDialog::accept);
  // The boxes and the menu entries mirror each other.
  connect(show_points_, &QCheckBox::toggled, visible, &QAction::setChecked);
  connect(visible, &QAction::toggled, show_points_, &QCheckBox::setChecked);
  connect(nearest_, &QCheckBox::toggled, nearest, &QAction::setChecked);
  connect(nearest, &QAction::toggled, nearest_, &QCheckBox::setChecked);
  // Point markers follow only the box; the menu entry reaches them through the box. The Nearest
  // box has no handler: ShowNearest reads it at each mouse move.
  connect(show_points_, &QCheckBox::toggled, this,
          [this](bool on) { series_[0]->setPointsVisible(on); });
  ShowPage();
  resize(800, 500);
}

QAction* TChartForm::AddAction(QMenu* menu, const char* name, const char* caption,
                               const char* keys) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (*keys) a->setShortcut(QKeySequence(keys));
  return a;
}

int TChartForm::PageCount() const {
  return ChartPageCount(points_.size(), per_page_->value());
}

void TChartForm::SetPointsPerPage(int) {
  page_ = 1;
  ShowPage();
}

void TChartForm::GoToPage(int page) {
  page_ = std::clamp(page, 1, PageCount());
  ShowPage();
}

void TChartForm::ShowPage() {
  const int per = per_page_->value();
  // Index window of the page, end exclusive: with 250 points, 100 per page and page 3, from is 200
  // and to is min(250, 300) = 250, so indices 200..249 are plotted at x 201..250.
  const std::size_t from = per > 0 ? static_cast<std::size_t>((page_ - 1) * per) : 0;
  const std::size_t to =
      per > 0 ? std::min(points_.size(), from + static_cast<std::size_t>(per)) : points_.size();
  // Stats come from all points, so the reference lines and y range are the same on every page.
  const ChartStats stats = StatsOf(points_);
  QList<QPointF> line, high, low, average;
  for (std::size_t i = from; i < to; ++i) {
    const double x = static_cast<double>(i + 1);
    line << QPointF(x, points_[i]);
    high << QPointF(x, stats.high);
    low << QPointF(x, stats.low);
    average << QPointF(x, stats.average);
  }
  series_[0]->replace(line);
  series_[1]->replace(high);
  series_[2]->replace(low);
  series_[3]->replace(average);
  const auto axes_x = chart_->axes(Qt::Horizontal);
  const auto axes_y = chart_->axes(Qt::Vertical);
  if (!axes_x.isEmpty() && !line.isEmpty())
    axes_x.first()->setRange(line.first().x(), std::max(line.last().x(), line.first().x() + 1));
  if (!axes_y.isEmpty()) {
    // Five percent of the spread, at least 1, on each side: high 80 and low 20 give pad 3 and the
    // range 17 to 83; equal high and low still get a range 2 wide.
    const double pad = std::max(1.0, (stats.high - stats.low) * 0.05);
    axes_y.first()->setRange(stats.low - pad, stats.high + pad);
  }
  panels_[0]->setText(QString("Page %1/%2").arg(page_).arg(PageCount()));
  UpdatePageButtons();
}

void TChartForm::UpdatePageButtons() {
  const int pages = PageCount();
  // The actions are found by the object names set in the constructor, so those names must not
  // change.
  findChild<QAction*>("FirstPage")->setEnabled(page_ > 1);
  findChild<QAction*>("PreviousPage")->setEnabled(page_ > 1);
  findChild<QAction*>("NextPage")->setEnabled(page_ < pages);
  findChild<QAction*>("LastPage")->setEnabled(page_ < pages);
}

void TChartForm::ShowMouse(const QPointF& pixel) {
  const QPointF value = chart_->mapToValue(pixel, series_[0]);
  panels_[0]->setText(QString("X%1 Y%2").arg(value.x()).arg(value.y()));
  // The nearest point by distance in pixels; the first of equal distances wins.
  const auto pts = series_[0]->points();
  // Only the current page's points are searched, since series_[0] holds just those. Nothing
  // farther than 10000 px is taken; with no point, best stays -1 and both the marker and panel 1
  // are cleared.
  int best = -1;
  double best_distance = 10000;
  for (int i = 0; i < pts.size(); ++i) {
    const QPointF p = chart_->mapToPosition(pts[i], series_[0]);
    const double d = std::hypot(p.x() - pixel.x(), p.y() - pixel.y());
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  ShowNearest(best < 0 ? std::nullopt
                       : std::optional<QPointF>(chart_->mapToPosition(pts[best], series_[0])),
              pixel);
  if (best < 0) {
    panels_[1]->clear();
    return;
  }
  const double v = pts[best].y();
  // plain_values_ shows the value truncated to a whole number (2.9 shows as 2); otherwise
  // value_mask_ formats it with the active format set; with neither, panel 1 is cleared.
  if (plain_values_)
    panels_[1]->setText(QString("Value %1").arg(static_cast<long long>(v)));
  else if (!value_mask_.empty())
    panels_[1]->setText(ToQt("Value " + FormatNumber(v, value_mask_, ActiveFormatSet())));
  else
    panels_[1]->clear();
}

void TChartForm::ShowNearest(std::optional<QPointF> point, const QPointF& mouse) {
  // The marker items are made once, on the first mouse move, and reused; as children of chart_
  // they are deleted with it, and z value 100 puts them above the series.
  if (!circle_) {
    // Drawn over the chart, in its own coordinates.
    circle_ = new QGraphicsEllipseItem(chart_);
    circle_->setPen(QPen(Qt::yellow, 1, Qt::DotLine));
    circle_->setZValue(100);
    line_ = new QGraphicsLineItem(chart_);
    line_->setPen(QPen(Qt::yellow, 1, Qt::SolidLine));
    line_->setZValue(100);
  }
  // Unchecking Nearest hides the marker only at the next mouse move, since only this method hides
  // it.
  const bool show = point && nearest_->isChecked();
  circle_->setVisible(show);
  line_->setVisible(show);
  if (!show) return;
  constexpr double kRadius = 10;
  // A 20 x 20 box centred on the point: a point at (300, 120) gives the rect from (290, 110).
  circle_->setRect(point->x() - kRadius, point->y() - kRadius, 2 * kRadius, 2 * kRadius);
  line_->setLine(QLineF(mouse, *point));
}

bool TChartForm::eventFilter(QObject* watched, QEvent* event) {
  // Moves are only observed: the base filter's result is returned, so the view still handles them.
  if (watched == view_->viewport() && event->type() == QEvent::MouseMove)
    ShowMouse(static_cast<QMouseEvent*>(event)->position());
  return QDialog::eventFilter(watched, event);
}

}  // namespace qz
