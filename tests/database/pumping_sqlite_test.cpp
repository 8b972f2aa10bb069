// Pumping into real SQLite files: every class's conversion read back, the table check inside
// a run, the counters, status texts and log lines, a failing row rolling its object back,
// Cancel keeping what was done, and Stage 2 writing sources that pump back value for value.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/pump_fixture.h"
#include "database/pumping.h"
#include "database/shop_schema.h"
#include "database/stage2.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// One source type per column of t_all in table order, pic excepted: ten types for the eleven
// columns, the two Mixed ones being for name and note.
const std::vector<std::string> kAllTypes = {"LongInteger", "Integers", "Number",    "FloatPoint",
                                            "Logical",     "Dates",    "DateTimes", "Times",
                                            "Mixed",       "Mixed"};

// Each test gets a new SQLite file in a temporary folder, holding t_all with one column per field
// class, and an event log writing beside it.
class SqlitePump : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.Open(test::SqliteDatabaseAt(dir_.File("pump.db")));
    db_.Execute(
        "CREATE TABLE t_all (n BIGINT, i INTEGER PRIMARY KEY, price DECIMAL(12,2), w DOUBLE, "
        "flag BOOLEAN, day DATE, at TIMESTAMP, tm TIME, name VARCHAR(40), note TEXT, pic BLOB)");
    log_.SetFile(dir_.File("VKLog.log"));
  }
  // Builds an object ready to pump its source into table; the profile file is written empty, since
  // only its existence is needed here, and a missing one stops the run as a later test shows.
  AutoObject Object(const std::string& table, const std::string& source) {
    AutoObject o;
    o.object = table;
    o.profile = dir_.File(table + ".qzo");
    test::WriteFile(o.profile, "");
    o.source = source;
    o.id = kIdReady;
    return o;
  }
  // The log is passed so that the pump's lines can be checked with Logged.
  PumpEnvironment Env(Progress& progress) {
    PumpEnvironment env{prompter_, progress, &log_};
    env.batch_rows = 7;  // several batches and a partial one in small sources
    return env;
  }
  // The message texts in the order they were shown.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& s : prompter_.shown) texts.push_back(s.text);
    return texts;
  }
  // Matches the end of a line, ignoring whatever the log puts before the message.
  bool Logged(const std::string& text) const {
    for (const std::string& line : log_.Lines())
      if (line.size() >= text.size() &&
          line.compare(line.size() - text.size(), text.size(), text) == 0)
        return true;
    return false;
  }
  // Dereferences the first cell directly, which holds because COUNT(*) always returns a value.
  std::int64_t Count(const std::string& table) {
    return std::stoll(*db_.Query("SELECT COUNT(*) FROM " + table).rows[0][0]);
  }
  // Declared first and destroyed last, after the connection to the file inside it.
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  EventLog log_;
};

// Latin-1 bytes (the tests use only those) as the UTF-8 an SQLite database holds.
std::string Utf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Splits at the first two slashes and reads the third part from at most four characters, so a time
// after a trailing year is ignored. "31/12/2001": 31 is not over 31 and 12 not over 12, so day
// first; "12/31/2001": 31 is over 12, so month first; "2001/12/31": year first.
std::string Iso(const std::string& dmy_or_other) {
  // The test's own reading of the three orders with "/".
  int a = std::stoi(dmy_or_other.substr(0, dmy_or_other.find('/')));
  std::string rest = dmy_or_other.substr(dmy_or_other.find('/') + 1);
  int b = std::stoi(rest.substr(0, rest.find('/')));
  int c = std::stoi(rest.substr(rest.find('/') + 1, 4));
  int y, m, d;
  if (a > 31)
    y = a, m = b, d = c;  // year first
  else if (b > 12)
    y = c, m = a, d = b;  // month first (the day cannot be a month)
  else
    y = c, m = b, d = a;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Three rows cover 64-bit integers, a -1 flag read as NULL, the three date orders, a 12-hour time,
// quotes and separators inside text, and Latin-1 bytes in note.
TEST_F(SqlitePump, EveryClassReceivesItsConvertedValue) {
  const std::vector<std::vector<std::string>> rows = {
      {"9000000000", "1", "1234.56", "2.5", "-1", "31/12/2001", "12/31/2001 23:59:58",
       "11:05:00 PM", "O'Brien \"q\"", "caf\xe9 \xfc\xdf"},
      {"-9000000000", "2", "-0.01", "0", "yes", "12/31/2001", "2001/12/31 00:00:00", "00:00:01", "",
       "x"},
      {"0", "3", "0", "1.5E+03", "0", "2001/12/31", "01/02/2003 10:11:12", "13:14:15", "a;b,c",
       "tab-free"}};
  const std::string source = dir_.File("t_all.qzs");
  test::WriteSource(source, kAllTypes, rows);
  // A stop count this high is never reached, so nothing cancels the run.
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  PumpState state;
  RunPump({Object("t_all", source)}, db_, env, state);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  EXPECT_EQ(MarkOf(state.rows[0].status), StatusMark::Ok);
  // records counts this object's rows, and total_records sums them over the run.
  EXPECT_EQ(state.rows[0].records, 3);
  EXPECT_EQ(state.counters.total_records, 3);
  EXPECT_EQ(state.counters.errors, 0);

  // Takes the first two characters as the hour, adds 12 for PM below 12, then keeps the next six
  // characters: "11:05:00 PM" gives 23 and ":05:00".
  auto hms = [](const std::string& s) {
    // "11:05:00 PM" -> "23:05:00"; 24-hour texts stay.
    int h = std::stoi(s.substr(0, 2));
    if (s.find("PM") != std::string::npos && h < 12) h += 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%s", h, s.substr(2, 6).c_str());
    return std::string(buf);
  };
  // Ordering by i, the key written as 1 to 3, keeps the stored rows in source order.
  test::ExpectTableHolds(
      db_, "t_all", {"n", "i", "price", "w", "flag", "day", "at", "tm", "name", "note"}, "i", rows,
      {test::SameText(), test::SameText(), test::SameNumber(), test::SameNumber(),
       test::SameBoolean(), test::Becomes(Iso), test::Becomes([&](const std::string& s) {
         // "01/02/2003 10:11:12" reads day first, so the stored value must begin with "2003-02-01
         // 10:11:12".
         return Iso(s.substr(0, s.find(' '))) + " " + hms(s.substr(s.find(' ') + 1));
       }),
       test::Becomes(hms), test::SameText(), test::Becomes(Utf8)});
  // No ORDER BY is given, so only the first row returned is checked; the source has no value for
  // pic in any row.
  EXPECT_FALSE(db_.Query("SELECT pic FROM t_all").rows[0][0]);  // binary columns stay empty
  // The database holds UTF-8: SQLite's own functions see characters, not bytes.
  EXPECT_EQ(db_.Query("SELECT length(note) FROM t_all WHERE i = 1").rows[0][0], "7");
  for (const char* line :
       {"GoPump", "Started Pumping into t_all", "Completed Pumping into t_all", "FinishPump"})
    EXPECT_TRUE(Logged(line)) << line;
}

// Every column but the key is empty in the source.
TEST_F(SqlitePump, EmptyValuesOfNumbersDatesAndFlagsAreNull) {
  // A row's Null % leaves values empty in the source: NULL in the table, where an empty
  // number or date could not be converted before. An empty text stays an empty text.
  const std::vector<std::vector<std::string>> rows = {{"", "1", "", "", "", "", "", "", "", ""}};
  const std::string source = dir_.File("t_all.qzs");
  test::WriteSource(source, kAllTypes, rows);
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  PumpState state;
  RunPump({Object("t_all", source)}, db_, env, state);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  const auto stored =
      db_.Query("SELECT n, price, w, flag, day, at, tm, name, note FROM t_all WHERE i = 1").rows;
  ASSERT_EQ(stored.size(), 1u);
  // The first seven selected columns are the number, decimal, float, flag, date, timestamp and
  // time ones; index 7 is name, which must be an empty string, not NULL.
  for (int c = 0; c < 7; ++c) EXPECT_FALSE(stored[0][c]) << c;
  ASSERT_TRUE(stored[0][7]);
  EXPECT_EQ(*stored[0][7], "");
}

// Virtual and stored generated columns and a column marked Skip are kept out of the created
// profile and out of the pump's insert, so SQLite computes the generated values and note stays
// NULL.
TEST_F(SqlitePump, GeneratedAndSkippedColumnsAreLeftOutOfProfilesAndInserts) {
  db_.Execute(
      "CREATE TABLE t_gen (id INTEGER PRIMARY KEY AUTOINCREMENT, a INTEGER, "
      "twice INTEGER GENERATED ALWAYS AS (a * 2) VIRTUAL, "
      "next INTEGER GENERATED ALWAYS AS (a + 1) STORED, name VARCHAR(20), note VARCHAR(20))");
  DataObjectTree tree = ListTables(db_, false);
  TableNode* node = tree.FindTable("t_gen");
  ReadFieldObjects(db_, *node);
  // Index 5 in table order: id, a, twice, next, name, note.
  node->fields[5].rec->Skip = true;  // note: the user asked for no data
  auto profile = std::make_unique<DataProfile>();
  ASSERT_TRUE(CreateProfile(*profile, tree, "t_gen", prompter_, nullptr, {}));
  std::vector<std::string> names;
  for (int r = 1; r <= profile->RowCount(); ++r) names.push_back(profile->Text(Col::Name, r));
  EXPECT_EQ(names, (std::vector<std::string>{"id", "a", "name"}));

  const std::vector<std::vector<std::string>> rows = {{"5", "10", "x"}, {"9", "20", "y"}};
  const std::string source = dir_.File("t_gen.qzs");
  test::WriteSource(source, {"Integers", "Integers", "Mixed"}, rows);
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  // The tree is passed so that the insert leaves out the same columns the profile left out; the
  // three source values go to id, a and name.
  env.tree = &tree;
  PumpState state;
  RunPump({Object("t_gen", source)}, db_, env, state);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  const QueryResult r = db_.Query("SELECT id, a, twice, next, name, note FROM t_gen ORDER BY id");
  ASSERT_EQ(r.rows.size(), 2u);
  // SQLite fills twice as 20 × 2 = 40 and next as 20 + 1 = 21.
  EXPECT_EQ(r.rows[1], (DbRow{"9", "20", "40", "21", "y", std::nullopt}));
  // The application's next row gets the key after the highest one written.
  db_.Execute("INSERT INTO t_gen (a) VALUES (1)");
  EXPECT_EQ(db_.Query("SELECT max(id) FROM t_gen").rows[0][0], "10");
}

// Row 17 of the first object holds "12x" in the integer column: none of its rows stay, and the
// second object is never started.
TEST_F(SqlitePump, AFailingRowRollsTheObjectBackAndTheRunStops) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 20; ++r)
    rows.push_back({"1", std::to_string(r), "1", "1", "0", "01/01/2000", "01/01/2000 00:00:00",
                    "00:00:00", "n", r == 17 ? std::string("x") : "y"});
  // Index 16 is row 17.
  rows[16][0] = "12x";
  test::WriteSource(dir_.File("bad.qzs"), kAllTypes, rows);
  test::WriteSource(dir_.File("good.qzs"), kAllTypes, {rows[0]});
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  PumpState state;
  RunPump({Object("t_all", dir_.File("bad.qzs")), Object("t_all", dir_.File("good.qzs"))}, db_, env,
          state);
  // No row of the object stays, the 16 before the failing one included.
  EXPECT_EQ(Count("t_all"), 0);
  EXPECT_EQ(state.rows.size(), 1u);  // the run stopped
  EXPECT_EQ(state.rows[0].status, "Pump...,# 0 rows kept");
  EXPECT_EQ(MarkOf(state.rows[0].status), StatusMark::Failed);
  EXPECT_EQ(state.rows[0].records, 0);
  EXPECT_EQ(state.counters.total_records, 0);
  EXPECT_EQ(state.counters.exceptions, 1);
  // The reason names the row, the field and the value.
  const std::string why = "Row 17, field n: '12x' is not a valid integer";
  EXPECT_EQ(Shown(), std::vector<std::string>{"A data pumping exception occurred on t_all\r\n\r\n" +
                                              why + "\r\n\r\n0 rows kept"});
  EXPECT_TRUE(Logged("Error Pumping on Invalid field structure for t_all " + why));

  // A row the server refuses (a key given twice) does the same and names the row.
  rows[16][0] = "1";
  rows[11][1] = "3";
  test::WriteSource(dir_.File("dup.qzs"), kAllTypes, rows);
  // SQLite's rows go one at a time: the row is named whatever the batch size.
  for (std::size_t batch : {1, 7}) {
    env.batch_rows = batch;
    prompter_.shown.clear();
    RunPump({Object("t_all", dir_.File("dup.qzs"))}, db_, env, state);
    // Rows 1 to 11 went in before the duplicate and are rolled back as well.
    EXPECT_EQ(Count("t_all"), 0);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    const std::string& text = prompter_.shown[0].text;
    EXPECT_NE(text.find("\r\n\r\nRow 12: "), std::string::npos) << text;
  }
}

// Cancelling keeps the rows already pumped, marks the object and does not start the second object.
TEST_F(SqlitePump, CancelCommitsTheRowsDoneAndEndsTheRun) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 5000; ++r)
    rows.push_back({"1", std::to_string(r), "1", "1", "0", "01/01/2000", "01/01/2000 00:00:00",
                    "00:00:00", "n", "y"});
  test::WriteSource(dir_.File("big.qzs"), kAllTypes, rows);
  // Breaths come at 1024 and 2048 rows; the second clears the run flag, so 2 × 1024 = 2048 rows
  // stay.
  test::StopAtPump progress(2);  // the run breathes every 1024 rows
  PumpEnvironment env = Env(progress);
  PumpState state;
  RunPump({Object("t_all", dir_.File("big.qzs")), Object("t_all", dir_.File("big.qzs"))}, db_, env,
          state);
  EXPECT_TRUE(state.cancelled);
  EXPECT_EQ(Count("t_all"), 2048);
  ASSERT_EQ(state.rows.size(), 1u);
  // OK comes before User cancelled: the kept rows count as a success for the object.
  EXPECT_EQ(state.rows[0].status, "Pump...,OK,User cancelled");
  EXPECT_EQ(state.rows[0].records, 2048);
  EXPECT_EQ(state.counters.total_records, 2048);
  EXPECT_TRUE(Logged("User cancelled"));
}

// A source with too many fields and one with a type that does not fit its column each fail the
// table check, count as errors and are skipped, while the third object still pumps.
TEST_F(SqlitePump, TableCheckFailuresSkipTheObjectAndTheRunGoesOn) {
  const std::vector<std::string> row = {
      "1", "1", "1", "1", "0", "01/01/2000", "01/01/2000 00:00:00", "00:00:00", "n", "y"};
  std::vector<std::string> extra = kAllTypes;
  // Eleven types for ten columns give error #2, "Count error.".
  extra.push_back("Mixed");
  test::WriteSource(dir_.File("count.qzs"), extra, {row});
  std::vector<std::string> wrong = kAllTypes;
  // Index 5 is day, a DATE column, here given Logical: error #3.
  wrong[5] = "Logical";
  test::WriteSource(dir_.File("mismatch.qzs"), wrong, {row});
  test::WriteSource(dir_.File("ok.qzs"), kAllTypes, {row});
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  PumpState state;
  RunPump({Object("t_all", dir_.File("count.qzs")), Object("t_all", dir_.File("mismatch.qzs")),
           Object("t_all", dir_.File("ok.qzs"))},
          db_, env, state);
  ASSERT_EQ(state.rows.size(), 3u);
  EXPECT_EQ(state.rows[0].status, "Got error #2 on t_all");
  EXPECT_EQ(state.rows[1].status, "Got error #3 on t_all");
  EXPECT_EQ(state.rows[2].status, "Pump...,OK");
  EXPECT_EQ(state.counters.errors, 2);
  EXPECT_EQ(Count("t_all"), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Count error.",
                         "A mis-matched datatype of Logical was found in the automation source "
                         "when compared to adDate in t_all",
                         "Mismatched Datatypes."}));
  EXPECT_TRUE(Logged("Got error #2 on t_all"));
}

// A missing profile, or a source without a valid header, stops the run on that object, so the
// second object in each list never runs.
TEST_F(SqlitePump, MissingProfileOrInvalidSourceStopsTheRun) {
  test::WriteSource(dir_.File("ok.qzs"), kAllTypes, {});
  test::WriteFile(dir_.File("broken.qzs"), "no header\r\n");
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  PumpState state;
  AutoObject missing = Object("t_all", dir_.File("ok.qzs"));
  // The file named here is never written.
  missing.profile = dir_.File("gone.qzo");
  RunPump({missing, Object("t_all", dir_.File("ok.qzs"))}, db_, env, state);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.counters.errors, 1);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{dir_.File("gone.qzo") + " Automation file not found"});

  prompter_.shown.clear();
  // state is reused, and its rows start over on each run, as the single row shows.
  RunPump({Object("t_all", dir_.File("broken.qzs")), Object("t_all", dir_.File("ok.qzs"))}, db_,
          env, state);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Invalid Automation Source");
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Invalid header in " + dir_.File("broken.qzs"),
                         dir_.File("broken.qzs") + " is not a valid Automation Source File."}));
  EXPECT_TRUE(Logged(" is not a valid Automation Source File."));
}

// Without a hook, bcp and SQL*Loader are reported as not available; with run_bcp set, bcp gets the
// format file written beside the source, and a non-zero exit shows the program's output.
TEST_F(SqlitePump, OtherPumpTypesSayWhatTheyDid) {
  test::WriteSource(dir_.File("ok.qzs"), kAllTypes, {});
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  env.type = PumpType::SqlServerBcp;
  PumpState state;
  RunPump({Object("t_all", dir_.File("ok.qzs"))}, db_, env, state);
  EXPECT_EQ(state.rows[0].status, "Pump...,# SQL Server-BCP is not available here");
  std::string fmt;
  env.run_bcp = [&](const std::string&, const std::string&, const std::string& f) {
    fmt = f;
    return ProgramRun{1, "bcp: login failed", {}};
  };
  RunPump({Object("t_all", dir_.File("ok.qzs"))}, db_, env, state);
  // The format file takes the source's name with ".fmt".
  EXPECT_EQ(fmt, dir_.File("ok.fmt"));
  EXPECT_EQ(state.rows[0].status, "Pump...,# bcp exit code 1");
  EXPECT_EQ(prompter_.LastText(), "bcp: login failed");
  env.type = PumpType::SqlLoader;
  RunPump({Object("t_all", dir_.File("ok.qzs"))}, db_, env, state);
  EXPECT_EQ(state.rows[0].status, "Pump...,# SQL*Loader is not available here");
  // The counters carry over between runs on one state: one error from each of the three runs.
  EXPECT_EQ(state.counters.errors, 3);
}

// A bulk program that does not run or fails marks the object and the run goes on.
TEST_F(SqlitePump, BulkProgramsThatDoNotLoadMarkTheObject) {
  test::WriteSource(dir_.File("ok.qzs"), kAllTypes, {});
  test::StopAtPump progress(1000000);
  PumpEnvironment env = Env(progress);
  env.type = PumpType::SqlServerBcp;
  // An exit of -1 with an error text stands for a program that could not be started; the error
  // text takes the place of an exit code in the status.
  env.run_bcp = [](const std::string&, const std::string&, const std::string&) {
    return ProgramRun{-1, "", "Cannot start \"/opt/bcp\": No such file or directory"};
  };
  PumpState state;
  // Both objects are tried, because a failed bulk program does not stop the run.
  RunPump({Object("t_all", dir_.File("ok.qzs")), Object("t_all", dir_.File("ok.qzs"))}, db_, env,
          state);
  ASSERT_EQ(state.rows.size(), 2u);
  EXPECT_EQ(state.rows[1].status, "Pump...,# Cannot start \"/opt/bcp\": No such file or directory");
  EXPECT_EQ(state.counters.errors, 2);
  EXPECT_TRUE(Logged("Cannot start \"/opt/bcp\": No such file or directory on t_all"));

  env.type = PumpType::SqlLoader;
  std::vector<std::string> runs;
  env.run_sqlldr = [&](const std::string& table, const std::string& data) {
    runs.push_back(table + " " + data);
    // Exit 0 on the first call and 1 after it, so only the second object fails; the program's
    // output is shown after each run.
    return ProgramRun{runs.size() == 1 ? 0 : 1, "Load completed", ""};
  };
  state = PumpState{};
  prompter_.shown.clear();
  RunPump({Object("t_all", dir_.File("ok.qzs")), Object("t_all", dir_.File("ok.qzs"))}, db_, env,
          state);
  EXPECT_EQ(runs.size(), 2u);
  // SQL*Loader gets the table and the source file itself.
  EXPECT_EQ(runs[0], "t_all " + dir_.File("ok.qzs"));
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  EXPECT_EQ(state.rows[1].status, "Pump...,# SQL*Loader exit code 1");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Load completed", "Load completed"}));
  EXPECT_EQ(state.counters.errors, 1);
}

// The native loads take each object through the loader after the table check, count what
// it kept, and stop the run on a failed load as the direct pump does on a failing row.
TEST_F(SqlitePump, NativeLoadsDispatchEachObjectAndCountItsRows) {
  test::WriteSource(dir_.File("a.qzs"), kAllTypes, {});
  test::WriteSource(dir_.File("b.qzs"), kAllTypes, {});
  std::vector<std::string> too_many = kAllTypes;
  too_many.push_back("Mixed");
  test::WriteSource(dir_.File("short.qzs"), too_many, {});
  // Both native load types go through the same checks.
  for (PumpType type : {PumpType::PostgresCopy, PumpType::MariaDbLoadData}) {
    SCOPED_TRACE(PumpTypeName(type));
    const std::string name = PumpTypeName(type);
    test::StopAtPump progress(1000000);
    PumpEnvironment env = Env(progress);
    env.type = type;
    PumpState state;
    RunPump({Object("t_all", dir_.File("a.qzs"))}, db_, env, state);
    // Without a native_load hook the type is reported as not available and counted as an error.
    EXPECT_EQ(state.rows[0].status, "Pump...,# " + name + " is not available here");
    EXPECT_EQ(state.counters.errors, 1);

    std::vector<std::string> loaded;
    std::size_t field_count = 0;
    env.native_load = [&](const std::string& table, const std::vector<PumpField>& fields,
                          const std::string& source) {
      loaded.push_back(table + " " + source);
      field_count = fields.size();
      // The loader reports 5 rows for a.qzs and 7 for any other source.
      return NativeLoadRun{true, source == dir_.File("a.qzs") ? 5 : 7, {}};
    };
    state = PumpState{};
    RunPump({Object("t_all", dir_.File("a.qzs")), Object("t_all", dir_.File("short.qzs")),
             Object("t_all", dir_.File("b.qzs"))},
            db_, env, state);
    // The object failing the table check never reaches the loader.
    EXPECT_EQ(loaded, (std::vector<std::string>{"t_all " + dir_.File("a.qzs"),
                                                "t_all " + dir_.File("b.qzs")}));
    // The fields list all eleven columns of t_all, pic included, though the source holds ten
    // values per row.
    EXPECT_EQ(field_count, 11u);
    ASSERT_EQ(state.rows.size(), 3u);
    EXPECT_EQ(state.rows[0].status, "Pump...,OK");
    EXPECT_EQ(state.rows[0].records, 5);
    EXPECT_EQ(MarkOf(state.rows[1].status), StatusMark::Failed);
    EXPECT_EQ(state.rows[2].status, "Pump...,OK");
    EXPECT_EQ(state.rows[2].records, 7);
    // 5 + 7 = 12 in all, while object_records holds only the last object's 7.
    EXPECT_EQ(state.counters.total_records, 12);
    EXPECT_EQ(state.counters.object_records, 7);
    EXPECT_EQ(state.counters.errors, 1);
    EXPECT_TRUE(Logged("Completed Pumping into t_all"));

    loaded.clear();
    prompter_.shown.clear();
    env.native_load = [&](const std::string& table, const std::vector<PumpField>&,
                          const std::string&) {
      loaded.push_back(table);
      // A failed load with its reason: the first object fails, nothing is counted and the second
      // object is not loaded.
      return NativeLoadRun{false, 0, "duplicate key on line 3"};
    };
    state = PumpState{};
    RunPump({Object("t_all", dir_.File("a.qzs")), Object("t_all", dir_.File("b.qzs"))}, db_, env,
            state);
    EXPECT_EQ(loaded.size(), 1u);  // the run stopped
    EXPECT_EQ(state.rows[0].status, "Pump...,# 0 rows kept");
    EXPECT_EQ(state.counters.total_records, 0);
    EXPECT_EQ(state.counters.exceptions, 1);
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"A data pumping exception occurred on t_all"
                                       "\r\n\r\nduplicate key on line 3\r\n\r\n0 rows kept"});
  }
}

// Stage 2 writes a source of 300 rows from the sample customers profile into the temporary folder,
// and pumping it back must store every value as it was written.
TEST_F(SqlitePump, Stage2SourcesPumpBackValueForValue) {
  db_.Execute(
      "CREATE TABLE people (id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), "
      "born DATE, first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), "
      "active BOOLEAN, balance DECIMAL(12,2), code VARCHAR(10))");
  std::vector<AutoObject> objects(1);
  objects[0].object = "people";
  objects[0].profile = test::SamplesDir() + "/customers.qzd";
  objects[0].recs = "300";
  SilentProgress progress;
  auto profile = std::make_unique<DataProfile>();
  int layouts = 0;
  // The folder given is where the source is written, as people.qzs shows; the layout callback only
  // counts its calls.
  Stage2Environment stage{prompter_,          progress, RegionalChars{},    dir_.Path().string(),
                          AutomateMode::Auto, nullptr,  [&] { ++layouts; }, nullptr};
  Stage2Result staged = RunStage2(objects, *profile, stage);
  ASSERT_TRUE(staged.completed) << staged.error;
  EXPECT_EQ(Shown(), std::vector<std::string>{"Commence Data Pumping"});
  EXPECT_EQ(objects[0].source, dir_.File("people.qzs"));
  // After staging, the object has id "R", loaded 1 and a source named after the table.
  EXPECT_EQ(objects[0].id, "R");
  EXPECT_EQ(objects[0].loaded, 1);
  EXPECT_EQ(layouts, 1);

  test::StopAtPump never(1000000);
  PumpEnvironment env = Env(never);
  PumpState state;
  RunPump(objects, db_, env, state);
  // On failure the shown messages are printed along with the status.
  ASSERT_EQ(state.rows[0].status, "Pump...,OK") << ::testing::PrintToString(Shown());
  const auto source = test::ReadSourceRows(objects[0].source);
  ASSERT_EQ(source.size(), 300u);
  // The table is read ordered by id and compared with the file's rows in file order, so this
  // relies on the staged ids ascending.
  test::ExpectTableHolds(db_, "people",
                         {"id", "quantity", "ratio", "born", "first_name", "last_name", "company",
                          "active", "balance", "code"},
                         "id", source,
                         {test::SameText(), test::SameText(), test::SameNumber(),
                          test::Becomes(Iso), test::SameText(), test::SameText(), test::SameText(),
                          test::SameBoolean(), test::SameNumber(), test::SameText()});
}

// In Confirm mode a Yes goes on to the next object, whose missing profile stops the run; a No
// stops before that object is staged.
TEST_F(SqlitePump, Stage2StopsOnAMissingProfileAndAsksBetweenObjectsInConfirmMode) {
  std::vector<AutoObject> objects(2);
  objects[0].object = "a";
  objects[0].profile = test::SamplesDir() + "/customers.qzd";
  objects[0].recs = "5";
  objects[1].object = "b";
  objects[1].profile = dir_.File("missing.qzo");
  SilentProgress progress;
  auto profile = std::make_unique<DataProfile>();
  Stage2Environment stage{
      prompter_, progress, RegionalChars{}, dir_.Path().string(), AutomateMode::Confirm,
      nullptr,   nullptr,  nullptr};
  // The answer to the question asked after the first object.
  prompter_.answers.push_back(Answer::Yes);
  Stage2Result r = RunStage2(objects, *profile, stage);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Process next object?\r\nClick No to abort!",
                                      dir_.File("missing.qzo") + " automation file not found"}));
  objects[1].profile = objects[0].profile;
  // Back to "W" so that the first object is staged again.
  objects[0].id = "W";
  prompter_.shown.clear();
  prompter_.answers.push_back(Answer::No);
  r = RunStage2(objects, *profile, stage);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(objects[1].id, "W");  // not staged after No
  // A count of 1 is no count: without a way to ask, Stage 2 stops.
  objects[0].id = "W";
  objects[0].recs = "1";
  prompter_.shown.clear();
  // No answer is queued for this run, and it ends with the cancel error.
  r = RunStage2(objects, *profile, stage);
  EXPECT_EQ(r.error, "User cancelled Automation");
}

// Profiles of dates written month first, and of one column, staged and pumped; Stage 2
// refusing to write one source for two objects or over a file the run reads.
class SqliteStagedPump : public SqlitePump {
 protected:
  // Runs Stage 2 in Auto mode into the temporary folder, with inputs as the files the run reads;
  // profile_ is reused across calls.
  Stage2Result Stage(std::vector<AutoObject>& objects, std::vector<std::string> inputs = {}) {
    Stage2Environment stage{prompter_,          progress_, RegionalChars{}, dir_.Path().string(),
                            AutomateMode::Auto, nullptr,   nullptr,         nullptr};
    stage.input_files = std::move(inputs);
    return RunStage2(objects, profile_, stage);
  }
  static AutoObject Waiting(const std::string& table, const std::string& profile,
                            const std::string& rows) {
    AutoObject o;
    o.object = table;
    o.profile = profile;
    o.recs = rows;
    return o;
  }
  // Pumps the staged objects and returns the status of the first row; at() throws, failing the
  // test, if the run gave no row.
  std::string PumpStatus(const std::vector<AutoObject>& objects) {
    test::StopAtPump never(1000000);
    PumpEnvironment env = Env(never);
    PumpState state;
    RunPump(objects, db_, env, state);
    return state.rows.at(0).status;
  }
  // NULL values become the text "NULL" so that rows compare as plain strings.
  std::vector<std::vector<std::string>> Stored(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : db_.Query(sql).rows) {
      rows.emplace_back();
      for (const DbValue& v : row) rows.back().push_back(v.value_or("NULL"));
    }
    return rows;
  }
  SilentProgress progress_;
  DataProfile profile_;
};

// A Dates rule written year first with slashes, from 2000 to 2010, 10 characters wide.
const test::RuleRow kYearFirstDays{"Day",        "Dates",      "yyyy/mm/dd", "Rand",
                                   "2000/01/01", "2010/12/31", "",           "10"};

// Rows are read back by rowid, the insertion order, and each source text with '/' turned into '-'
// must start its stored date.
TEST_F(SqliteStagedPump, AOneColumnTableIsStagedAndPumped) {
  db_.Execute("CREATE TABLE days (day DATE)");
  test::SaveProfile(dir_.File("days.qzo"), {kYearFirstDays});
  std::vector<AutoObject> objects = {Waiting("days", dir_.File("days.qzo"), "40")};
  const Stage2Result staged = Stage(objects);
  ASSERT_TRUE(staged.completed) << staged.error;
  ASSERT_EQ(PumpStatus(objects), "Pump...,OK") << ::testing::PrintToString(Shown());
  const auto source = test::ReadSourceRows(objects[0].source);
  const auto stored = Stored("SELECT day FROM days ORDER BY rowid");
  ASSERT_EQ(source.size(), 40u);
  ASSERT_EQ(stored.size(), 40u);
  for (std::size_t r = 0; r < source.size(); ++r) {
    std::string iso = source[r][0];
    std::replace(iso.begin(), iso.end(), '/', '-');
    EXPECT_EQ(stored[r][0].substr(0, 10), iso) << "row " << r + 1;
  }
}

// Dates written month first must be stored as written, not reread day first when both parts could
// be months.
TEST_F(SqliteStagedPump, MonthFirstDatesArriveAsGenerated) {
  db_.Execute("CREATE TABLE stamps (day DATE, at TIMESTAMP)");
  test::SaveProfile(dir_.File("stamps.qzo"),
                    {{"Day", "Dates", "mm/dd/yyyy", "Rand", "01/01/2000", "12/31/2010", "", "10"},
                     {"At", "DateTimes", "mm/dd/yyyy hh:nn:ss", "Rand", "01/01/2000 00:00:00",
                      "12/31/2010 23:59:59", "", "19"}});
  std::vector<AutoObject> objects = {Waiting("stamps", dir_.File("stamps.qzo"), "300")};
  ASSERT_TRUE(Stage(objects).completed);
  ASSERT_EQ(PumpStatus(objects), "Pump...,OK") << ::testing::PrintToString(Shown());
  const auto source = test::ReadSourceRows(objects[0].source);
  const auto stored = Stored("SELECT day, at FROM stamps ORDER BY rowid");
  ASSERT_EQ(stored.size(), source.size());
  // mm/dd/yyyy puts the day at characters 3 and 4; a day of 12 or less is one the three orders
  // would read day first.
  int both_read_ways = 0;  // rows whose day could pass for a month
  for (std::size_t r = 0; r < source.size(); ++r) {
    both_read_ways += std::stoi(source[r][0].substr(3, 2)) <= 12;
    EXPECT_EQ(stored[r][0].substr(0, 10), test::IsoOfMonthFirst(source[r][0])) << "row " << r + 1;
    EXPECT_EQ(stored[r][1].substr(0, 19), test::IsoOfMonthFirst(source[r][1])) << "row " << r + 1;
  }
  // At least one such row must occur, or nothing here depends on the pattern.
  EXPECT_GT(both_read_ways, 0);
}

// Two objects bound to one source file are refused: the first is written with its 5 rows, the
// second stays waiting, and Stage 2 reports which object holds the file.
TEST_F(SqliteStagedPump, Stage2NeverWritesOneSourceForTwoObjects) {
  test::SaveProfile(dir_.File("days.qzo"), {kYearFirstDays});
  const std::string profile = dir_.File("days.qzo");
  // Names that differ only where a file name cannot follow them, and one table listed twice.
  for (const auto& [first, second] :
       {std::pair<std::string, std::string>{"a/b", "a_b"}, {"days", "days"}}) {
    SCOPED_TRACE(second);
    prompter_.shown.clear();
    std::vector<AutoObject> objects = {Waiting(first, profile, "5"), Waiting(second, profile, "7")};
    const Stage2Result r = Stage(objects);
    EXPECT_FALSE(r.completed);
    const std::string file = SourcePathFor(dir_.Path().string(), second);
    EXPECT_EQ(r.error, "The source " + file + " of " + second + " holds the object " + first +
                           " of this run");
    EXPECT_EQ(objects[1].id, "W");
    EXPECT_EQ(test::ReadSourceRows(file).size(), 5u);  // the first object's rows, untouched
  }
  // A source bound by hand to another object is not written over either.
  std::vector<AutoObject> objects = {Waiting("x", profile, "5"), Waiting("x_y", profile, "5")};
  objects[0].source = SourcePathFor(dir_.Path().string(), "x_y");
  objects[0].id = kIdReady;
  test::WriteFile(objects[0].source, "bound by hand");
  EXPECT_FALSE(Stage(objects).completed);
  EXPECT_EQ(test::ReadFile(objects[0].source), "bound by hand");
}

// Stage 2 refuses to write a source over a path among the run's input files, or over the profile
// it is reading.
TEST_F(SqliteStagedPump, Stage2NeverWritesOverAFileTheRunReads) {
  test::SaveProfile(dir_.File("days.qzo"), {kYearFirstDays});
  // The database pumped into named as the object's source would be.
  const std::string database = SourcePathFor(dir_.Path().string(), "days");
  test::WriteFile(database, "the database");
  std::vector<AutoObject> objects = {Waiting("days", dir_.File("days.qzo"), "5")};
  // The database's path is given as a file the run reads.
  EXPECT_FALSE(Stage(objects, {database}).completed);
  EXPECT_EQ(test::ReadFile(database), "the database");
  EXPECT_EQ(objects[0].id, "W");
  // The profile itself is refused the same way.
  objects = {Waiting("days", database, "5")};
  // Now the profile itself sits at the path that the source of days would take.
  test::SaveProfile(database, {kYearFirstDays});
  const std::string profile_bytes = test::ReadFile(database);
  EXPECT_FALSE(Stage(objects).completed);
  EXPECT_EQ(test::ReadFile(database), profile_bytes);
}

}  // namespace
}  // namespace qz
