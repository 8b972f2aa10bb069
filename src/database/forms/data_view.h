#pragma once
// The data view TDataView: one table in a grid that fetches as it scrolls, with the "Data
// Actions", "Filters" and "Locate" pages above it, the ten-button navigator, the memo and
// picture companions and three status panels.
#include <QDialog>
#include <string>

#include "database/forms/table_data_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;

namespace qz {

class TDataView : public QDialog {
  Q_OBJECT
 public:
  // Opens the table (throws DbError when it cannot be opened).
  TDataView(DbConnection& db, const std::string& table, int cache_rows, Prompter& prompter,
            QWidget* parent = nullptr);

  TableDataModel& Model() { return *model_; }
  QTableView* Grid() const { return grid_; }
  // The commands (public for tests).
  void EmptyTable();
  void ShowFiltersPage();
  void ShowLocatePage();
  void ApplyFilterBox();
  void SetFiltered(bool on);
  void FindFirst();
  void FindNext();
  void LocateNow();
  void Navigate(int button);  // 0 First ... 9 Refresh
  // The status panels' texts.
  QString Panel(int i) const;

  // Closing posts a pending new row first; a refused one keeps the view open.
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildActionsPage();
  QWidget* BuildFiltersPage();
  QWidget* BuildLocatePage();
  QWidget* BuildNavigator();
  void ColumnEntered();
  void UpdatePosition();
  void BindCompanions(int memo_column, int picture_column);
  void ShowCompanions();
  // The selected column's value three rows further on (the last row when fewer remain).
  QString SampleValue(int column);
  void MoveTo(int row);
  // Ends the grid's open editor, its text written to the row (keep) or dropped.
  void CloseEditor(bool keep);
  // "Insert": a new row before row, with the editor open in its first column.
  void StartInsert(int row);
  void RowLeft(int from);

  DbConnection& db_;
  Prompter& prompter_;
  TableDataModel* model_;
  QTabWidget* pages_;
  QTableView* grid_;
  QCheckBox* allow_editing_;
  QCheckBox* column_resizing_;
  QCheckBox* confirm_delete_;
  QLineEdit* filter_box_;
  QCheckBox* filtered_;
  QRadioButton* groups_[4];
  QComboBox* locate_fields_;
  QLineEdit* locate_values_;
  QCheckBox* partial_key_;
  QCheckBox* null_value_;
  QToolButton* nav_[10];
  QPlainTextEdit* memo_;
  QLabel* picture_;
  QWidget* companions_;
  QSplitter* companion_splitter_;
  QLabel* panels_[3];
  int memo_column_ = -1;
  int picture_column_ = -1;
  std::string applied_filter_;
};

// "View selected object data": the cached-rows question, then the view (modal). cache_rows
// keeps the last value set. False when the view did not open.
bool ShowDataView(QWidget* parent, DbConnection& db, const std::string& table, Prompter& prompter,
                  int& cache_rows);

}  // namespace qz
