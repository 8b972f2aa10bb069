// The main window's toolbar buttons of the report, the text editor and the zip tool: there,
// with their hints, and enabled only once there is something to show or to zip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "app/forms/app_shell.h"
#include "app/forms/main_window.h"
#include "export/export_report.h"
#include "export/forms/direct_io.h"
#include "platform/error_log.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

bool BecomesEnabled(QAction* a) {
  QElapsedTimer t;
  t.start();
  while (!a->isEnabled() && t.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  return a->isEnabled();
}

TEST(OutputToolButtons, SitOnTheToolbarAndFollowWhatExists) {
  test::TempDir dir;
  SettingsStore settings(dir.File("s.conf"));
  auto profile = std::make_unique<DataProfile>();
  ErrorLog log;
  ShellHooks hooks;
  hooks.first_run_configuration = [] { return true; };
  hooks.load_settings = [](std::string*) { return true; };
  ScriptedPrompter prompter;
  hooks.prompter = &prompter;
  AppShell shell(*profile, log, &settings, hooks);
  StartOptions options;
  options.splash = false;
  LastExportFile().clear();
  ASSERT_TRUE(shell.Start(options));
  auto* bar = shell.MainWindow()->findChild<QToolBar*>("ProfileToolBar");
  ASSERT_NE(bar, nullptr);
  auto* report = bar->findChild<QAction*>("ToolbarViewReport");
  auto* editor = bar->findChild<QAction*>("ToolbarSearchReplace");
  auto* zip = bar->findChild<QAction*>("ToolbarZipExport");
  ASSERT_TRUE(report && editor && zip);
  for (QAction* a : {report, editor, zip}) EXPECT_TRUE(bar->actions().contains(a));
  EXPECT_EQ(report->statusTip(), "View Report...");
  EXPECT_EQ(editor->statusTip(), "Search and replace text...");
  EXPECT_EQ(zip->statusTip(), "Zip last export file...");
  EXPECT_FALSE(report->isEnabled());
  EXPECT_TRUE(editor->isEnabled());
  EXPECT_FALSE(zip->isEnabled());
  LastExportFile() = dir.File("out.csv");
  EXPECT_TRUE(BecomesEnabled(zip));
  LastExportFile().clear();
}

// The name of the window a click opens, closed again at once; empty when nothing opened.
QString WindowOpenedBy(QAction* button) {
  QString opened;
  QTimer::singleShot(0, [&opened] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      opened = w->objectName();
      w->close();
    }
  });
  button->trigger();
  QApplication::processEvents();
  return opened;
}

// A button opens its window as soon as it is enabled, before the menu holding the same entry
// was ever opened (the menu only refreshes its entries when it drops down).
TEST(OutputToolButtons, OpenTheirWindowWithoutTheMenuOpenedFirst) {
  test::TempDir dir;
  SettingsStore settings(dir.File("s.conf"));
  auto profile = std::make_unique<DataProfile>();
  profile->AddRow();
  profile->SetCell(Col::Name, 1, "Id");
  ErrorLog log;
  ShellHooks hooks;
  hooks.first_run_configuration = [] { return true; };
  hooks.load_settings = [](std::string*) { return true; };
  ScriptedPrompter prompter;
  hooks.prompter = &prompter;
  AppShell shell(*profile, log, &settings, hooks);
  StartOptions options;
  options.splash = false;
  ASSERT_TRUE(shell.Start(options));
  auto* bar = shell.MainWindow()->findChild<QToolBar*>("ProfileToolBar");
  ASSERT_NE(bar, nullptr);
  auto* report = bar->findChild<QAction*>("ToolbarViewReport");
  auto* zip = bar->findChild<QAction*>("ToolbarZipExport");
  ASSERT_TRUE(report && zip);

  auto* build = shell.MainWindow()->findChild<QAction*>("BuildReport");
  ASSERT_NE(build, nullptr);
  build->setChecked(true);
  ASSERT_TRUE(TheReport());
  TheReport()->ReportExport("Delimited", ",", "\"", dir.File("out.csv"), "20");
  TheReport()->ReportProfile(*profile, "customers.qzd");
  ASSERT_TRUE(BecomesEnabled(report));
  EXPECT_EQ(WindowOpenedBy(report), "TRF");

  LastExportFile() = dir.File("out.csv");
  ASSERT_TRUE(BecomesEnabled(zip));
  EXPECT_EQ(WindowOpenedBy(zip), "TZipForm");
  LastExportFile().clear();
  build->setChecked(false);
}

}  // namespace
}  // namespace qz
