// The VariViro window of the desktop program keeps its place: where the user left it is
// written to the settings file at close and is where it opens at the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <memory>

#include "app/forms/app_shell.h"
#include "app/forms/desktop_program.h"
#include "app/forms/main_window.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The program's VariViro window (not one an earlier program left behind).
QWidget* VariViro(const QWidget* not_this = nullptr) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TTreeForm" && w != not_this) return w;
  return nullptr;
}

TEST(VariViroPlace, WrittenAtCloseAndTakenAtTheNextStart) {
  test::TempDir dir;
  const std::string file = dir.File("places.conf");
  const QStringList args = {"quintara", "--no-splash", "--settings", QString::fromStdString(file)};
  const std::string key = "Software\\Bellvane\\Quintara\\Settings\\Tree";
  QPointer<QWidget> first;
  {
    ScriptedPrompter prompter;
    auto program = std::make_unique<DesktopProgram>();
    ASSERT_TRUE(program->Start(args, &prompter));
    program->Shell().OnFirstShown();
    TVKV2* main = program->Shell().MainWindow();
    main->findChild<QAction*>("ShowVariViro")->trigger();
    QWidget* variviro = VariViro();
    ASSERT_NE(variviro, nullptr);
    ASSERT_TRUE(variviro->isVisible()) << prompter.LastText();
    first = variviro;
    variviro->setGeometry(123, 87, 333, 444);
    main->close();
    SettingsStore written(file);
    ASSERT_TRUE(written.KeyExists(key));
    EXPECT_EQ(written.ReadInteger(key, "Left"), 123);
    EXPECT_EQ(written.ReadInteger(key, "Top"), 87);
    EXPECT_EQ(written.ReadInteger(key, "Width"), 333);
    EXPECT_EQ(written.ReadInteger(key, "Height"), 444);
  }
  ScriptedPrompter prompter;
  auto program = std::make_unique<DesktopProgram>();
  ASSERT_TRUE(program->Start(args, &prompter));
  program->Shell().OnFirstShown();
  program->Shell().MainWindow()->findChild<QAction*>("ShowVariViro")->trigger();
  QWidget* variviro = VariViro(first.data());
  ASSERT_NE(variviro, nullptr);
  EXPECT_TRUE(variviro->isVisible());
  EXPECT_EQ(variviro->geometry(), QRect(123, 87, 333, 444));
  program->Shell().MainWindow()->close();
}

}  // namespace
}  // namespace qz
