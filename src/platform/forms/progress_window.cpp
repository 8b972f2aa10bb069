/*
 * TProF is a progress dialog that ties the Progress run flag and bars to Qt widgets. BeginRun
 * starts the run, forgets earlier key presses, zeroes both bars and makes the window
 * application-modal. DoPump copies the stored percentages into the bars and processes events, and
 * EndRun stops, hides and drops modality. A Cancel click, the release of a key pressed in this
 * window, or a title-bar close during a run goes to AskStop. AskStop asks the prompter and, on
 * Yes, clears the run flag and any automation flag.
 */
#include "platform/forms/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/messages.h"

namespace qz {

// Example on a 1280x800 screen with a 360x120 window: left is 640 - 180 = 460. For a window at top
// 100 and height 500, 100+500+120+35 = 755 is not above 800-40 = 760, so top = 610. With height
// 600 the sum is 855, so the window is centred at 400 - 60 - 20 = 320.
QPoint ProgressPlacement(QSize screen, QSize progress, int window_top, int window_height) {
  int left = screen.width() / 2 - progress.width() / 2;
  int top;
  if (screen.height() - 40 < window_top + window_height + progress.height() + 35)
    top = screen.height() / 2 - progress.height() / 2 - 20;
  else
    top = window_top + window_height + 10;
  return {left, top};
}

TProF::TProF(Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint),
      prompter_(prompter) {
  setObjectName("TProF");
  setWindowTitle("Progress");
  auto* layout = new QVBoxLayout(this);
  column_bar_ = new QProgressBar(this);
  column_bar_->setObjectName("ColumnBar");
  column_bar_->setRange(0, 100);
  column_bar_->setValue(0);
  layout->addWidget(column_bar_);
  row_panel_ = new QWidget(this);
  row_panel_->setObjectName("RowPanel");
  auto* row_layout = new QHBoxLayout(row_panel_);
  row_layout->setContentsMargins(0, 0, 0, 0);
  row_bar_ = new QProgressBar(row_panel_);
  row_bar_->setObjectName("RowBar");
  row_bar_->setRange(0, 100);
  row_bar_->setValue(0);
  row_layout->addWidget(row_bar_);
  layout->addWidget(row_panel_);
  row_panel_->hide();
  records_panel_ = new QWidget(this);
  auto* records_layout = new QVBoxLayout(records_panel_);
  records_layout->setContentsMargins(0, 0, 0, 0);
  records_layout->addWidget(new QLabel("No of exported records", records_panel_));
  records_ = new QLCDNumber(10, records_panel_);
  records_->setObjectName("RecordCounter");
  records_->setSegmentStyle(QLCDNumber::Flat);
  records_->setMinimumHeight(32);
  records_layout->addWidget(records_);
  layout->addWidget(records_panel_);
  records_panel_->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cancel_ = new QPushButton("&Cancel", this);
  cancel_->setObjectName("Cancel");
  cancel_->setToolTip("Esc or click to cancel...");
  cancel_->setAutoDefault(false);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);
  // A click acts as Esc.
  connect(cancel_, &QPushButton::clicked, this, [this] { AskStop(Qt::Key_Escape); });
  // Both panels start hidden, so this matches FitHeight's bars-only height of the size hint plus
  // 24.
  setFixedSize(360, sizeHint().height() + 24);
}

void TProF::ShowRowBar(bool show) {
  row_panel_->setVisible(show);
  FitHeight();
}

void TProF::ShowRecordCounter(bool show) {
  records_panel_->setVisible(show);
  FitHeight();
}

void TProF::SetRecords(qint64 records) {
  // The counter was built with room for 10 digits.
  records_->display(QString::number(records));
}

void TProF::FitHeight() {
  // The column bar alone keeps a little room below it, as the window always had.
  const bool bars_only = row_panel_->isHidden() && records_panel_->isHidden();
  setFixedSize(360, sizeHint().height() + (bars_only ? 24 : 0));
}

void TProF::PlaceBelow(const QWidget* window) {
  // Falls back to the primary screen, and then to an assumed 1280x800 when there is no screen at
  // all.
  QScreen* screen =
      window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  QSize screen_size = screen ? screen->geometry().size() : QSize(1280, 800);
  // With no window the empty QRect puts window_top and window_height at zero, so the window lands
  // 10 pixels from the screen top.
  QRect frame = window ? window->frameGeometry() : QRect();
  move(ProgressPlacement(screen_size, frameGeometry().size(), frame.top(), frame.height()));
}

void TProF::BeginRun() {
  Start();
  // Keys pressed before this run must not count as pressed here, or their release could ask the
  // stop question.
  pressed_here_.clear();
  column_bar_->setValue(0);
  row_bar_->setValue(0);
  // The window is confined only after the flag is set, so a close attempt from now on is turned
  // into the stop question.
  ConfineMouse();
  cancel_->setFocus();
  // Lets the window appear and take focus before the caller's work blocks the event loop.
  QCoreApplication::processEvents();
}

void TProF::EndRun() {
  Stop();
  hide();
  // Leaving modality unset means the next ConfineMouse always goes through its hide and show
  // steps.
  setWindowModality(Qt::NonModal);
}

void TProF::ReleaseMouse() {
  if (isVisible()) hide();
  setWindowModality(Qt::NonModal);
}

void TProF::ConfineMouse() {
  // Qt applies a modality change only when the window is shown again, hence the hide, set and show
  // below. When the window is already confined the flicker is skipped.
  if (isVisible() && windowModality() == Qt::ApplicationModal) return;
  hide();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TProF::SetColumnBar(int percent) {
  // The base value is stored too, so DoPump's comparison sees it and does not set it again.
  Progress::SetColumnBar(percent);
  column_bar_->setValue(percent);
}

void TProF::DoPump() {
  // Bars repaint here only, at most every few tens of milliseconds.
  if (row_bar_->value() != RowBar()) row_bar_->setValue(RowBar());
  // Setting only changed values avoids a repaint on every pump.
  if (column_bar_->value() != ColumnBar()) column_bar_->setValue(ColumnBar());
  QCoreApplication::processEvents();
}

void TProF::keyPressEvent(QKeyEvent* event) {
  // Only a key pressed here may ask: the Enter that confirmed the dialog starting the run is
  // released over this window, and must not ask to stop what it has just started.
  if (!event->isAutoRepeat()) pressed_here_.insert(event->key());
  // Esc must not close the dialog: the stop question decides on key release.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TProF::keyReleaseEvent(QKeyEvent* event) {
  // A release whose press came to another window, such as the Enter that confirmed the starting
  // dialog, is not in the set and is ignored.
  if (event->isAutoRepeat() || !pressed_here_.remove(event->key())) return;
  AskStop(event->key());
}

void TProF::closeEvent(QCloseEvent* event) {
  // Closing from the title bar while running asks like Esc; the window closes only by EndRun.
  if (Running()) {
    event->ignore();
    AskStop(Qt::Key_Escape);
    return;
  }
  QDialog::closeEvent(event);
}

void TProF::AskStop(int key) {
  if (asking_) return;
  // A null pointer means no automation sequence is running.
  bool automation = automation_running_ && *automation_running_;
  // Enter asks at any time, Esc only while running, and any key while automation runs. For
  // example, releasing Space with no automation asks nothing.
  bool ask = key == Qt::Key_Return || key == Qt::Key_Enter ||
             (key == Qt::Key_Escape && Running()) || automation;
  if (!ask) return;
  // The question runs a nested event loop where more key releases or pumps could call AskStop
  // again. The flag keeps it to one box.
  asking_ = true;
  const bool yes = prompter_.AskToStop(kStopQuestion, MessageKind::Information);
  asking_ = false;
  if (!yes) return;
  // Only the flag is cleared; the long run sees Running() false at its next check, and the window
  // stays until EndRun.
  Stop();
  if (automation_running_) *automation_running_ = false;
}

}  // namespace qz
