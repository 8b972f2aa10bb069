#pragma once
// The progress window TProF of every long run: the column bar, the row bar (shown while a build
// run fills or a file is exported), the "No of exported records" counter (direct exports),
// "&Cancel" and the run flag. While a run is active the window is application-modal, so the
// user cannot reach other windows; Enter, or Esc while running, asks "Stop Quintara?" (No
// is its default), when both the key's press and its release came to this window.
#include <QDialog>
#include <QPoint>
#include <QSet>
#include <QSize>

#include "platform/progress.h"
#include "platform/prompter.h"

class QLCDNumber;
class QProgressBar;
class QPushButton;
class QWidget;

namespace qz {

// Where the progress window goes next to a window: centred across the screen; below the
// window, or centred vertically when it would not fit above the screen's bottom edge.
QPoint ProgressPlacement(QSize screen, QSize progress, int window_top, int window_height);

class TProF : public QDialog, public Progress {
  Q_OBJECT
 public:
  // prompter asks the stop question (it must outlive the window).
  explicit TProF(Prompter& prompter, QWidget* parent = nullptr);

  // Shows or hides the row bar's panel (shown only while a build run fills).
  void ShowRowBar(bool show);
  // Shows or hides the "No of exported records" counter (shown during a direct export).
  void ShowRecordCounter(bool show);
  void SetRecords(qint64 records);
  // Places the window below `window` (see ProgressPlacement).
  void PlaceBelow(const QWidget* window);
  // Sets the run flag, shows the window without blocking, application-modal, with Cancel
  // focused (the "confined" state).
  void BeginRun();
  // Clears the run flag and closes the window.
  void EndRun();
  // Around a question the window stops blocking other windows, and starts again after.
  void ReleaseMouse();
  void ConfineMouse();

  // The running flag of an automation sequence: any key asks the question while it is set,
  // and Yes clears it too. nullptr when none runs.
  void SetAutomationFlag(bool* running) { automation_running_ = running; }

  void SetColumnBar(int percent) override;

  QProgressBar* ColumnBarWidget() const { return column_bar_; }
  QProgressBar* RowBarWidget() const { return row_bar_; }

 protected:
  void DoPump() override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void AskStop(int key);
  void FitHeight();

  Prompter& prompter_;
  QProgressBar* column_bar_;
  QProgressBar* row_bar_;
  QWidget* row_panel_;
  QWidget* records_panel_;
  QLCDNumber* records_;
  QPushButton* cancel_;
  bool* automation_running_ = nullptr;
  bool asking_ = false;
  QSet<int> pressed_here_;  // keys whose press this window received and not yet released
};

}  // namespace qz
