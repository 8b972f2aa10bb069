// The desktop program started with --settings FILE keeps every setting of a build in that file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/forms/app_shell.h"
#include "app/forms/desktop_program.h"
#include "app/forms/main_window.h"
#include "buildgrid/forms/build_window.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Returns the first visible top-level widget of type W with this object name; hidden ones are
// skipped, so a window already closed is not matched.
template <class W>
W* FindTopLevel(const char* object_name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* typed = qobject_cast<W*>(w);
        typed && w->objectName() == object_name && w->isVisible())
      return typed;
  return nullptr;
}

// Runs step once a visible top-level window of that name exists (polled from the event loop,
// also from inside the modal loops of the windows under test).
template <class W>
void WhenShown(const char* object_name, std::function<void(W*)> step, int tries = 400) {
  // Each try waits 10 ms, so the default 400 tries allow about four seconds; the timer also fires
  // inside modal loops, which is how steps reach windows opened by exec().
  QTimer::singleShot(10, [=] {
    if (W* w = FindTopLevel<W>(object_name)) {
      step(w);
    } else if (tries > 0) {
      WhenShown<W>(object_name, step, tries - 1);
    } else {
      ADD_FAILURE() << object_name << " never appeared";
      // Closing the active modal window on timeout lets the blocked call in the test return, so
      // the failure is reported instead of hanging.
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
  });
}

std::string ReplaceHistoryText(const std::string& folder) {
  // A missing VKFR.ini gives empty text, so a folder without the file counts as holding no find
  // history.
  const std::string path = folder + "/VKFR.ini";
  return std::filesystem::exists(path) ? test::ReadFile(path) : std::string();
}

TEST(SettingsFile, OnlyTheChosenFileReceivesTheBuildPlaceAndTheFindHistory) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "chosen");
  std::filesystem::create_directories(dir.Path() / "env");
  std::filesystem::create_directories(dir.Path() / "xdg");
  const std::string chosen = dir.File("chosen/picked.conf");
  const std::string env_file = dir.File("env/Quintara.conf");
  // The two files the program would otherwise use: the environment's and the default one.
  setenv("QUINTARA_SETTINGS", env_file.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.File("xdg").c_str(), 1);
  // The default file is where the program would write with XDG_CONFIG_HOME pointed at the temp
  // folder; it must stay absent.
  const std::string default_file = dir.File("xdg/Bellvane/Quintara.conf");

  // ctest points QUINTARA_DATA_DIR at the data copied beside the programs.
  const char* data = std::getenv("QUINTARA_DATA_DIR");
  const std::string profile_path = std::string(data ? data : "bin/data") + "/samples/customers.qzd";
  ASSERT_TRUE(std::filesystem::exists(profile_path));

  ScriptedPrompter prompter;
  DesktopProgram program;
  ASSERT_TRUE(program.Start({"quintara", "--no-splash", "--settings",
                             QString::fromStdString(chosen), QString::fromStdString(profile_path)},
                            &prompter));
  // The store must use the file given with --settings, even though QUINTARA_SETTINGS names
  // another.
  EXPECT_EQ(program.Store().Path(), chosen);
  TVKV2* main = program.Shell().MainWindow();
  program.Shell().OnFirstShown();
  ASSERT_GT(TheProfile().RowCount(), 0) << prompter.LastText();
  // A count of 5 enables MR, so the click below can start a build.
  main->findChild<QSpinBox*>("MakeCount")->setValue(5);

  bool built = false;
  // The step is queued before the click because the click blocks until the build window closes;
  // the step fills the window, opens Replace from cell 1,1, sets a size and closes.
  WhenShown<TBuildingForm>("TBuildingForm", [&](TBuildingForm* window) {
    window->StartFill();
    built = window->Filled();
    // Nested wait for the Replace dialog the trigger below opens; "needle" typed and then rejected
    // is still expected in the find history.
    WhenShown<QDialog>("TReplaceForm", [](QDialog* replace) {
      replace->findChild<QComboBox*>("FindText")->setEditText("needle");
      replace->reject();
    });
    window->SetCurrentCell(1, 1);
    window->Action("Replace")->trigger();
    window->move(31, 42);
    window->resize(640, 480);
    window->close();
  });
  main->findChild<QPushButton*>("MR")->click();  // returns when the build window closed
  EXPECT_TRUE(built);

  // A fresh store over the chosen file reads back what the build window wrote at close: 640 by
  // 480.
  SettingsStore picked(chosen);
  const std::string build_key = "Software\\Bellvane\\Quintara\\Settings\\BuildScreen";
  ASSERT_TRUE(picked.KeyExists(build_key));
  EXPECT_EQ(picked.ReadInteger(build_key, "Width"), 640);
  EXPECT_EQ(picked.ReadInteger(build_key, "Height"), 480);
  EXPECT_NE(ReplaceHistoryText(dir.File("chosen")).find("needle"), std::string::npos);

  // Neither the environment's file nor the default one may be created, and no find history may
  // appear beside them.
  for (const std::string& other : {env_file, default_file}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(ReplaceHistoryText(std::filesystem::path(other).parent_path().string()), "");
  }
  main->close();
}

}  // namespace
}  // namespace qz
