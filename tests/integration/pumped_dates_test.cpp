// Dates written month first ("mm/dd/yyyy", the first date format of the list) reach the
// servers as they were generated: pumped row by row from Stage 2's source, loaded from that
// source with COPY and LOAD DATA, and loaded from the profile by `pump --bulk` whatever the
// server's own date settings. A `pump --bulk` stopped by Ctrl+C keeps nothing and exits 130.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "bulkcopy/native_pump.h"
#include "database/connection_string.h"
#include "database/pump_fixture.h"
#include "database/pumping.h"
#include "database/stage2.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

const std::vector<test::RuleRow> kMonthFirst = {
    {"day", "Dates", "mm/dd/yyyy", "Rand", "01/01/2000", "12/31/2010", "", "10"},
    {"at", "DateTimes", "mm/dd/yyyy hh:nn:ss", "Rand", "01/01/2000 00:00:00", "12/31/2010 23:59:59",
     "", "19"}};

using Rows = std::vector<std::string>;  // "day|at" per row, sorted

// The rows as the server must hold them: the generated texts read month first.
Rows Expected(const std::vector<std::vector<std::string>>& texts) {
  Rows rows;
  for (const auto& t : texts)
    rows.push_back(test::IsoOfMonthFirst(t[0]) + "|" + test::IsoOfMonthFirst(t[1]));
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Rows whose day could pass for a month: the ones a day-first reading swaps.
int Ambiguous(const std::vector<std::vector<std::string>>& texts) {
  int n = 0;
  for (const auto& t : texts) n += std::stoi(t[0].substr(3, 2)) <= 12;
  return n;
}

class PumpedDates : public ::testing::TestWithParam<const test::Server*> {
 protected:
  void SetUp() override {
    connection_ = GetParam()->connection();
    try {
      db_.Open(AddPassword(connection_, test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam()->label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    table_ = "qz_dates_" + std::to_string(::getpid());
    pg_ = GetParam()->dialect == test::Dialect::PostgreSQL;
    db_.Execute("DROP TABLE IF EXISTS " + table_);
    db_.Execute("CREATE TABLE " + table_ + " (day DATE, at " + (pg_ ? "TIMESTAMP" : "DATETIME") +
                ")");
    profile_path_ = dir_.File(table_ + ".qzo");
    test::SaveProfile(profile_path_, kMonthFirst);
    ::setenv("QUINTARA_DB_PASSWORD", test::Password().c_str(), 0);
  }
  void TearDown() override {
    ::unsetenv("PGDATESTYLE");
    if (db_.IsOpen() && !table_.empty()) db_.Execute("DROP TABLE IF EXISTS " + table_);
  }
  Rows Stored() {
    Rows rows;
    for (const auto& r : db_.Query("SELECT day, at FROM " + table_).rows)
      rows.push_back(r[0].value_or("NULL") + "|" + r[1].value_or("NULL").substr(0, 19));
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // Stage 2 of the table's profile; the source's rows.
  std::vector<AutoObject> Staged(int rows) {
    std::vector<AutoObject> objects(1);
    objects[0].object = table_;
    objects[0].profile = profile_path_;
    objects[0].recs = std::to_string(rows);
    SilentProgress progress;
    DataProfile profile;
    Stage2Environment stage{prompter_,          progress, RegionalChars{}, dir_.Path().string(),
                            AutomateMode::Auto, nullptr,  nullptr,         nullptr};
    const Stage2Result staged = RunStage2(objects, profile, stage);
    EXPECT_TRUE(staged.completed) << staged.error;
    return objects;
  }
  PumpState Pump(const std::vector<AutoObject>& objects, PumpType type) {
    test::StopAtPump progress(1000000);
    PumpEnvironment env{prompter_, progress, nullptr};
    env.type = type;
    if (type != PumpType::DatabaseDirect)
      env.native_load = NativeLoader({type, connection_, test::Password(), env.chars}, progress);
    PumpState state;
    RunPump(objects, db_, env, state);
    return state;
  }
  std::vector<std::string> CliConnection() const { return {"--connection", connection_}; }

  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  std::string connection_, table_, profile_path_;
  bool pg_ = false;
};

TEST_P(PumpedDates, Stage2SourcesArriveAsGenerated) {
  const std::vector<AutoObject> objects = Staged(300);
  const auto texts = test::ReadSourceRows(objects[0].source);
  ASSERT_EQ(texts.size(), 300u);
  ASSERT_GT(Ambiguous(texts), 0);
  // Row by row, then with the server's own bulk load.
  for (PumpType type :
       {PumpType::DatabaseDirect, pg_ ? PumpType::PostgresCopy : PumpType::MariaDbLoadData}) {
    SCOPED_TRACE(PumpTypeName(type));
    db_.Execute("DELETE FROM " + table_);
    const PumpState state = Pump(objects, type);
    ASSERT_EQ(state.rows.at(0).status, "Pump...,OK") << prompter_.LastText();
    EXPECT_EQ(Stored(), Expected(texts));
  }
}

TEST_P(PumpedDates, BulkPumpSendsTheGeneratedDatesWhateverTheServerSettings) {
  // The profile's own texts, made with the same seed.
  const test::Outcome exported =
      test::RunCli({"--seed", "7", "export", profile_path_, "-o", dir_.File("rows.csv"), "--rows",
                    "300", "--layout", "csv", "--no-header"},
                   dir_);
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::vector<std::vector<std::string>> texts;
  {
    std::istringstream in(test::ReadFile(dir_.File("rows.csv")));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      texts.push_back({line.substr(0, line.find(',')), line.substr(line.find(',') + 1)});
    }
  }
  ASSERT_EQ(texts.size(), 300u);
  ASSERT_GT(Ambiguous(texts), 0);
  // A server that reads dates day first: PostgreSQL told so through libpq's environment.
  if (pg_) ::setenv("PGDATESTYLE", "ISO, DMY", 1);
  std::vector<std::string> args = {
      "--seed",  "7",    "pump",   profile_path_, "--bulk", pg_ ? "copy" : "load-data",
      "--table", table_, "--rows", "300"};
  for (const std::string& a : CliConnection()) args.push_back(a);
  const test::Outcome pumped = test::RunCli(args, dir_);
  ASSERT_EQ(pumped.status, 0) << pumped.err;
  EXPECT_EQ(Stored(), Expected(texts));
}

// Starts the program; its process id.
pid_t Start(const std::vector<std::string>& args, const test::TempDir& dir) {
  std::vector<std::string> all = {test::CliPath()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST_P(PumpedDates, ABulkPumpStoppedByCtrlCKeepsNothing) {
  // Numbers only: every server takes them as written, whatever happens to dates.
  db_.Execute("DROP TABLE " + table_);
  db_.Execute("CREATE TABLE " + table_ + " (n INTEGER)");
  const std::string profile = dir_.File("numbers.qzo");
  test::SaveProfile(profile, {{"n", "Integers", "Integer", "Rand2", "0", "32767", "", "6"}});
  std::vector<std::string> args = {"pump",    profile, "--bulk", pg_ ? "copy" : "load-data",
                                   "--table", table_,  "--rows", "1000000"};
  for (const std::string& a : CliConnection()) args.push_back(a);
  const pid_t pid = Start(args, dir_);
  ASSERT_GT(pid, 0);
  // The signal comes once the server is taking the rows: for LOAD DATA that is after the
  // temporary file is whole, while the statement runs.
  DbConnection watch;
  watch.Open(AddPassword(connection_, test::Password()));
  const std::string running =
      pg_ ? "SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE 'COPY %" + table_ + "%'"
          : "SELECT COUNT(*) FROM information_schema.processlist WHERE info LIKE 'LOAD DATA %" +
                table_ + "%'";
  bool seen = false;
  int status = 0;
  for (int i = 0; i < 6000 && !seen; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the load ended before it was seen";
    seen = watch.Query(running).rows.at(0).at(0).value_or("0") != "0";
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(seen);
  ::kill(pid, SIGINT);
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130) << test::ReadFile(dir_.File("stderr"));
  EXPECT_NE(test::ReadFile(dir_.File("stderr")).find("Nothing was loaded into " + table_),
            std::string::npos);
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM " + table_).rows.at(0).at(0).value_or(""), "0");
}

INSTANTIATE_TEST_SUITE_P(Servers, PumpedDates,
                         ::testing::Values(&test::kServers[0], &test::kServers[1]),
                         [](const auto& info) { return std::string(info.param->label); });

}  // namespace
}  // namespace qz
