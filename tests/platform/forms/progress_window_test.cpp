#include "platform/forms/progress_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/forms/qt_prompter.h"
#include "platform/scripted_prompter.h"

namespace qz {
namespace {

void KeyRelease(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// A key pressed and released in the window.
void KeyStroke(QWidget* w, int key) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
  KeyRelease(w, key);
}

TEST(ProgressPlacementTest, BelowTheWindowOrCentredWhenItWouldNotFit) {
  struct Case {
    int top, height;
    QPoint expected;
  } cases[] = {
      {100, 300, {1280 / 2 - 360 / 2, 410}},      // fits: 10 below the window
      {100, 510, {460, 800 / 2 - 120 / 2 - 20}},  // 800 - 40 < 100 + 510 + 120 + 35
      {0, 605, {460, 615}},                       // 605 + 155 = 760 = 800 - 40: still fits
      {0, 606, {460, 320}},
  };
  for (auto& c : cases)
    EXPECT_EQ(ProgressPlacement({1280, 800}, {360, 120}, c.top, c.height), c.expected)
        << c.top << " " << c.height;
  // Odd sizes halve each part before subtracting.
  EXPECT_EQ(ProgressPlacement({1281, 801}, {361, 121}, 0, 0).x(), 640 - 180);
}

TEST(ProgressWindowTest, StopQuestionByKeyAndCancel) {
  ScriptedPrompter prompter;
  TProF window(prompter);
  EXPECT_EQ(window.windowTitle(), "Progress");
  auto* cancel = window.findChild<QPushButton*>("Cancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "&Cancel");
  EXPECT_EQ(cancel->toolTip(), "Esc or click to cancel...");

  // Esc while no run is active asks nothing.
  KeyStroke(&window, Qt::Key_Escape);
  EXPECT_TRUE(prompter.shown.empty());

  window.BeginRun();
  EXPECT_TRUE(window.Running());
  EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
  prompter.answers = {Answer::No};
  KeyStroke(&window, Qt::Key_Escape);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Stop Quintara?");
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Information);
  EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNoDefaultNo);
  EXPECT_TRUE(window.Running());  // No keeps the run going

  KeyStroke(&window, Qt::Key_A);  // other keys ask nothing
  EXPECT_EQ(prompter.shown.size(), 1u);

  prompter.answers = {Answer::Yes};
  cancel->click();  // acts as Esc
  EXPECT_EQ(prompter.shown.size(), 2u);
  EXPECT_FALSE(window.Running());

  // Enter asks even when no run is active; any key asks while automation runs, and Yes
  // clears its flag too.
  prompter.answers = {Answer::No};
  KeyStroke(&window, Qt::Key_Return);
  EXPECT_EQ(prompter.shown.size(), 3u);
  bool automation = true;
  window.SetAutomationFlag(&automation);
  prompter.answers = {Answer::Yes};
  KeyStroke(&window, Qt::Key_B);
  EXPECT_EQ(prompter.shown.size(), 4u);
  EXPECT_FALSE(automation);
  window.EndRun();
  EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindowTest, BarsFollowTheRunThrottled) {
  ScriptedPrompter prompter;
  TProF window(prompter);
  window.ShowRowBar(true);
  window.BeginRun();
  window.SetColumnBar(40);
  EXPECT_EQ(window.ColumnBarWidget()->value(), 40);  // once per column: at once
  window.SetRowBar(70);
  QThread::msleep(40);
  window.Pump();
  EXPECT_EQ(window.RowBarWidget()->value(), 70);
  window.EndRun();
}

// The Enter (or Esc) that confirmed the dialog starting a run is released over the progress
// window: it asks nothing, while a key typed in the window still does, and the question's
// default is No, so a second Enter does not stop the run.
TEST(ProgressWindowTest, KeysPressedElsewhereDoNotAskAndEnterAnswersNo) {
  QtPrompter prompter;
  TProF window(prompter);
  window.BeginRun();
  QStringList asked;  // any box the stray keys open is noted and closed
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked << box->text();
      box->reject();
    }
  });
  guard.start(10);
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    KeyRelease(&window, key);
    EXPECT_TRUE(window.Running()) << key;
  }
  guard.stop();
  EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
  QString seen;
  bool no_is_default = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = box->text();
    no_is_default = box->defaultButton() == box->button(QMessageBox::No);
    QTest::keyClick(box, Qt::Key_Return);
  });
  KeyStroke(&window, Qt::Key_Return);
  EXPECT_EQ(seen, "Stop Quintara?");
  EXPECT_TRUE(no_is_default);
  EXPECT_TRUE(window.Running());
  window.EndRun();
}

}  // namespace
}  // namespace qz
