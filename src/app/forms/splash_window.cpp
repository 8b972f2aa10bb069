/*
 * Runs the splash window, which paints into an off-screen QImage and copies it to the widget on
 * each paint event. Animate draws random bright or dark green 0/1 digits stepping diagonally, then
 * random red, yellow or blue pixels. It processes events after each step, so a key press sets
 * skipped_ and stops both loops. ShowNameAndWait writes the name centred, then waits through three
 * polling pauses while switching the wait cursor on, off and on.
 */
#include "app/forms/splash_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "generation/random_source.h"

namespace qz {

namespace {
constexpr int kWidth = 427;
constexpr int kHeight = 270;
// Repaint every this many steps: each step still lets pending events through.
constexpr int kPaintEvery = 64;
}  // namespace

TSplashForm::TSplashForm(RandomSource& random, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      random_(random),
      canvas_(kWidth, kHeight, QImage::Format_RGB32) {
  setObjectName("TSplashForm");
  setFixedSize(kWidth, kHeight);
  // StrongFocus lets the window take keyboard focus and so receive the key presses that skip the
  // animation.
  setFocusPolicy(Qt::StrongFocus);
  canvas_.fill(Qt::black);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void TSplashForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_);
}

void TSplashForm::keyPressEvent(QKeyEvent*) {
  skipped_ = true;
}

void TSplashForm::Animate(int digit_steps, int pixel_steps) {
  QFont font("Courier", 12, QFont::Bold);
  int x = 10, y = 10;
  for (int i = 0; i < digit_steps && !skipped_; ++i) {
    {
      QPainter p(&canvas_);
      p.setFont(font);
      p.setPen(random_.Random(2) == 0 ? QColor(0, 255, 0) : QColor(0, 128, 0));
      p.drawText(x, y + 12, random_.Random(2) == 0 ? "0" : "1");
    }
    x += 15;
    y += 15;
    // Each step moves 15 right and 15 down: x runs 10, 25, ..., 400, then 415 passes 412 and wraps
    // to 10; y wraps once it passes 245.
    if (x > kWidth - 15) x = 10;
    if (y > kHeight - 10 - 15) y = 10;
    // Repaints are scheduled only on steps 0, 64, 128 and so on.
    if (i % kPaintEvery == 0) update();
    QApplication::processEvents();
  }
  const QColor colours[3] = {Qt::red, Qt::yellow, Qt::blue};
  for (int i = 0; i < pixel_steps && !skipped_; ++i) {
    for (int k = 0; k < 3; ++k) {
      int px = 5 + static_cast<int>(random_.Random(kWidth - 10));
      int py = 5 + static_cast<int>(random_.Random(kHeight - 10));
      canvas_.setPixelColor(px, py, colours[random_.Random(3)]);
    }
    if (i % kPaintEvery == 0) update();
    QApplication::processEvents();
  }
  // Shows the steps drawn since the last scheduled repaint.
  update();
}

void TSplashForm::ShowNameAndWait(double wait_scale) {
  {
    QPainter p(&canvas_);
    p.setPen(Qt::white);
    p.setFont(QFont("Helvetica", 28, QFont::Bold));
    p.drawText(canvas_.rect(), Qt::AlignCenter, "Quintara");
  }
  update();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A wait_scale of 0.01 turns the pauses into 20, 10 and 20 ms.
  Wait(static_cast<int>(2000 * wait_scale));
  QApplication::restoreOverrideCursor();
  Wait(static_cast<int>(1000 * wait_scale));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Wait(static_cast<int>(2000 * wait_scale));
  QApplication::restoreOverrideCursor();
}

// Polls for up to 20 ms of events, then sleeps 10 ms, until the time is up, so the window keeps
// repainting. A key press here still sets skipped_ but does not shorten the wait.
void TSplashForm::Wait(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

}  // namespace qz
