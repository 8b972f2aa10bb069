#pragma once
// The progress window of a direct export: row and column bars, the "No of exported records"
// counter and Cancel, which asks "Stop Quintara?" and clears the run flag on Yes. The run
// pumps it through ExportProgress (throttled), so the export loop itself never waits on it.
#include <QDialog>

#include "platform/forms/qt_progress.h"
#include "platform/prompter.h"

class QLCDNumber;
class QProgressBar;
class QPushButton;

namespace qz {

class ExportProgressWindow : public QDialog {
  Q_OBJECT
 public:
  ExportProgressWindow(Prompter& prompter, QWidget* parent = nullptr);
  // The Progress the run reports to; lives as long as this window.
  QtProgress& RunProgress() { return progress_; }
  void SetRecords(qint64 records);

 protected:
  void reject() override;  // Esc and Cancel ask before stopping

 private:
  void Show(int column, int row);

  Prompter& prompter_;
  QtProgress progress_;
  QProgressBar* column_bar_;
  QProgressBar* row_bar_;
  QLCDNumber* records_;
  QPushButton* cancel_;
};

}  // namespace qz
