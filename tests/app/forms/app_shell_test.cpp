/*
 * Drives the Qt application shell and its windows through hooks, a ScriptedPrompter and temporary
 * settings files. The AppShell tests cover window creation order and first-show steps, settings
 * and window places carried from one start to the next, a failed first-run configuration, hint
 * filtering, and modal dialogs above stay-on-top tools. Further tests cover the splash screen's
 * skip and waits, help topic lookup and search, and the memory window's rows.
 */
#include "app/forms/app_shell.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "app/database_presence.h"
#include "app/forms/error_log_window.h"
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/forms/memory_window.h"
#include "app/forms/splash_window.h"
#include "app/help_topics.h"
#include "generation/random_source.h"
#include "platform/error_log.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace qz {
namespace {

// ctest points QUINTARA_DATA_DIR at the data copied beside the programs.
std::string HelpFolder() {
  const char* env = std::getenv("QUINTARA_DATA_DIR");
  // Without the variable the help is looked for in bin/data/help, relative to the working folder.
  return std::string(env ? env : "bin/data") + "/help";
}

TEST(AppShell, CreatesTheWindowsInOrderAndRunsTheFirstShowSteps) {
  test::TempDir dir;
  SettingsStore settings(dir.File("s.conf"));
  auto profile = std::make_unique<DataProfile>();
  // The saved profile has one row and is then cleared, so a count of 1 after OnFirstShown proves
  // the file was loaded again.
  profile->SetCell(Col::Name, profile->AddRow(), "CustomerID");
  ASSERT_TRUE(SaveProfileFile(dir.File("My Profile.qzd"), *profile, nullptr));
  profile->Clear();
  ErrorLog log;
  int configured = 0, loaded = 0, places = 0;
  ShellHooks hooks;
  // Each hook counts its calls and reports success.
  hooks.first_run_configuration = [&] { return ++configured > 0; };
  hooks.load_settings = [&](std::string*) { return ++loaded > 0; };
  hooks.format_set_name = [] { return std::string("Western"); };
  hooks.save_window_places = [&] { ++places; };
  ScriptedPrompter prompter;
  hooks.prompter = &prompter;
  AppShell shell(*profile, log, &settings, hooks);
  StartOptions options;
  options.splash = false;
  options.help_folder = HelpFolder();
  // The shell splits nothing: the pieces the shell of the system split are joined again.
  std::string path = dir.File("My Profile.qzd");
  // The path is cut at its first space into two arguments, as a system shell would cut an unquoted
  // path.
  options.profile_args = {path.substr(0, path.find(' ')), path.substr(path.find(' ') + 1)};
  ASSERT_TRUE(shell.Start(options));
  // The first-run configuration happens in Start, but settings are loaded only in OnFirstShown.
  EXPECT_EQ(configured, 1);

  std::vector<QString> names;
  for (QWidget* w : shell.CreatedWindows()) names.push_back(w->objectName());
  EXPECT_EQ(names, (std::vector<QString>{"TVKV2", "TErrorForm", "TTreeForm", "TADOForm", "TProF",
                                         "TStatusForm", "TDTForm"}));
  // Every window but the main one at index 0 must stay hidden after Start.
  for (std::size_t i = 1; i < shell.CreatedWindows().size(); ++i)
    EXPECT_FALSE(shell.CreatedWindows()[i]->isVisible()) << names[i].toStdString();

  shell.OnFirstShown();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(profile->RowCount(), 1);
  EXPECT_EQ(shell.MainWindow()->windowTitle(), "Quintara - My Profile.qzd");
  EXPECT_EQ(shell.MainWindow()->findChild<QLabel*>("StatusPanel0")->text(), "Format: Western");
  // The ADO message and the disabled DB button are expected only on a machine with no ODBC driver.
  if (!DatabaseLayerPresent()) {
    EXPECT_EQ(prompter.LastText(), "ADO not found on this system");
    EXPECT_FALSE(shell.MainWindow()->findChild<QPushButton*>("DBButton")->isEnabled());
  }

  // The Bulk button asks which program first; "Cancel" opens nothing.
  prompter.choices.push_back(3);
  shell.MainWindow()->findChild<QPushButton*>("BulkButton")->click();
  EXPECT_EQ(prompter.shown.back().caption, "Bulk Data Application");
  EXPECT_EQ(prompter.LastText(), "Show the Quintara Interface for...");

  // An entry added to the log before closing is gone after the close.
  log.Add(109, "x");
  shell.MainWindow()->close();
  EXPECT_EQ(places, 1);
  EXPECT_TRUE(log.Lines().empty());
}

// The settings read at start reach the windows at once, and the places taken at close are
// the ones put back at the next start.
TEST(AppShell, SettingsReachTheWindowsAtStartAndPlacesComeBack) {
  test::TempDir dir;
  SettingsStore settings(dir.File("s.conf"));
  ErrorLog log;
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  // These are the process-wide settings; the copy in saved is put back at the end so the other
  // tests see the defaults.
  Settings& s = TheSettings();
  const Settings saved = s;
  s.profiles_folder = dir.File("profiles");
  s.allow_lock = false;
  s.hints = false;
  // The braces give top 40, left 30, height 500 and width 720, as the expected QRect(30, 40, 720,
  // 500) shows.
  s.main_screen = {40, 30, 500, 720};
  s.col_widths[1] = 222;
  s.col_widths[2] = 0;  // the designed width stays
  s.tree = {60, 70, 300, 340};
  ShellHooks hooks;
  hooks.prompter = &prompter;
  int places = 0;
  hooks.save_window_places = [&] { ++places; };
  AppShell shell(*profile, log, &settings, hooks);
  StartOptions options;
  options.splash = false;
  ASSERT_TRUE(shell.Start(options));
  TVKV2* main = shell.MainWindow();
  // The designed width is read before OnFirstShown applies the settings, so it can be compared
  // afterwards.
  const int designed_type_width = main->ProfileGrid()->columnWidth(2);
  shell.OnFirstShown();

  EXPECT_FALSE(main->findChild<QAction*>("LockAction")->isEnabled());
  EXPECT_FALSE(shell.HintsEnabled());
  // Two empty answers cancel the open and save-as dialogs; both must have started in
  // profiles_folder.
  prompter.inputs = {std::nullopt, std::nullopt};
  main->OpenProfile();
  main->findChild<QAction*>("ShowVariViro")->trigger();
  profile->SetCell(Col::Name, profile->AddRow(), "A");
  main->SaveProfileAs();
  EXPECT_EQ(prompter.start_folders,
            (std::vector<std::string>{dir.File("profiles"), dir.File("profiles")}));
  EXPECT_EQ(main->geometry(), QRect(30, 40, 720, 500));
  EXPECT_EQ(main->ProfileGrid()->columnWidth(1), 222);
  EXPECT_EQ(main->ProfileGrid()->columnWidth(2), designed_type_width);
  // Index 2 of the creation order is TTreeForm, whose place comes from s.tree.
  QWidget* variviro = shell.CreatedWindows()[2];
  EXPECT_EQ(variviro->geometry(), QRect(70, 60, 340, 300));

  // Moved by the user; closing takes the places into the settings before they are saved.
  main->setGeometry(11, 12, 800, 450);
  main->ProfileGrid()->setColumnWidth(3, 177);
  variviro->setGeometry(21, 22, 333, 222);
  // An unmodified profile lets the close go ahead without asking to save.
  profile->SetModified(false);
  main->close();
  EXPECT_EQ(places, 1);
  EXPECT_EQ(s.main_screen.left, 11);
  EXPECT_EQ(s.main_screen.top, 12);
  EXPECT_EQ(s.main_screen.width, 800);
  EXPECT_EQ(s.main_screen.height, 450);
  EXPECT_EQ(s.col_widths[3], 177);
  EXPECT_EQ(s.col_widths[1], 222);
  EXPECT_EQ(s.tree.left, 21);
  EXPECT_EQ(s.tree.width, 333);
  EXPECT_EQ(s.data_objects.width, 0);  // never shown: nothing to remember
  s = saved;
}

TEST(AppShell, FailedFirstRunConfigurationEndsTheStart) {
  ErrorLog log;
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  ShellHooks hooks;
  hooks.first_run_configuration = [] { return false; };
  hooks.prompter = &prompter;
  // A null settings store is enough here, because the start ends before anything is read.
  AppShell shell(*profile, log, nullptr, hooks);
  StartOptions options;
  options.splash = false;
  EXPECT_FALSE(shell.Start(options));
  EXPECT_EQ(prompter.LastText(), "Error reading Windows Registry settings");
  EXPECT_FALSE(shell.MainWindow()->isVisible());
}

TEST(AppShell, HintsFollowTheSetting) {
  ErrorLog log;
  auto profile = std::make_unique<DataProfile>();
  AppShell shell(*profile, log, nullptr, {});
  QWidget widget;
  widget.setToolTip("hint");
  QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
  shell.SetHintsEnabled(false);
  QObject& filter = shell;
  // True means the filter swallowed the tooltip, so no hint is shown.
  EXPECT_TRUE(filter.eventFilter(&widget, &tip));  // swallowed
  shell.SetHintsEnabled(true);
  EXPECT_FALSE(filter.eventFilter(&widget, &tip));
}

// The tool windows stay on top of the others; a modal dialog opened from the main window
// (here the Memory window) must still show above them, belonging to the main window.
TEST(AppShell, DialogsFromTheMainWindowShowAboveTheToolWindows) {
  ErrorLog log;
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  ShellHooks hooks;
  hooks.first_run_configuration = [] { return true; };
  hooks.prompter = &prompter;
  // A plain stay-on-top window takes the tree form's place, so the test does not depend on the
  // real form.
  hooks.make_variviro = [](QWidget* parent) {
    auto* tool = new QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint);
    tool->setObjectName("TTreeForm");
    return tool;
  };
  AppShell shell(*profile, log, nullptr, hooks);
  StartOptions options;
  options.splash = false;
  ASSERT_TRUE(shell.Start(options));
  shell.CreatedWindows()[2]->show();
  QWidget* parent = nullptr;
  bool on_top = false, native_on_top = false;
  // The memory dialog's exec blocks trigger, so this zero-delay timer runs inside the dialog's
  // loop. It records the dialog's parent and flags, then rejects it to let trigger return.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    parent = dialog->parentWidget();
    on_top = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // On the native window too, the stay-on-top flag must be set and no transient parent may be
    // attached.
    native_on_top = dialog->windowHandle() &&
                    dialog->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint) &&
                    !dialog->windowHandle()->transientParent();
    dialog->reject();
  });
  shell.MainWindow()->findChild<QAction*>("MemoryAction")->trigger();
  EXPECT_EQ(parent, shell.MainWindow());
  EXPECT_TRUE(on_top);
  EXPECT_TRUE(native_on_top);
}

TEST(Splash, AnyKeyEndsTheAnimationButTheWaitsFollow) {
  RandomSource random;
  // A fixed seed makes the animation the same on every run.
  random.SetSeed(7);
  TSplashForm splash(random);
  EXPECT_EQ(splash.size(), QSize(427, 270));
  splash.Animate(20, 20);  // a short run draws and returns
  EXPECT_FALSE(splash.Skipped());
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  // Any key press, here Space, marks the splash as skipped.
  QApplication::sendEvent(&splash, &key);
  EXPECT_TRUE(splash.Skipped());
  QElapsedTimer timer;
  timer.start();
  splash.Animate();  // the full animation is skipped at once
  EXPECT_LT(timer.elapsed(), 1000);
  timer.restart();
  // The waits total 5 s, and at a scale of 0.02 that is 100 ms; the 90 ms bound leaves room for
  // timer slack.
  splash.ShowNameAndWait(0.02);  // 2 s, 1 s, 2 s scaled down
  EXPECT_GE(timer.elapsed(), 90);
}

TEST(HelpWindow, TopicsByNumberAndKeywordSearch) {
  std::vector<HelpTopic> topics = LoadHelpTopics(HelpFolder());
  for (int n : {1, 2, 3, 5, 9, 11, 29, 50, 999, 3629})
    EXPECT_NE(FindHelpTopic(topics, n), nullptr) << "topic " << n;
  auto found = SearchHelp(topics, "qzd");
  ASSERT_FALSE(found.empty());
  // Topic 60 must be the first result for "qzd".
  EXPECT_EQ(found.front()->number, 60);
  EXPECT_TRUE(SearchHelp(topics, "nosuchwordanywhere").empty());

  THelpForm help(HelpFolder());
  EXPECT_TRUE(help.ShowTopic(11));
  EXPECT_EQ(help.CurrentTopic(), 11);
  EXPECT_TRUE(help.windowTitle().contains("How to Use Quintara"));
  EXPECT_TRUE(help.findChild<QTextBrowser*>("HelpPage")->toPlainText().contains("Make"));
  // An unknown topic number returns false.
  EXPECT_FALSE(help.ShowTopic(12345));
  help.findChild<QLineEdit*>("HelpSearchEdit")->setText("duplicate row");
  help.findChild<QPushButton*>("HelpFindButton")->click();
  EXPECT_GT(help.findChild<QListWidget*>("HelpResults")->count(), 0);
}

TEST(MemoryWindow, ShowsTheNineRows) {
  FixedSystemFacts facts;
  facts.memory.total_physical = 4096ull * 1024;
  // Used physical memory is 4096 − 1024 = 3,072 KB, and the paging file is (2000 − 500) / 2000 =
  // 75% loaded.
  facts.memory.available_physical = 1024ull * 1024;
  facts.memory.total_page_file = 2000ull * 1024;
  facts.memory.available_page_file = 500ull * 1024;
  TMemoryForm form(nullptr, &facts, ',');
  EXPECT_EQ(form.windowTitle(), "System Memory Available");
  EXPECT_EQ(form.findChild<QLabel*>("MemoryValue1")->text(), "4,096 KB");
  EXPECT_EQ(form.findChild<QLabel*>("MemoryValue2")->text(), "3,072 KB");
  EXPECT_EQ(form.findChild<QLabel*>("MemoryValue6")->text(), "75%");
  // Only the presence of the ninth row's value label is checked.
  EXPECT_NE(form.findChild<QLabel*>("MemoryValue9"), nullptr);
}

}  // namespace
}  // namespace qz
