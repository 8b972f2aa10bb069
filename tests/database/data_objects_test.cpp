// The DataObjects session on a real SQLite file: connect and the history, modes, reading
// tables and the non-critical notice, the .dts save and reopen, and the password asked for
// when a stored string lacks it.
#include "database/data_objects.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/connection_string.h"
#include "database/shop_schema.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Each test gets a fresh temporary directory for INI and structure files, and a scripted prompter
// that queues answers and records every message it shows.
class Session : public ::testing::Test {
 protected:
  // Connection string for the shipped SQLite sample; a test that must not touch that file works on
  // a copy instead.
  std::string Shop() const { return SqliteConnectionString(test::SamplesDir() + "/shop.db"); }
  test::TempDir dir_;
  ScriptedPrompter prompter_;
};

// The bulk-load methods offered depend on the server kind derived from the DBMS name and driver
// file: the three base methods always come first, and a native load is appended only for its own
// server family, with MySQL sharing the MariaDB one.
TEST(PumpTypes, NativeLoadsAreOfferedOnlyOnTheirOwnServer) {
  using P = PumpType;
  const std::vector<P> base = {P::DatabaseDirect, P::SqlServerBcp, P::SqlLoader};
  struct Case {
    const char* dbms;
    const char* driver;
    std::vector<P> extra;
  };
  const Case cases[] = {
      {"PostgreSQL", "psqlodbcw.so", {P::PostgresCopy}},
      {"MariaDB", "libmaodbc.so", {P::MariaDbLoadData}},
      {"MySQL", "libmyodbc8w.so", {P::MariaDbLoadData}},
      {"Microsoft SQL Server", "libmsodbcsql-18.so", {}},
      {"Oracle", "libsqora.so", {}},
      {"SQLite", "libsqlite3odbc.so", {}},
  };
  for (const Case& c : cases) {
    std::vector<P> want = base;
    want.insert(want.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(OfferedPumpTypes(ServerKindOf(c.dbms, c.driver)), want) << c.dbms;
  }
  EXPECT_STREQ(PumpTypeName(P::PostgresCopy), "PostgreSQL COPY");
  EXPECT_STREQ(PumpTypeName(P::MariaDbLoadData), "MariaDB LOAD DATA");
  EXPECT_TRUE(IsNativeLoad(P::PostgresCopy));
  EXPECT_TRUE(IsNativeLoad(P::MariaDbLoadData));
  EXPECT_FALSE(IsNativeLoad(P::SqlServerBcp));
}

TEST_F(Session, ConnectListsTablesEngagesAndKeepsTheHistory) {
  std::vector<bool> engaged;
  {
    DataObjects s(prompter_, dir_.File("Quintara.INI"));
    s.on_engage = [&](bool on) { engaged.push_back(on); };
    // An empty string fails without ending the test; only the later successful string reaches the
    // history, as the second session below shows.
    EXPECT_FALSE(s.Connect(""));
    ASSERT_TRUE(s.Connect(Shop()));
    EXPECT_EQ(s.Engaged(), 2);
    EXPECT_EQ(s.Tree().tables.size(), 5u);
    EXPECT_EQ(s.Tree().root, test::SamplesDir() + "/shop.db");
    EXPECT_TRUE(s.ActiveOffered());  // the driver reports column types
    EXPECT_FALSE(s.Server().ms_sql_server);
    EXPECT_EQ(s.History().Entries().front(), Shop());
    s.CloseConnection();
    EXPECT_EQ(s.Engaged(), 1);
    EXPECT_TRUE(s.Tree().Empty());
  }
  // Checked only after the block, so any change reported while the session is destroyed would also
  // appear; the list holds exactly three values.
  EXPECT_EQ(engaged, (std::vector<bool>{false, true, false}));
  // A second session on the same INI file reads the history back, so it was on disk once the first
  // session was gone, and the failed empty string is not in it.
  DataObjects again(prompter_, dir_.File("Quintara.INI"));
  EXPECT_EQ(again.History().Entries(), std::vector<std::string>{Shop()});
}

TEST_F(Session, ProviderFailureIsShownAndLeavesItDisengaged) {
  // An empty INI path gives a session with no history file.
  DataObjects s(prompter_, "");
  // A driver name that does not exist makes the provider fail, and the single error box must quote
  // that name.
  EXPECT_FALSE(s.Connect("Driver={No Such Driver}"));
  EXPECT_EQ(s.Engaged(), 1);
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Error);
  EXPECT_NE(prompter_.LastText().find("No Such Driver"), std::string::npos);
}

TEST_F(Session, ActiveIsOfferedForATypedStringAndOnlyTheProviderTokenQuestionsPassive) {
  DataObjects s(prompter_, "");
  // The Provider token marks an ADO-style string; with it, a switch to Passive is questioned.
  ASSERT_TRUE(s.Connect("Provider=MSDASQL.1;" + Shop()));
  EXPECT_TRUE(s.ActiveOffered());
  // The queued No makes ChoosePassive fail after the question and one beep, and Active stays in
  // force; the Yes queued next lets it switch.
  prompter_.answers.push_back(Answer::No);
  EXPECT_FALSE(s.ChoosePassive());
  EXPECT_EQ(prompter_.LastText(), kPassiveWithMsdasql);
  EXPECT_EQ(prompter_.beeps, 1);
  EXPECT_EQ(s.Mode(), DbMode::Active);
  prompter_.answers.push_back(Answer::Yes);
  EXPECT_TRUE(s.ChoosePassive());
  EXPECT_EQ(s.Mode(), DbMode::Passive);
  // A string typed as for any ODBC client: Active is offered, and Passive stays a plain choice.
  ASSERT_TRUE(s.Connect(Shop()));
  EXPECT_TRUE(s.ActiveOffered());
  EXPECT_TRUE(s.ChooseActive());
  EXPECT_EQ(s.Mode(), DbMode::Active);
  ASSERT_TRUE(s.Connect(Shop()));
  EXPECT_TRUE(s.ChoosePassive());
  // The two questions asked above are still the only messages: without the token neither
  // ChooseActive nor ChoosePassive shows anything.
  EXPECT_EQ(prompter_.shown.size(), 2u);  // no question without the token
  s.CloseConnection();
  // With no connection, Active is no longer offered.
  EXPECT_FALSE(s.ActiveOffered());
}

TEST_F(Session, UnreadableTablesGoToTheOtherPageWithOneNotice) {
  DataObjects s(prompter_, "");
  ASSERT_TRUE(s.Connect(Shop()));
  ASSERT_TRUE(s.ReadTable("orders"));
  EXPECT_EQ(s.Tree().FindTable("orders")->fields.size(), 9u);
  // These two tables exist only in the tree, not in the database file, so reading them fails.
  s.Tree().tables.push_back({"gone", {}});
  s.Tree().tables.push_back({"gone too", {}});
  EXPECT_FALSE(s.ReadTable("gone"));
  EXPECT_FALSE(s.ReadTable("gone too"));
  // Each failure adds one line for the other page, yet the warning notice is shown once, not once
  // per table.
  EXPECT_EQ(s.ErrorLines(), (std::vector<std::string>{"Reason:1 gone", "Reason:1 gone too"}));
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].text, kNonCriticalNotice);
  EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Warning);
}

TEST_F(Session, StructureSavedAndReopenedWithTheStoredFieldObjects) {
  DataObjects s(prompter_, "");
  ASSERT_TRUE(s.Connect(Shop()));
  ASSERT_TRUE(s.ReadTable("orders"));
  // A date kind set by hand on the third column must survive the save.
  s.Tree().FindTable("orders")->fields[2].rec->DateKind = kRoleDateTimes;
  ASSERT_TRUE(s.SaveStructure(dir_.File("shop.dts")));
  s.CloseConnection();
  // Opening the structure reconnects with its stored string and comes back in Passive mode.
  ASSERT_TRUE(s.OpenStructure(dir_.File("shop.dts")));
  EXPECT_TRUE(s.IsConnected());
  EXPECT_EQ(s.Mode(), DbMode::Passive);
  ASSERT_EQ(s.Tree().tables.size(), 5u);
  const TableNode* orders = s.Tree().FindTable("orders");
  ASSERT_EQ(orders->fields.size(), 9u);
  EXPECT_EQ(orders->fields[2].rec->DateKind, kRoleDateTimes);
  // Position is not stored in the file and reads back as 0.
  EXPECT_EQ(orders->fields[2].rec->Position, 0);
  // products was never read before saving, so it comes back with no field objects.
  EXPECT_EQ(s.Tree().FindTable("products")->fields.size(), 0u);

  // Bytes that are not a structure stream make the open fail with a message naming the file.
  test::WriteFile(dir_.File("bad.dts"), "nonsense");
  EXPECT_FALSE(s.OpenStructure(dir_.File("bad.dts")));
  EXPECT_EQ(prompter_.LastText(), "Error opening " + dir_.File("bad.dts"));
}

TEST_F(Session, TheStructureAndItsReportNeverReplaceTheDatabase) {
  // A copy of the sample, so the byte comparison at the end can show that neither refused write
  // touched the database in use.
  const std::string copy = dir_.File("shop.db");
  std::filesystem::copy_file(test::SamplesDir() + "/shop.db", copy);
  const std::string before = test::ReadFile(copy);
  DataObjects s(prompter_, "");
  ASSERT_TRUE(s.Connect(SqliteConnectionString(copy)));
  // Both writers refuse the path of the open database, each with its own message, instead of
  // overwriting it.
  EXPECT_FALSE(s.SaveStructure(copy));
  EXPECT_EQ(prompter_.LastText(), "Error saving " + copy);
  EXPECT_FALSE(s.WriteStructureReport(copy));
  EXPECT_EQ(prompter_.LastText(),
            "Cannot write \"" + copy + "\": it is the input file \"" + copy + "\"");
  s.CloseConnection();
  EXPECT_EQ(test::ReadFile(copy), before);
}

TEST_F(Session, RemoveAndUnallocateAskFirst) {
  DataObjects s(prompter_, "");
  ASSERT_TRUE(s.Connect(Shop()));
  ASSERT_TRUE(s.ReadTable("orders"));
  // Three answers for three questions: the No cancels the first unallocate, then one Yes each for
  // the second unallocate and for the remove.
  prompter_.answers = {Answer::No, Answer::Yes, Answer::Yes};
  EXPECT_FALSE(s.UnallocateTable("orders"));
  EXPECT_EQ(prompter_.LastText(), "Unallocate orders field objects (attributes), are you sure?");
  EXPECT_TRUE(s.UnallocateTable("orders"));
  // Unallocating drops the field objects but keeps the table node, which RemoveTable then deletes.
  EXPECT_TRUE(s.Tree().FindTable("orders")->fields.empty());
  EXPECT_TRUE(s.RemoveTable("orders"));
  EXPECT_EQ(prompter_.LastText(), "Remove orders and all field objects, are you sure?");
  EXPECT_FALSE(s.Tree().FindTable("orders"));
}

TEST_F(Session, PasswordAskedForAStoredStringThatNamesALogin) {
  // The SQLite driver takes no login, so a missing driver stands for a refusing server:
  // the password is asked for once, and never enters the history.
  DataObjects s(prompter_, dir_.File("Quintara.INI"));
  // Counts calls to ask_password; the hook must receive the string without a password and returns
  // the one the user typed.
  int asked = 0;
  s.ask_password = [&](const std::string& conn) -> std::optional<std::string> {
    ++asked;
    EXPECT_FALSE(HasPassword(conn));
    return std::string("typed-secret");
  };
  // A UID without PWD triggers the single ask; the connect still fails because the driver is
  // missing.
  EXPECT_FALSE(s.Connect("Driver={No Such Driver};UID=ann"));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(s.Connect("Driver={No Such Driver}"));  // no login named: not asked
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(s.Connect(Shop() + ";UID=ann;PWD=typed-secret"));
  EXPECT_EQ(asked, 1);  // a string with its password is used as it is
  s.CloseConnection();
  // The history file must not hold the password, neither the typed one nor the one in the
  // successful string.
  EXPECT_EQ(test::ReadFile(dir_.File("Quintara.INI")).find("typed-secret"), std::string::npos);
}

}  // namespace
}  // namespace qz
