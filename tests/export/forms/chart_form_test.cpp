// The chart window: its series, paging over points per page, and the nearest point read-out.
#include "export/forms/chart_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QPen>
#include <QSpinBox>

namespace qz {
namespace {

TEST(TChartFormTest, PagesSeriesAndNearestPoint) {
  std::vector<double> points;
  // i % 7 cycles through 0 to 6, so the High series sits at 6 and the Low series at 0.
  for (int i = 1; i <= 1000; ++i) points.push_back(i % 7);
  TChartForm chart(points, true, "");
  EXPECT_EQ(chart.windowTitle(), "Line Chart of Data Values");
  EXPECT_EQ(chart.Series(0)->name(), "Random");
  EXPECT_EQ(chart.Series(0)->count(), 1000);
  EXPECT_EQ(chart.Series(1)->at(0).y(), 6);  // High
  EXPECT_EQ(chart.Series(2)->at(0).y(), 0);  // Low
  chart.SetPointsPerPage(0);
  // With 100 points per page, 1,000 points make 10 pages, and the first page has no previous page.
  chart.findChild<QSpinBox*>("PointsPerPage")->setValue(100);
  EXPECT_EQ(chart.PageCount(), 10);
  EXPECT_EQ(chart.Panel(0)->text(), "Page 1/10");
  EXPECT_FALSE(chart.findChild<QAction*>("PreviousPage")->isEnabled());
  chart.findChild<QAction*>("LastPage")->trigger();
  EXPECT_EQ(chart.Panel(0)->text(), "Page 10/10");
  EXPECT_EQ(chart.Series(0)->count(), 100);
  // The last page holds points 901 to 1,000, so x is the 1-based index of the value.
  EXPECT_EQ(chart.Series(0)->at(0).x(), 901);
  EXPECT_FALSE(chart.findChild<QAction*>("NextPage")->isEnabled());

  // The window must be sized and shown so that mapToPosition gives real widget coordinates for the
  // mouse checks.
  chart.resize(800, 500);
  chart.show();
  QChart* c = chart.Series(0)->chart();
  const QPointF target = c->mapToPosition(chart.Series(0)->at(5), chart.Series(0));
  // One pixel off point 5 still shows that point's value in the second panel, and the first panel
  // then starts with its X read-out.
  chart.ShowMouse(target + QPointF(1, 1));
  EXPECT_EQ(chart.Panel(1)->text(),
            QString("Value %1").arg(static_cast<int>(chart.Series(0)->at(5).y())));
  EXPECT_TRUE(chart.Panel(0)->text().startsWith("X"));
  // "Nearest point": a circle of radius 10 around the point and a line from the mouse to it.
  EXPECT_FALSE(chart.NearestCircle()->isVisible());
  chart.findChild<QCheckBox*>("Nearest")->setChecked(true);
  // An offset of (3, 4) is 5 pixels from the point. The circle is centred on the point, not on the
  // mouse, and the line runs from the mouse to the point.
  chart.ShowMouse(target + QPointF(3, 4));
  ASSERT_TRUE(chart.NearestCircle()->isVisible());
  EXPECT_EQ(chart.NearestCircle()->rect(), QRectF(target.x() - 10, target.y() - 10, 20, 20));
  EXPECT_EQ(chart.NearestCircle()->pen().style(), Qt::DotLine);
  EXPECT_EQ(chart.NearestLine()->line(), QLineF(target + QPointF(3, 4), target));
  chart.findChild<QCheckBox*>("Nearest")->setChecked(false);
  chart.ShowMouse(target);
  EXPECT_FALSE(chart.NearestCircle()->isVisible());
}

}  // namespace
}  // namespace qz
