// The automation window and the Data Pump page through their controls on an SQLite file:
// objects added by their indexes, the status line, binding, Stage 2, pumping with the
// counters and the status grid, refused keys, the record count check and removing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/completion_sound.h"
#include "database/connection_string.h"
#include "database/forms/ado_form.h"
#include "database/forms/status_form.h"
#include "database/pump_fixture.h"
#include "database/shop_schema.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "settings/settings.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Fixture with an SQLite file holding two tables, only one of them uniquely indexed, so that
// adding every table for automation keeps `people` and refuses `loose`.
class AutomationForms : public ::testing::Test {
 protected:
  // The steps run in a fixed order. The tables exist before the form connects. The status window
  // is built over the ADO form's object list and mode. It is attached before `show`. Both tables
  // are read into the session, so `AddAllTablesForAutomation` in each test sees them.
  void SetUp() override {
    DbConnection db;
    db.Open(test::SqliteDatabaseAt(dir_.File("t.db")));
    db.Execute(
        "CREATE TABLE people (id BIGINT, quantity INTEGER, ratio DECIMAL(10,2), born DATE, "
        "first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active BOOLEAN, "
        "balance DECIMAL(12,2), code VARCHAR(10))");
    // The unique index on id is what lets `people` be added. It also makes a second pump of the
    // same row clash with the rows already written.
    db.Execute("CREATE UNIQUE INDEX ix_people ON people (id)");
    db.Execute("CREATE TABLE loose (a INTEGER, b VARCHAR(5))");  // no index: not added
    db.Close();
    AdoFormHooks hooks;
    hooks.profile = profile_.get();
    // Starting a new layout empties the one shared `DataProfile`, which both windows reach through
    // the same pointer.
    hooks.new_layout = [this] { profile_->Clear(); };
    ado_ = std::make_unique<TADOForm>(prompter_, dir_.File("Quintara.INI"), hooks);
    StatusFormHooks st;
    st.profile = profile_.get();
    st.export_folder = dir_.Path().string();
    status_ = std::make_unique<TStatusForm>(prompter_, ado_->Objects(), ado_->Mode(), st);
    ado_->SetAutomationWindow(status_.get());
    ado_->show();
    // `Connect` is called only after the connection box holds the SQLite connection string, so the
    // text is set first.
    test::Find<QComboBox>(ado_.get(), "ConnectionBox")
        ->setEditText(ToQt(SqliteConnectionString(dir_.File("t.db"))));
    ASSERT_TRUE(ado_->Connect());
    ASSERT_TRUE(ado_->Session().ReadTable("people"));
    ASSERT_TRUE(ado_->Session().ReadTable("loose"));
  }
  // Reads the text of the named label in the automation (status) window, such as "ModePanel" or
  // "StatusPanel".
  QString Panel(const char* name) { return test::Find<QLabel>(status_.get(), name)->text(); }

  test::TempDir dir_;
  // Declared before the two forms and the prompter before them too. Members are destroyed in
  // reverse order, so both forms go before the profile and prompter they point to.
  std::unique_ptr<DataProfile> profile_ = std::make_unique<DataProfile>();
  ScriptedPrompter prompter_;
  std::unique_ptr<TADOForm> ado_;
  std::unique_ptr<TStatusForm> status_;
};

TEST_F(AutomationForms, AddStageAndPumpThroughTheWindows) {
  ado_->AddAllTablesForAutomation();
  EXPECT_EQ(prompter_.shown.front().text, "Create data for all tables?");
  QTableWidget* grid = status_->Grid();
  // One row only: `loose` was refused and logged in the session's error lines, as checked below.
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), "people");
  EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked);  // Pending
  EXPECT_EQ(grid->item(0, 4)->text(), "Undefined");
  EXPECT_EQ(grid->item(0, 5)->text(), "W");
  EXPECT_EQ(ado_->Session().ErrorLines(), std::vector<std::string>{"Reason:2 loose"});
  EXPECT_EQ(Panel("ModePanel"), "Mode: Confirm");
  EXPECT_EQ(Panel("StatusPanel"), "Status: Automation Profile Required");
  EXPECT_FALSE(test::Find<QPushButton>(status_.get(), "Stage2Button")->isEnabled());

  // Profile from a file, a count, Stage 2.
  prompter_.choices.push_back(1);
  prompter_.inputs.push_back(test::SamplesDir() + "/customers.qzd");
  // The queued choice 1 and the file path answer the prompts that `ProfileButton` raises for row
  // 0.
  status_->ProfileButton(0);
  // With a profile and a count of 50, every object is complete, which enables Stage 2.
  status_->SetRecords(0, 50);
  EXPECT_EQ(Panel("StatusPanel"), "Status: All Automation Objects are Complete");
  auto* stage2 = test::Find<QPushButton>(status_.get(), "Stage2Button");
  ASSERT_TRUE(stage2->isEnabled());
  // Cleared so that `LastText` below reports what Stage 2 showed.
  prompter_.shown.clear();
  stage2->click();
  EXPECT_EQ(prompter_.LastText(), "Commence Data Pumping");
  // Stage 2 turns the marker from W to R and replaces "Undefined" with the source file written
  // into the temp folder.
  EXPECT_EQ(grid->item(0, 5)->text(), "R");
  EXPECT_EQ(grid->item(0, 4)->text(), ToQt(dir_.File("people.qzs")));
  EXPECT_FALSE(stage2->isEnabled());
  // The pumping set-up: the Data Pump page shown only now.
  auto* pages = test::Find<QTabWidget>(ado_.get(), "Pages");
  // Tab 2 is the Data Pump page. It stays hidden until `ShowPumpPage(true)` shows and selects it.
  EXPECT_FALSE(pages->isTabVisible(2));
  ado_->ShowPumpPage(true);
  EXPECT_EQ(pages->currentIndex(), 2);

  test::Find<QPushButton>(ado_.get(), "PumpButton")->click();
  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "TotalRecordsCounter")->text(), "50");
  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "ErrorsCounter")->text(), "0");
  auto* status_grid = test::Find<QTableWidget>(ado_.get(), "PumpStatusGrid");
  EXPECT_EQ(status_grid->item(0, 1)->text(), "people");
  EXPECT_EQ(status_grid->item(0, 2)->text(), "Pump...,OK");
  EXPECT_EQ(status_grid->item(0, 3)->text(), "50");
  // The `COUNT(*)` cell is an optional value, dereferenced here. It shows all 50 rows reached the
  // table.
  EXPECT_EQ(*ado_->Session().Connection().Query("SELECT COUNT(*) FROM people").rows[0][0], "50");

  // Re-Enable Stage 2 gives the button back.
  test::Find<QCheckBox>(status_.get(), "ReEnableStage2")->click();
  EXPECT_TRUE(stage2->isEnabled());
}

TEST_F(AutomationForms, RefusedKeysCountsAndRemoving) {
  ado_->AddAllTablesForAutomation();
  QTableWidget* grid = status_->Grid();
  // Taken as a baseline, because adding the tables may already have beeped.
  const int beeps = prompter_.beeps;
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(grid, &letter);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(grid, &down);
  // The letter and the Down key together add exactly one beep.
  EXPECT_EQ(prompter_.beeps, beeps + 1);

  // A negative count is refused with a message. The object's `recs` keeps "0".
  status_->SetRecords(0, -1);
  EXPECT_EQ(prompter_.LastText(), "#Rows for people must be greater than -1");
  EXPECT_EQ(ado_->Objects()[0].recs, "0");

  // The first removal is answered No and keeps the row. The second has no queued answer and
  // removes it.
  prompter_.answers.push_back(Answer::No);
  status_->RemoveObject(0);
  EXPECT_EQ(prompter_.LastText(), "Remove the people object, are you sure?");
  EXPECT_EQ(grid->rowCount(), 1);
  status_->RemoveObject(0);
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_TRUE(ado_->Objects().empty());
}

TEST_F(AutomationForms, ContainerSavedWithoutPasswordAndOpenedAgain) {
  ado_->AddAllTablesForAutomation();
  prompter_.inputs.push_back(dir_.File("set.qza"));
  ado_->SaveAutomation();
  // Loaded back with a null second argument, matching the container saved without a password.
  auto saved = LoadContainerFile(dir_.File("set.qza"), nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->objects.size(), 1u);
  EXPECT_EQ(saved->connection_string, SqliteConnectionString(dir_.File("t.db")));
  // Opening: close the connection, connect again, the objects and their tables back.
  prompter_.answers.push_back(Answer::Yes);
  // Yes answers the question shown before opening. The path names the container just saved.
  prompter_.inputs.push_back(dir_.File("set.qza"));
  ado_->OpenAutomation();
  EXPECT_TRUE(ado_->Session().IsConnected());
  ASSERT_EQ(status_->Grid()->rowCount(), 1);
  EXPECT_EQ(status_->Grid()->item(0, 0)->text(), "people");
  EXPECT_TRUE(status_->Grid()->isEnabled());
}

// Whenever a pump run ends, finished or stopped by a failing row, the sound chosen in the
// options is handed to the system's player; with no sound chosen nothing starts.
TEST_F(AutomationForms, AnEndedPumpRunPlaysTheChosenSound) {
  ado_->AddAllTablesForAutomation();
  // A reference into the form's object list, so the fields set below are the ones the pump reads.
  AutoObject& o = ado_->Objects().at(0);
  o.profile = dir_.File("people.qzo");
  test::WriteFile(o.profile, "");
  o.source = dir_.File("people.qzs");
  test::WriteSource(o.source,
                    {"LongInteger", "Integers", "Number", "Dates", "Mixed", "Mixed", "Mixed",
                     "Logical", "Number", "Mixed"},
                    {{"1", "2", "3.5", "01/02/2003", "Ann", "Lee", "Acme", "Y", "9.99", "A1"}});
  // Marking the object ready lets the Pump button run it without Stage 2.
  o.id = kIdReady;
  const std::string wav = dir_.File("done.wav");
  test::WriteFile(wav, "RIFF");
  std::vector<std::vector<std::string>> started;
  CompletionSound& sound = TheCompletionSound();
  // Only "paplay" resolves to a path, so every play must go through it.
  sound.SetFinder([](const std::string& p) { return p == "paplay" ? "/usr/bin/paplay" : ""; });
  // Records each call instead of starting a process, and reports success.
  sound.SetStarter([&](const std::string& p, const std::vector<std::string>& args) {
    std::vector<std::string> call{p};
    call.insert(call.end(), args.begin(), args.end());
    started.push_back(call);
    return true;
  });
  // The global setting is kept and restored at the end, so other tests see it unchanged.
  const std::string before = TheSettings().sound_file;
  auto* pump = test::Find<QPushButton>(ado_.get(), "PumpButton");
  auto* status_grid = test::Find<QTableWidget>(ado_.get(), "PumpStatusGrid");
  struct Case {
    std::string sound_file;
    const char* status;  // the run's outcome (the second run meets its keys again)
    std::size_t plays;
  };
  // Traced: run 1 inserts the row and plays once. Run 2 meets id 1 again under the unique index,
  // keeps 0 rows, and still plays, making 2. Run 3 has no sound file and stays at 2.
  const Case cases[] = {
      {wav, "Pump...,OK", 1}, {wav, "Pump...,# 0 rows kept", 2}, {"", "Pump...,# 0 rows kept", 2}};
  for (const Case& c : cases) {
    TheSettings().sound_file = c.sound_file;
    pump->click();
    EXPECT_EQ(FromQt(status_grid->item(0, 2)->text()), c.status);
    // `started` accumulates across runs, so each expected count is cumulative.
    EXPECT_EQ(started.size(), c.plays) << c.status << " " << c.sound_file;
  }
  for (const auto& call : started)
    EXPECT_EQ(call, (std::vector<std::string>{"/usr/bin/paplay", wav}));
  TheSettings().sound_file = before;
  // Emptied so the global sound object keeps no lambda that captures the local `started` after
  // this test ends.
  sound.SetFinder({});
  sound.SetStarter({});
}

}  // namespace
}  // namespace qz
