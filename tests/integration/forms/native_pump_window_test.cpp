// The Data Pump page on the test servers with the native loads: the window connected to
// PostgreSQL offers "PostgreSQL COPY" (and MariaDB "MariaDB LOAD DATA"), the other one greyed;
// "&Pump" loads the object's source and shows the counters, the OK status and its records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "database/connection_string.h"
#include "database/forms/ado_form.h"
#include "database/pump_fixture.h"
#include "integration/test_servers.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Creates a fresh two-column table on each server for the pump to load, and drops it afterwards.
// conn_ keeps the connection text, which is typed into the form.
class NativePumpWindow : public ::testing::TestWithParam<test::Server> {
 protected:
  void SetUp() override {
    conn_ = AddPassword(GetParam().connection(), test::Password());
    try {
      db_.Open(conn_);
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    // The process id in the name keeps concurrent runs on one server apart. The drop clears a
    // table left by an earlier run with the same id.
    table_ = "qz_native_window_" + std::to_string(::getpid());
    db_.Execute("DROP TABLE IF EXISTS " + table_);
    db_.Execute("CREATE TABLE " + table_ + " (id INTEGER, name VARCHAR(20))");
  }
  void TearDown() override {
    // The form is destroyed before the table it loaded is dropped.
    ado_.reset();
    // table_ stays empty when SetUp skipped before creating it, so nothing is dropped then.
    if (db_.IsOpen() && !table_.empty()) db_.Execute("DROP TABLE IF EXISTS " + table_);
  }
  test::TempDir dir_;
  DbConnection db_;
  std::string conn_;
  std::string table_;
  ScriptedPrompter prompter_;
  std::unique_ptr<TADOForm> ado_;
};

TEST_P(NativePumpWindow, PumpShowsTheCountersAndTheRowsArrive) {
  const bool pg = GetParam().dialect == test::Dialect::PostgreSQL;
  ado_ = std::make_unique<TADOForm>(prompter_, dir_.File("Quintara.INI"), AdoFormHooks{});
  ado_->show();
  // The connection is entered as the combo box's edit text, and Connect reads it from there.
  test::Find<QComboBox>(ado_.get(), "ConnectionBox")->setEditText(ToQt(conn_));
  ASSERT_TRUE(ado_->Connect());
  QAction* mine =
      test::Find<QAction>(ado_.get(), pg ? "PostgreSQLCOPYAction" : "MariaDBLOADDATAAction");
  QAction* other =
      test::Find<QAction>(ado_.get(), pg ? "MariaDBLOADDATAAction" : "PostgreSQLCOPYAction");
  // Only the action for the connected dialect is enabled. Triggering it sets the pump type shown
  // in the panel.
  EXPECT_TRUE(mine->isEnabled());
  EXPECT_FALSE(other->isEnabled());
  mine->trigger();
  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "PumpTypePanel")->text().toStdString(),
            std::string("PumpType: ") + (pg ? "PostgreSQL COPY" : "MariaDB LOAD DATA"));

  std::vector<std::vector<std::string>> rows;
  // Forty source rows with ids 1 to 40.
  for (int r = 1; r <= 40; ++r) rows.push_back({std::to_string(r), "name " + std::to_string(r)});
  // The object has an empty profile file and a source with an Integers and a Mixed column, and is
  // marked kIdReady.
  AutoObject o;
  o.object = table_;
  o.profile = dir_.File("people.qzo");
  test::WriteFile(o.profile, "");
  o.source = dir_.File("people.qzs");
  test::WriteSource(o.source, {"Integers", "Mixed"}, rows);
  o.id = kIdReady;
  ado_->Objects().push_back(o);
  ado_->ShowPumpPage(true);
  // The checks that follow read the counters right after the click, so the pump has finished by
  // the time click returns.
  test::Find<QPushButton>(ado_.get(), "PumpButton")->click();

  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "TotalRecordsCounter")->text(), "40");
  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "ErrorsCounter")->text(), "0");
  EXPECT_EQ(test::Find<QLabel>(ado_.get(), "ExceptionsCounter")->text(), "0");
  auto* grid = test::Find<QTableWidget>(ado_.get(), "PumpStatusGrid");
  EXPECT_EQ(grid->item(0, 1)->text().toStdString(), table_);
  EXPECT_EQ(grid->item(0, 2)->text(), "Pump...,OK");
  EXPECT_EQ(grid->item(0, 3)->text(), "40");
  const auto back = db_.Query("SELECT COUNT(*), SUM(id), MAX(name) FROM " + table_).rows.at(0);
  EXPECT_EQ(*back[0], "40");
  EXPECT_EQ(*back[1], "820");  // 1 + ... + 40
  // Names compare as text, so "name 9" sorts above "name 40".
  EXPECT_EQ(*back[2], "name 9");
}

INSTANTIATE_TEST_SUITE_P(Servers, NativePumpWindow, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
