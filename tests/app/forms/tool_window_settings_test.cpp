// The desktop program's tool windows are made before the settings are read; they take what
// the settings say once they are. (A program of its own: the settings store of a process is
// chosen once.)
#include <gtest/gtest.h>

#include <QComboBox>
#include <cstdlib>
#include <filesystem>

#include "app/forms/app_shell.h"
#include "app/forms/desktop_program.h"
#include "app/forms/main_window.h"
#include "database/connection_string.h"
#include "database/db_connection.h"
#include "database/forms/ado_form.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The DataObjects window is made before the settings are read: once they are, it keeps its
// event log in the file they name and offers their folders.
TEST(SettingsFile, TheDataObjectsWindowTakesTheLogFileAndFoldersOfTheLoadedSettings) {
  test::TempDir dir;
  for (const char* sub : {"xdg", "automation", "exports"})
    std::filesystem::create_directories(dir.Path() / sub);
  setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
  const std::string settings = dir.File("picked.conf");
  const std::string log = dir.File("VKLog.log");
  {
    SettingsStore store(settings);
    store.WriteBool(SettingsKey("Automation"), "Logging", true);
    store.WriteText(SettingsKey("Automation"), "LogFile", log);
    store.WriteBool(SettingsKey("Automation"), "Default", false);
    store.WriteText(SettingsKey("Automation"), "Folder", dir.File("automation"));
    store.WriteBool(SettingsKey("TextExport"), "Default", false);
    store.WriteText(SettingsKey("TextExport"), "Folder", dir.File("exports"));
  }
  {
    DbConnection db;
    db.Open(test::SqliteDatabaseAt(dir.File("t.db")));
    db.Execute("CREATE TABLE people (id INTEGER)");
  }
  ScriptedPrompter prompter;
  DesktopProgram program;
  ASSERT_TRUE(program.Start(
      {"quintara", "--no-splash", "--settings", QString::fromStdString(settings)}, &prompter));
  program.Shell().OnFirstShown();
  TVKV2* main = program.Shell().MainWindow();
  auto* ado = main->findChild<TADOForm*>();
  ASSERT_NE(ado, nullptr);

  ado->OpenStructure();  // the file chooser starts in the automation folder
  ado->findChild<QComboBox*>("ConnectionBox")
      ->setEditText(QString::fromStdString(SqliteConnectionString(dir.File("t.db"))));
  ASSERT_TRUE(ado->Connect()) << prompter.LastText();
  ado->ExportStructure();  // the report starts in the text export folder
  ado->CloseConnection();
  EXPECT_TRUE(std::filesystem::exists(log));
  EXPECT_NE(test::ReadFile(log).find("DisconnectDataSet"), std::string::npos);
  ASSERT_GE(prompter.start_folders.size(), 2u);
  EXPECT_EQ(prompter.start_folders[0], dir.File("automation"));
  EXPECT_EQ(prompter.start_folders[1], dir.File("exports"));
  main->close();
}

}  // namespace
}  // namespace qz
