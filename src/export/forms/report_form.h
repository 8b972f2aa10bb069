#pragma once
// TRF: the export report shown as a grid (one row per report line) with "&Print".
#include <QDialog>
#include <string>

class QPrinter;
class QTableWidget;

namespace qz {

class Prompter;

class TRF : public QDialog {
  Q_OBJECT
 public:
  // file: the report file to show; date: today's date for the caption.
  TRF(const std::string& file, const QString& date, QWidget* parent = nullptr);
  QTableWidget* Grid() const { return grid_; }
  // Prints the grid in landscape, the heading row repeated at the top of every page.
  void Print(QPrinter& printer) const;

 private:
  QTableWidget* grid_;
};

// Writes the process's report to a new temporary file ("VKR" prefix), shows it, and clears it
// afterwards when clear_report is on. Nothing is shown when the file cannot be written.
void ShowReport(QWidget* parent, bool clear_report);
// The regional short date and long time of now, for the report's "Date " line.
std::string ReportDateTime();

}  // namespace qz
