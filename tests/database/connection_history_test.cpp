// Connection strings: tokens, passwords kept out of everything stored or shown, the
// history list and its INI file, and the event log file.
#include "database/connection_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "database/connection_keys.h"
#include "database/connection_string.h"
#include "database/event_log.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

const std::string kSecret = "s3cr;et}pw";

TEST(ConnectionPassword, ThePasswordAStringCarriesReadsBackAsGiven) {
  struct Case {
    std::string text;
    std::optional<std::string> password;
  };
  const Case cases[] = {
      {"Driver={PostgreSQL};UID=u;PWD=plain;", "plain"},
      {"UID=u;Password={a;b}}c}", "a;b}c"},
      {AddPassword("Driver={MariaDB};UID=u", "x}};y{"), "x}};y{"},
      {"Driver={SQLite3};Database=/tmp/a.db", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PasswordOf(c.text), c.password) << c.text;
}

TEST(ConnectionString, TokensOneItemALineWithThePasswordMasked) {
  std::vector<std::string> tokens =
      ConnectionTokens("Provider=MSDASQL.1;Driver={PostgreSQL ANSI};Server=127.0.0.1;PWD=abc;");
  std::vector<std::string> expected = {"Provider=MSDASQL.1", "Driver={PostgreSQL ANSI}",
                                       "Server=127.0.0.1", "PWD=********"};
  EXPECT_EQ(tokens, expected);
  EXPECT_EQ(ConnectionTokens("Password = x ; Uid=u"),
            (std::vector<std::string>{"Password=********", " Uid=u"}));
}

TEST(ConnectionString, PasswordsAreRemovedMaskedAndAddedWithBraces) {
  struct Case {
    const char* in;
    const char* removed;
    const char* masked;
  } cases[] = {
      {"DSN=shop;UID=ann;PWD=abc", "DSN=shop;UID=ann", "DSN=shop;UID=ann;PWD=********"},
      {"pwd={a;b}}c};DSN=x", "DSN=x", "pwd=********;DSN=x"},
      {"Password=x;Data Source=y", "Data Source=y", "Password=********;Data Source=y"},
      {"DSN=nopass", "DSN=nopass", "DSN=nopass"},
      {"Driver={My;Driver};PwD=q", "Driver={My;Driver}", "Driver={My;Driver};PwD=********"}};
  for (const Case& c : cases) {
    EXPECT_EQ(RemovePassword(c.in), c.removed) << c.in;
    EXPECT_EQ(MaskPassword(c.in), c.masked) << c.in;
  }
  std::string with = AddPassword("DSN=shop;UID=ann;", kSecret);
  EXPECT_EQ(with, "DSN=shop;UID=ann;PWD={s3cr;et}}pw}");
  EXPECT_TRUE(HasPassword(with));
  EXPECT_EQ(RemovePassword(with), "DSN=shop;UID=ann");
  EXPECT_TRUE(HasUser("Uid=ann"));
  EXPECT_FALSE(HasUser("Uid=;DSN=x"));
}

// Every item a driver would log in with is a password item, however the string was written:
// pasted from several lines, with white space around the key, or hidden inside another
// item's braces from a driver that does not read braces there.
TEST(ConnectionString, PasswordItemsAreFoundAsTheDriversReadThem) {
  struct Case {
    const char* in;
    const char* removed;
    const char* masked;
  } cases[] = {
      {"UID=u;\r\nPWD=x", "UID=u", "UID=u;PWD=********"},
      {"UID=u;PWD\r=x;Server=s", "UID=u;Server=s", "UID=u;PWD=********;Server=s"},
      {"\v Password\f\n = x ;UID=u", "UID=u", "Password=********;UID=u"},
      // Not braces to SQLite's driver, nor to MariaDB's for a key it does not know.
      {"UID=u;Opts={a;PWD=x};Port=1", "UID=u;Port=1", "UID=u;Opts=********;Port=1"},
      // psqlODBC reads braces only right after the "=".
      {"Opts= {a;pwd=x};UID=u", "UID=u", "Opts=********;UID=u"},
      // MariaDB starts the next key one character past a closing brace.
      {"Database={db}.PWD=x;UID=u", "UID=u", "Database=********;UID=u"},
      {"UID=u;Database={a;b}}c}", "UID=u;Database={a;b}}c}", "UID=u;Database={a;b}}c}"},
      {"Driver={MariaDB ODBC 3.1 Driver};Server=h;UID=u",
       "Driver={MariaDB ODBC 3.1 Driver};Server=h;UID=u",
       "Driver={MariaDB ODBC 3.1 Driver};Server=h;UID=u"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_TRUE(HasPassword(c.in) == (std::string(c.in) != c.removed));
    EXPECT_EQ(RemovePassword(c.in), c.removed);
    EXPECT_EQ(MaskPassword(c.in), c.masked);
    EXPECT_TRUE(DriverPasswordItems(RemovePassword(c.in)).empty());
  }
  EXPECT_EQ(PasswordOf("UID=u;\r\nPWD = {x y} "), "x y");
}

// The readings themselves, checked against what the drivers take from a string.
TEST(ConnectionString, DriverReadingsTakeTheItemsTheDriversTake) {
  auto keys = [](const std::string& text, DriverReading reading) {
    std::vector<std::string> out;
    for (const DriverItem& item : DriverItems(text, reading))
      out.push_back(item.key + "=" + item.value);
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(keys("A={x;B=y};C=z", DriverReading::Split), (V{"A={x", "B=y}", "C=z"}));
  // MariaDB: A known (braced value) or unknown (skipped to the next ";").
  EXPECT_EQ(keys("A={x;B=y};C=z", DriverReading::MariaDb), (V{"A=x;B=y", "B=y}", "C=z"}));
  EXPECT_EQ(keys("PWD={a}}b} ;UID=u", DriverReading::MariaDb), (V{"PWD=a}b", "UID=u"}));
  EXPECT_EQ(keys("PWD={open", DriverReading::MariaDb), (V{"PWD="}));
}

TEST(ConnectionString, ProviderTokenNeverReachesTheDriverAndDataSourcesAreNamed) {
  EXPECT_EQ(DriverConnectionString("Provider=MSDASQL.1;DSN=shop;UID=a"), "DSN=shop;UID=a");
  EXPECT_EQ(DriverConnectionString("DSN=shop"), "DSN=shop");
  EXPECT_EQ(DataSourceNames("Provider=MSDASQL.1;Data Source=shop;DSN=other;UID=a"),
            (std::vector<std::string>{"shop", "other"}));
  EXPECT_EQ(SqliteConnectionString("/tmp/a.db"), "Driver={SQLite3};Database=/tmp/a.db");
  EXPECT_EQ(SqliteConnectionString("/tmp/a;b.db"), "Driver={SQLite3};Database={/tmp/a;b.db}");
}

TEST(ConnectionString, PsqlodbcIsAskedForTrueBooleansUnlessTheStringSaysOtherwise) {
  struct Case {
    std::string text, driver, want;
  };
  const Case cases[] = {
      {"Driver={PostgreSQL ANSI};Server=h", "PostgreSQL ANSI",
       "Driver={PostgreSQL ANSI};Server=h;BoolsAsChar=0"},
      {"DSN=pg;UID=u", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "DSN=pg;UID=u;BoolsAsChar=0"},
      // The user's own choice stands, in any letter case.
      {"Driver={PostgreSQL Unicode};boolsaschar=1", "PostgreSQL Unicode",
       "Driver={PostgreSQL Unicode};boolsaschar=1"},
      {"Driver={MariaDB Unicode};Server=h", "MariaDB Unicode", "Driver={MariaDB Unicode};Server=h"},
      {"DSN=other", "", "DSN=other"}};
  for (const Case& c : cases) EXPECT_EQ(WithPostgresTrueTypes(c.text, c.driver), c.want) << c.text;
  EXPECT_EQ(DriverItemOf("UID=u; driver = {PostgreSQL ANSI} ;x=1"), "PostgreSQL ANSI");
  EXPECT_EQ(DriverItemOf("DSN=pg"), "");
}

TEST(ConnectionHistory, MoveToTopInsertNewAndCapAtTwenty) {
  ConnectionHistory h;
  h.SetEntries({"A", "B", "C"});
  h.Use("A");
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"A", "B", "C"}));
  h.Use("C");
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"C", "A", "B"}));
  h.Use("D");
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"D", "C", "A", "B"}));
  ConnectionHistory full;
  for (int i = 1; i <= 21; ++i) full.Use("S" + std::to_string(i));
  ASSERT_EQ(full.Entries().size(), 20u);
  EXPECT_EQ(full.Entries().front(), "S21");
  EXPECT_EQ(full.Entries().back(), "S2");  // the oldest went
  // A string with a password enters without it, and meets its password-free twin.
  h.Use("DSN=x;PWD={" + kSecret + "}");
  h.Use("DSN=x");
  EXPECT_EQ(h.Entries().front(), "DSN=x");
  EXPECT_EQ(h.Entries()[1], "D");
}

TEST(ConnectionHistory, IniFileKeysFromZeroStopAtTheFirstEmptyAndNeverPastNinetyNine) {
  test::TempDir dir;
  std::string ini = dir.File("Quintara.INI");
  ConnectionHistory h;
  h.Use("DSN=b;UID=u;PWD=" + kSecret);
  h.Use("Driver={SQLite3};Database=/x;y.db");
  h.Save(ini);
  std::string text = test::ReadFile(ini);
  EXPECT_NE(text.find("[ConnectionStrings]"), std::string::npos);
  EXPECT_EQ(text.find("s3cr"), std::string::npos) << text;
  ConnectionHistory back;
  back.Load(ini);
  EXPECT_EQ(back.Entries(), h.Entries());

  // Keys after a gap are not read; nor is anything past "99"; passwords put into the file
  // by hand are dropped on reading.
  std::string hand = "[ConnectionStrings]\n0=DSN=a;PWD=zz\n1=DSN=b\n3=DSN=d\n";
  test::WriteFile(ini, hand);
  back.Load(ini);
  EXPECT_EQ(back.Entries(), (std::vector<std::string>{"DSN=a", "DSN=b"}));
  std::string many = "[ConnectionStrings]\n";
  for (int i = 0; i <= 120; ++i) many += std::to_string(i) + "=S" + std::to_string(i) + "\n";
  test::WriteFile(ini, many);
  back.Load(ini);
  EXPECT_EQ(back.Entries().size(), 100u);
  EXPECT_EQ(back.Entries().back(), "S99");
  EXPECT_EQ(HistoryIniPath("/home/u/.config/Bellvane/Quintara.conf"),
            "/home/u/.config/Bellvane/Quintara.INI");
}

TEST(EventLog, LinesAreKeptOnlyWithAFileAndWrittenWithABackup) {
  test::TempDir dir;
  EventLog log;
  log.Add("Connecting");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(EventLog::FormatLine("2024/01/02 03:04:05", "AfterOpen", "Table1"),
            "2024/01/02 03:04:05 AfterOpen(Table1)");
  EXPECT_EQ(EventLog::FormatLine("2024/01/02 03:04:05", "Connecting", ""),
            "2024/01/02 03:04:05 Connecting");

  std::string file = dir.File("VKLog.log");
  log.SetFile(file);
  log.Add("Connecting");
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string line = log.Lines()[0];
  ASSERT_EQ(line.size(), 19u + 1 + 10);
  EXPECT_EQ(line[4], '/');
  EXPECT_EQ(line[7], '/');
  EXPECT_EQ(line[13], ':');
  EXPECT_EQ(line.substr(19), " Connecting");
  ScriptedPrompter prompter;
  ASSERT_TRUE(log.Write(prompter));
  EXPECT_TRUE(log.Lines().empty());
  log.Add("DisconnectDataSet");
  ASSERT_TRUE(log.Write(prompter));
  EXPECT_EQ(test::ReadFile(dir.File("VKLog.bak")), line + "\r\n");
  EXPECT_NE(test::ReadFile(file).find(" DisconnectDataSet\r\n"), std::string::npos);
  EXPECT_TRUE(prompter.shown.empty());
}

// A log path that names a folder, or a file that cannot be written, is reported; the folder
// is not moved aside as the old log, and the lines stay for the next write.
TEST(EventLog, APathThatIsNotAWritableFileIsReportedAndLeftAlone) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("data/keep"));
  std::filesystem::create_directory(dir.File("data.bak"));
  for (const std::string& path : {dir.File("data"), std::string("/proc/no such/VKLog.log")}) {
    EventLog log;
    log.SetFile(path);
    log.Add("Connecting");
    ScriptedPrompter prompter;
    EXPECT_FALSE(log.Write(prompter)) << path;
    EXPECT_EQ(prompter.LastText(), std::string("Cannot write the log file ") + path);
    EXPECT_EQ(log.Lines().size(), 1u) << path;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("data/keep")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("data.bak")));
}

}  // namespace
}  // namespace qz
