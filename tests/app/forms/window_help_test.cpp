/*
 * Checks that each window listed in WindowHelpTopics maps to a real help page and that searches
 * for typical words rank the expected page first. It also checks that F1, or a dialog's Help
 * button, opens the topic of the window it comes from. The ShellHelp fixture starts a shell per
 * test with the help folder from QUINTARA_DATA_DIR. ShownHelp then finds whichever help window is
 * visible, the shell's or one owned by a modal dialog.
 */
#include "app/forms/window_help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/forms/app_shell.h"
#include "app/forms/help_window.h"
#include "app/forms/main_window.h"
#include "app/help_topics.h"
#include "database/data_object_tree.h"
#include "database/forms/fields_form.h"
#include "platform/error_log.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/data_profile.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// ctest points QUINTARA_DATA_DIR at the data copied beside the programs.
std::string HelpFolder() {
  const char* env = std::getenv("QUINTARA_DATA_DIR");
  return std::string(env ? env : "bin/data") + "/help";
}

TEST(WindowHelp, EveryWindowsTopicIsAPageAndTheWindowsAreFoundBySearch) {
  const std::vector<HelpTopic> topics = LoadHelpTopics(HelpFolder());
  for (const auto& [name, topic] : WindowHelpTopics()) {
    const HelpTopic* t = FindHelpTopic(topics, topic);
    ASSERT_NE(t, nullptr) << name;
    // Requiring more than 200 characters rules out a page that exists but is nearly empty.
    EXPECT_GT(t->text.size(), 200u) << name;
  }
  // A tester's words find the window's page first.
  struct Case {
    const char* words;
    int topic;
  };
  // Each case requires the first search hit to carry exactly this topic number, not merely a hit
  // somewhere in the list.
  const Case cases[] = {{"active passive", 100}, {"stage 2 pump", 101}, {"bcp", 110},
                        {"crypto", 160},         {"scanfiles", 170},    {"foreign key", 150},
                        {"data view", 103},      {"zip", 133}};
  for (const Case& c : cases) {
    auto found = SearchHelp(topics, c.words);
    ASSERT_FALSE(found.empty()) << c.words;
    EXPECT_EQ(found.front()->number, c.topic) << c.words;
  }
}

class ShellHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<DataProfile>();
    settings_ = std::make_unique<SettingsStore>(dir_.File("s.conf"));
    ShellHooks hooks;
    hooks.prompter = &prompter_;
    shell_ = std::make_unique<AppShell>(*profile_, log_, settings_.get(), hooks);
    StartOptions options;
    options.splash = false;
    options.help_folder = HelpFolder();
    ASSERT_TRUE(shell_->Start(options));
  }
  // The help window that shows now, if any (the shell's, or one opened over a modal dialog).
  static THelpForm* ShownHelp() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* h = qobject_cast<THelpForm*>(w); h && h->isVisible()) return h;
    return nullptr;
  }

  // Declaration order matters: dir_ exists before settings_ uses its path, and shell_, declared
  // last, is destroyed before the profile, settings, log and prompter it was given.
  test::TempDir dir_;
  std::unique_ptr<DataProfile> profile_;
  std::unique_ptr<SettingsStore> settings_;
  ErrorLog log_;
  ScriptedPrompter prompter_;
  std::unique_ptr<AppShell> shell_;
};

TEST_F(ShellHelp, F1InEveryWindowOpensItsTopic) {
  // The shell's own tool windows, then a window of every other name the program gives.
  for (QWidget* w : shell_->CreatedWindows()) {
    if (w == shell_->MainWindow()) continue;  // there F1 is "Contents"
    // Every created window other than the main one must have a nonzero topic for its object name.
    const int topic = WindowHelpTopic(FromQt(w->objectName()));
    ASSERT_NE(topic, 0) << FromQt(w->objectName());
    w->show();
    QApplication::setActiveWindow(w);
    // The window is shown and made active so the F1 key click reaches it.
    QTest::keyClick(w, Qt::Key_F1);
    ASSERT_NE(ShownHelp(), nullptr) << FromQt(w->objectName());
    EXPECT_EQ(ShownHelp()->CurrentTopic(), topic) << FromQt(w->objectName());
    // Hiding both the help and the window leaves the next iteration's ShownHelp to find only its
    // own page.
    ShownHelp()->hide();
    w->hide();
  }
  for (const auto& [name, topic] : WindowHelpTopics()) {
    if (name == "TVKV2" || name == "THelpForm") continue;
    // A plain dialog given each registered name shows the lookup goes by object name, not by the
    // window's class.
    QDialog window(shell_->MainWindow());
    window.setObjectName(ToQt(std::string(name)));
    auto* edit = new QLineEdit(&window);
    window.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);  // from the focused box outwards
    ASSERT_NE(ShownHelp(), nullptr) << name;
    EXPECT_EQ(ShownHelp()->CurrentTopic(), topic) << name;
    ShownHelp()->hide();
  }
}

TEST_F(ShellHelp, HelpButtonOfAModalDialogOpensAPageThatTakesInput) {
  DataObjectTree tree;
  tree.tables.push_back({"orders", {}});
  TFieldsForm dialog(tree, "orders", prompter_, shell_->MainWindow());
  int topic = 0;
  bool shown = false;
  // The click runs from a zero timer inside exec(), while the dialog is modal; reject() then ends
  // exec() so the checks below can run.
  QTimer::singleShot(0, &dialog, [&] {
    test::Find<QPushButton>(&dialog, "HelpButton")->click();
    // The page belongs to the modal dialog, so the dialog does not block it.
    if (auto* help = dialog.findChild<THelpForm*>()) {
      shown = help->isVisible();
      topic = help->CurrentTopic();
    }
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(shown);
  EXPECT_EQ(topic, WindowHelpTopic("TFieldsForm"));
}

TEST_F(ShellHelp, TheDataPumpPageHasItsOwnTopicInsideDataObjects) {
  QDialog window(shell_->MainWindow());
  window.setObjectName("TADOForm");
  auto* page = new QWidget(&window);
  page->setObjectName("DataPumpPage");
  auto* box = new QLineEdit(page);
  window.show();
  box->setFocus();
  // F1 from a box inside the page named DataPumpPage must give that page's topic rather than the
  // one for TADOForm.
  QTest::keyClick(box, Qt::Key_F1);
  ASSERT_NE(ShownHelp(), nullptr);
  EXPECT_EQ(ShownHelp()->CurrentTopic(), 101);
}

}  // namespace
}  // namespace qz
