// The DataObjects window's "Bulk" menu: the output types as one radio group, each program or
// native load offered only on its own kind of server, and "BCP Settings" opening the bulk
// copy dialog interactively, its program becoming the pump type only on OK and Yes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "database/connection_string.h"
#include "database/forms/ado_form.h"
#include "platform/qt_text.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "support/dialog_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

class BulkMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    DbConnection db;
    db.Open(test::SqliteDatabaseAt(dir_.File("t.db")));
    db.Execute("CREATE TABLE people (id INTEGER, name VARCHAR(20))");
    db.Close();
    AdoFormHooks hooks;
    hooks.settings = &store_;
    ado_ = std::make_unique<TADOForm>(prompter_, dir_.File("Quintara.INI"), hooks);
    ado_->Session().Log().SetFile(dir_.File("VKLog.log"));
    ado_->show();
  }
  QAction* Action(const char* name) { return test::Find<QAction>(ado_.get(), name); }
  QString Panel() { return test::Find<QLabel>(ado_.get(), "PumpTypePanel")->text(); }
  // Opens the program's settings with the dialog closed by OK or Cancel (its status kept).
  void OpenSettings(PumpType program, bool accept) {
    QTimer::singleShot(0, [this, accept] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      dialog_status_ = test::Find<QLabel>(d, "StatusText")->text();
      accept ? d->accept() : d->reject();
    });
    ado_->OpenBulkSettings(program);
  }

  test::TempDir dir_;
  SettingsStore store_{dir_.File("settings.ini")};
  ScriptedPrompter prompter_;
  std::unique_ptr<TADOForm> ado_;
  QString dialog_status_;
};

TEST_F(BulkMenu, OutputTypesAreOneRadioGroupOfferedByServerKind) {
  const char* outputs[] = {"GenericOutputdefaultAction", "BCPSettingsAction",
                           "SQLLoaderSettingsAction", "PostgreSQLCOPYAction",
                           "MariaDBLOADDATAAction"};
  // Not connected: only the direct pump.
  for (const char* name : outputs) EXPECT_EQ(Action(name)->isEnabled(), name == outputs[0]) << name;
  test::Find<QComboBox>(ado_.get(), "ConnectionBox")
      ->setEditText(ToQt(SqliteConnectionString(dir_.File("t.db"))));
  ASSERT_TRUE(ado_->Connect());
  // SQLite has no bulk program or native load of its own.
  for (const char* name : outputs) {
    EXPECT_TRUE(Action(name)->isCheckable()) << name;
    EXPECT_EQ(Action(name)->isChecked(), name == outputs[0]) << name;
    if (name != outputs[0]) EXPECT_FALSE(Action(name)->isEnabled()) << name;
  }

  // The menu entry sets the type, its log line and the panel; only one mark at a time.
  ado_->ChooseNativeLoad(PumpType::PostgresCopy);
  EXPECT_EQ(ado_->CurrentPumpType(), PumpType::PostgresCopy);
  EXPECT_EQ(Panel(), "PumpType: PostgreSQL COPY");
  EXPECT_TRUE(Action("PostgreSQLCOPYAction")->isChecked());
  EXPECT_FALSE(Action("GenericOutputdefaultAction")->isChecked());
  Action("GenericOutputdefaultAction")->trigger();
  EXPECT_EQ(Panel(), "PumpType: Database Direct");
  EXPECT_FALSE(Action("PostgreSQLCOPYAction")->isChecked());
  const auto& lines = ado_->Session().Log().Lines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.find("Set PostgreSQL COPY") != std::string::npos;
                         }),
            lines.end());
}

TEST_F(BulkMenu, BcpSettingsOpenTheDialogInteractivelyAndSetThePumpTypeOnOk) {
  // Cancelled: nothing changes, the mark stays on the direct pump.
  OpenSettings(PumpType::SqlServerBcp, false);
  EXPECT_EQ(dialog_status_, "Mode: Interactive");
  EXPECT_EQ(ado_->CurrentPumpType(), PumpType::DatabaseDirect);
  EXPECT_TRUE(Action("GenericOutputdefaultAction")->isChecked());
  EXPECT_FALSE(Action("BCPSettingsAction")->isChecked());

  // OK but No to the beta question: still nothing.
  prompter_.answers.push_back(Answer::No);
  OpenSettings(PumpType::SqlServerBcp, true);
  EXPECT_EQ(prompter_.LastText(),
            "MSSQL BCP is under beta testing, are you sure you want to continue?");
  EXPECT_EQ(ado_->CurrentPumpType(), PumpType::DatabaseDirect);
  EXPECT_FALSE(Action("BCPSettingsAction")->isChecked());

  prompter_.answers.push_back(Answer::Yes);
  OpenSettings(PumpType::SqlServerBcp, true);
  EXPECT_EQ(ado_->CurrentPumpType(), PumpType::SqlServerBcp);
  EXPECT_EQ(Panel(), "PumpType: SQL Server-BCP");
  EXPECT_TRUE(Action("BCPSettingsAction")->isChecked());

  prompter_.answers.push_back(Answer::Yes);
  OpenSettings(PumpType::SqlLoader, true);
  EXPECT_EQ(prompter_.LastText(),
            "Oracle SQL*Loader is under beta testing, are you sure you want to continue?");
  EXPECT_EQ(Panel(), "PumpType: SQL*Loader");
}

}  // namespace
}  // namespace qz
