// The bulk copy settings dialog: pages and captions by mode, the enable rules, the masked
// command, running the chosen program, saving without the password, and its two helpers.
#include "bulkcopy/forms/server_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "bulkcopy/forms/bcp_format_form.h"
#include "bulkcopy/forms/separator_form.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Find;

void SetText(QWidget& form, const char* name, const std::string& text) {
  // Finds the line edit by its object name.
  Find<QLineEdit>(form, name)->setText(QString::fromStdString(text));
}

// Fills the bcp page of a stand-alone dialog so every rule passes, direction In, version 7.0.
void FillBcp(TServerForm& form, const std::string& program) {
  SetText(form, "BcpPath", program);
  SetText(form, "Server", "db1");
  SetText(form, "Database", "shop");
  SetText(form, "Owner", "dbo");
  SetText(form, "Table", "orders");
  SetText(form, "Login", "sa");
  SetText(form, "Password", "Top secret");
  SetText(form, "DataFile", "/tmp/o.txt");
  SetText(form, "FormatFile", "/tmp/o.fmt");
  SetText(form, "ErrorFile", "/tmp/o.err");
  SetText(form, "InputFile", "/tmp/o.inp");
  SetText(form, "OutputFile", "/tmp/o.out");
  Find<QSpinBox>(form, "LastRow")->setValue(10);
  Find<QSpinBox>(form, "FirstRow")->setValue(1);
  Find<QComboBox>(form, "Direction")->setCurrentIndex(0);
  Find<QTabWidget>(form, "Versions")->setCurrentIndex(1);
  // With Trust, HasNull and TablLock off, the 7.0 tail is just -a512 -C1252, as the expected
  // command in the next test shows.
  Find<QCheckBox>(form, "Trust")->setChecked(false);
  Find<QCheckBox>(form, "HasNull")->setChecked(false);
  Find<QCheckBox>(form, "TablLock")->setChecked(false);
}

TEST(ServerForm, CaptionsAndStatusByModeAndPage) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  // The first argument picks the page the dialog opens on and its title; the second sets the mode
  // shown in the status label.
  TServerForm a(ServerFormPage::Bcp, ServerFormMode::Interactive, {}, {}, prompter, store);
  EXPECT_EQ(a.windowTitle(), "MSSQL BCP Properties");
  EXPECT_EQ(Find<QLabel>(a, "StatusText")->text(), "Mode: Interactive");
  EXPECT_FALSE(Find<QPushButton>(a, "OpenButton")->isEnabled());  // no stored key yet
  TServerForm b(ServerFormPage::SqlLoader, ServerFormMode::StandAlone, {}, {}, prompter, store);
  EXPECT_EQ(b.windowTitle(), "Beta SQL * Loader Properties");
  EXPECT_EQ(Find<QLabel>(b, "StatusText")->text(), "Mode: Stand Alone");
  // The SQL*Loader page is tab 1 of Pages.
  EXPECT_EQ(Find<QTabWidget>(b, "Pages")->currentIndex(), 1);
  // Both password fields echo as masked.
  EXPECT_EQ(Find<QLineEdit>(b, "Password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Find<QLineEdit>(b, "OraclePassword")->echoMode(), QLineEdit::Password);
}

TEST(ServerForm, CommandShowsAndCopiesOnlyTheMaskedForm) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  // The command button stays disabled until every bcp rule passes.
  EXPECT_FALSE(Find<QPushButton>(form, "CommandButton")->isEnabled());
  FillBcp(form, "/opt/my tools/bcp");
  ASSERT_TRUE(Find<QPushButton>(form, "CommandButton")->isEnabled());
  Find<QPushButton>(form, "CommandButton")->click();
  const std::string expected =
      "'/opt/my tools/bcp' shop.dbo.orders in /tmp/o.txt -m10 -f/tmp/o.fmt -e/tmp/o.err -F1 "
      "-L10 -b10 -n -t, '-r\\n' -i/tmp/o.inp -o/tmp/o.out -Usa -P**** -Sdb1 -a512 -C1252";
  // The prompter shows a heading, a blank line and the masked command. The clipboard gets the same
  // masked command without the heading.
  EXPECT_EQ(prompter.LastText(), "BCP command line parameters.\r\n\r\n" + expected);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
}

TEST(ServerForm, ExecuteRunsTheChosenProgramAfterTheBetaQuestion) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  FillBcp(form, "/bin/echo");
  std::vector<std::string> started;
  // run_command is replaced, so no program starts. It records the arguments, checks that the
  // working folder is the program's own folder /bin, and returns the text to show.
  form.run_command = [&](const CommandLine& c, const std::string& folder) {
    started = c.args;
    EXPECT_EQ(folder, "/bin");
    return std::string("copied");
  };
  ASSERT_TRUE(Find<QPushButton>(form, "ExecuteButton")->isEnabled());
  // The first click is answered No to the beta question, so nothing starts. The second click, with
  // no No queued, does start the program.
  prompter.answers.push_back(Answer::No);
  Find<QPushButton>(form, "ExecuteButton")->click();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(prompter.LastText(), kBcpBetaQuestion);
  Find<QPushButton>(form, "ExecuteButton")->click();
  ASSERT_FALSE(started.empty());
  // Index 15 is -P: object, direction and data file fill 0 to 2, then m f e F L b n t r i o U take
  // 3 to 14.
  EXPECT_EQ(started[15], "-PTop secret");  // the child gets the password itself
  // The text returned by the runner is what the dialog shows.
  EXPECT_EQ(prompter.LastText(), "copied");
}

TEST(ServerForm, RunningARealProgramShowsItsOutput) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  FillBcp(form, "/bin/echo");
  // run_command is left alone here, so /bin/echo really runs. Its output begins with the arguments
  // it was given, and the report adds the exit code.
  Find<QPushButton>(form, "ExecuteButton")->click();
  // An rfind from position 0 that returns 0 means the text starts with this prefix.
  EXPECT_EQ(prompter.LastText().rfind("shop.dbo.orders in /tmp/o.txt", 0), 0u)
      << prompter.LastText();
  EXPECT_NE(prompter.LastText().find("Exit code 0"), std::string::npos);
}

TEST(ServerForm, CancelEndsAProgramThatNeverEnds) {
  test::TempDir dir;
  const auto program = dir.File("bcp");
  // The script prints, then exec replaces the shell with a 60-second sleep, so only a stop ends it
  // early.
  test::WriteFile(program, "#!/bin/sh\necho started\nexec sleep 60\n");
  // owner_all gives the owner execute permission, so the file can be started.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  FillBcp(form, program);
  auto* cancel = Find<QPushButton>(form, "CancelButton");
  auto* output = Find<QPlainTextEdit>(form, "OutputText");
  // Pressed once the program's first words are in the window: the window stays live.
  QTimer poll;
  // Every 20 ms the timer checks the output window and clicks Cancel once "started" appears.
  // Execute's click returns only after the run ends, so the timer has to fire while the program is
  // still running.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (output->toPlainText().contains("started")) cancel->click();
  });
  poll.start(20);
  int rejected = 0;
  QObject::connect(&form, &QDialog::rejected, [&] { ++rejected; });
  Find<QPushButton>(form, "ExecuteButton")->click();
  poll.stop();
  EXPECT_NE(prompter.LastText().find("started"), std::string::npos);
  // The final report holds the output gathered so far and a notice that the run was stopped.
  EXPECT_NE(prompter.LastText().find("was stopped"), std::string::npos) << prompter.LastText();
  EXPECT_EQ(rejected, 0);  // Cancel during a run stops the program, not the dialog
}

TEST(ServerForm, QueryoutAndFormatAreRefused) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  auto* direction = Find<QComboBox>(form, "Direction");
  // setCurrentIndex does not emit activated, since Qt sends that signal only for user choices, so
  // it is emitted by hand.
  direction->setCurrentIndex(2);
  Q_EMIT direction->activated(2);
  EXPECT_EQ(prompter.LastText(), "QueryOut & Format are not supported in this release.");
  // The refusal clears the choice to -1 and leaves the stored direction NotAssigned.
  EXPECT_EQ(direction->currentIndex(), -1);
  EXPECT_EQ(form.Bcp().direction, BcpDirection::NotAssigned);
}

TEST(ServerForm, InteractiveInIsControlledByQuintara) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::Interactive, {}, {}, prompter, store);
  auto* direction = Find<QComboBox>(form, "Direction");
  direction->setCurrentIndex(0);
  Q_EMIT direction->activated(0);
  // In interactive mode the In direction shows kControlledText in the data file field, disables
  // the format file and sets the first row to 0. The stored data_file stays empty.
  EXPECT_EQ(Find<QLineEdit>(form, "DataFile")->text(), kControlledText);
  EXPECT_FALSE(Find<QLineEdit>(form, "FormatFile")->isEnabled());
  EXPECT_EQ(Find<QSpinBox>(form, "FirstRow")->value(), 0);
  EXPECT_TRUE(form.Bcp().data_file.empty());
  direction->setCurrentIndex(1);
  Q_EMIT direction->activated(1);
  // Choosing Out empties the format file field and leaves it disabled.
  EXPECT_TRUE(Find<QLineEdit>(form, "FormatFile")->text().isEmpty());
  EXPECT_FALSE(Find<QLineEdit>(form, "FormatFile")->isEnabled());
}

TEST(ServerForm, DataFileButtonCountsItsLines) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  test::WriteFile(dir.File("rows.txt"), "a\nb\nc\n");
  test::WriteFile(dir.File("empty.txt"), "");
  ScriptedPrompter prompter;
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  prompter.inputs.push_back(dir.File("rows.txt"));
  // The data file path comes from the prompter's queued input. Three newline-ended lines in
  // "a\nb\nc\n" give FirstRow 1 and LastRow 3.
  Find<QPushButton>(form, "DataFileButton")->click();
  EXPECT_EQ(Find<QSpinBox>(form, "FirstRow")->value(), 1);
  EXPECT_EQ(Find<QSpinBox>(form, "LastRow")->value(), 3);
  prompter.inputs.push_back(dir.File("empty.txt"));
  Find<QPushButton>(form, "DataFileButton")->click();
  // A file with no lines gives an error instead of a row range.
  EXPECT_EQ(prompter.LastText(), "Error getting data rows from " + dir.File("empty.txt"));

  prompter.inputs.push_back(dir.File("x.fmt"));
  Find<QPushButton>(form, "FormatFileButton")->click();
  // The format file button accepts a path that does not exist and only warns that it is
  // unverified.
  EXPECT_EQ(prompter.LastText(), "Using " + dir.File("x.fmt") + " as an unverified format file.");
}

TEST(ServerForm, SaveKeepsNoPasswordAndOpenReadsBack) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  ScriptedPrompter prompter;
  {
    TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
    FillBcp(form, "/usr/bin/freebcp");
    // The first save stores the bcp page. Switching to tab 1 and saving again stores the
    // SQL*Loader page to the same file.
    Find<QPushButton>(form, "SaveButton")->click();
    Find<QTabWidget>(form, "Pages")->setCurrentIndex(1);
    SetText(form, "UserID", "scott");
    SetText(form, "OraclePassword", "tiger");
    Find<QPushButton>(form, "SaveButton")->click();
  }
  const auto file = test::ReadFile(dir.File("q.conf"));
  EXPECT_EQ(file.find("Top secret"), std::string::npos);
  EXPECT_EQ(file.find("tiger"), std::string::npos);
  TServerForm form(ServerFormPage::Bcp, ServerFormMode::StandAlone, {}, {}, prompter, store);
  // Open is enabled now that the store holds saved settings.
  ASSERT_TRUE(Find<QPushButton>(form, "OpenButton")->isEnabled());
  Find<QPushButton>(form, "OpenButton")->click();
  EXPECT_EQ(Find<QLineEdit>(form, "BcpPath")->text(), "/usr/bin/freebcp");
  // v7 comes back because FillBcp chose the Versions tab at index 1.
  EXPECT_EQ(form.Bcp().active, "v7");
  // Open leaves the password field empty, since none was saved.
  EXPECT_TRUE(Find<QLineEdit>(form, "Password")->text().isEmpty());
}

TEST(SeparatorForm, ChoicesGiveTheirValues) {
  // Tab and NullTerminator give the short forms t and 0, which the bcp command turns into \t and
  // \0. Backslash gives two backslashes, and Other gives the typed text.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"Backslash", "\\\\"}, {"Comma", ","}, {"NullTerminator", "0"},
      {"Semicolon", ";"},    {"Tab", "t"},   {"Other", "|~"}};
  for (const auto& [name, value] : cases) {
    TSeparatorForm form;
    EXPECT_EQ(form.windowTitle(), "Set Field Separator");
    Find<QRadioButton>(form, name)->setChecked(true);
    // OtherText is filled in every case, so only the Other choice may return it.
    Find<QLineEdit>(form, "OtherText")->setText("|~");
    EXPECT_EQ(form.Value(), value) << name;
  }
}

TEST(SeparatorForm, OtherTakesOkOnlyWithATypedSeparator) {
  TSeparatorForm form;
  auto* ok = Find<QPushButton>(form, "OkButton");
  // Ok starts enabled with the default choice. Other disables it until its text is not empty.
  EXPECT_TRUE(ok->isEnabled());
  Find<QRadioButton>(form, "Other")->setChecked(true);
  EXPECT_FALSE(ok->isEnabled());
  Find<QLineEdit>(form, "OtherText")->setText("|");
  EXPECT_TRUE(ok->isEnabled());
  Find<QLineEdit>(form, "OtherText")->clear();
  EXPECT_FALSE(ok->isEnabled());
  Find<QRadioButton>(form, "Comma")->setChecked(true);
  EXPECT_TRUE(ok->isEnabled());
}

TEST(FormatViewer, ShowsTheSevenCells) {
  FormatFileView view =
      ParseFormatFile(FormatFileText("7.0", {{"Id", 4}, {"Name", 20}}, ",", "\\n"));
  TBCPFormat form(view);
  EXPECT_EQ(form.windowTitle(), "BCP Format File Structure");
  EXPECT_EQ(Find<QLabel>(form, "VersionText")->text(), "7.0");
  EXPECT_EQ(Find<QLabel>(form, "ColumnsText")->text(), "2");
  auto* grid = Find<QTableWidget>(form, "FormatGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Terminator");
  // Row 1, column 4 is the second record's terminator, shown without its quotes.
  EXPECT_EQ(grid->item(1, 4)->text(), "\\n");
  EXPECT_EQ(grid->item(1, 6)->text(), "Name");

  test::TempDir dir;
  ScriptedPrompter prompter;
  // With a null parent and a missing file, the viewer returns false and shows the open error
  // through the prompter.
  EXPECT_FALSE(ViewFormatFile(nullptr, prompter, dir.File("none.fmt")));
  EXPECT_EQ(prompter.LastText(), "An error ocurred when opening file " + dir.File("none.fmt"));
}

}  // namespace
}  // namespace qz
