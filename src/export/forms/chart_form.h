#pragma once
// TChartForm: "Line Chart of Data Values": the points as the "Random" line with "High", "Low"
// and "Average", points per page, paging, zoom and the mouse read-outs.
#include <QDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QSpinBox;

class QChart;
class QChartView;
class QLineSeries;

namespace qz {

class TChartForm : public QDialog {
  Q_OBJECT
 public:
  // value_mask: the column's Format, used to show Currencies, FloatPoint, Number and
  // Scientific values; plain_values: Binary, Integers and LongInteger (shown as numbers);
  // neither: dates and times (no value shown).
  TChartForm(std::vector<double> points, bool plain_values, std::string value_mask,
             QWidget* parent = nullptr);

  int PageCount() const;
  int Page() const { return page_; }
  void SetPointsPerPage(int n);
  void GoToPage(int page);
  // The mouse read-outs for a chart position in pixels.
  void ShowMouse(const QPointF& pixel);
  QLabel* Panel(int i) const { return panels_[i]; }
  QLineSeries* Series(int i) const { return series_[i]; }
  // The dotted circle around the nearest point and the line to it ("Nearest point").
  QGraphicsEllipseItem* NearestCircle() const { return circle_; }
  QGraphicsLineItem* NearestLine() const { return line_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, const char* keys);
  void ShowPage();
  void UpdatePageButtons();
  void ShowNearest(std::optional<QPointF> point, const QPointF& mouse);

  std::vector<double> points_;
  bool plain_values_;
  std::string value_mask_;
  QChart* chart_;
  QChartView* view_;
  QLineSeries* series_[4];
  QSpinBox* per_page_;
  QCheckBox* show_points_;
  QCheckBox* nearest_;
  QLabel* panels_[2];
  int page_ = 1;
  QGraphicsEllipseItem* circle_ = nullptr;
  QGraphicsLineItem* line_ = nullptr;
};

}  // namespace qz
