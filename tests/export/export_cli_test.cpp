// quintara-cli export and crc, run as a user runs them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/test_support.h"

extern char** environ;

namespace qz {
namespace {

std::string CliPath() {
  auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "bin" / "quintara-cli").string();
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs quintara-cli with args; stop_after_ms > 0 sends Ctrl+C (SIGINT) after that long.
Outcome RunCli(const std::vector<std::string>& args, const test::TempDir& dir,
               int stop_after_ms = 0) {
  std::string out = dir.File("stdout"), err = dir.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {CliPath()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  Outcome o;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return o;
  posix_spawn_file_actions_destroy(&actions);
  if (stop_after_ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(stop_after_ms));
    kill(pid, SIGINT);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = test::ReadFile(out);
  o.err = test::ReadFile(err);
  return o;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataProfile p;
    auto add = [&p](const char* name, const char* type, const char* format, const char* range,
                    const char* start, const char* stop, const char* order, const char* width) {
      int r = p.AddRow();
      const char* cells[] = {"G", name, type, format, range, start, stop, order, width};
      for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
      p.SetCell(Col::Done, r, 1);
    };
    add("Id", "Integers", "Integer", "Sequ0", "1", "1000", "LH", "6");
    add("Answer", "Logical", "Yes,No", "Sequ", "", "", "LH", "3");
    std::string error;
    ASSERT_TRUE(SaveProfileFile(dir.File("p.qzd"), p, &error)) << error;
  }
  test::TempDir dir;
};

TEST_F(CliTest, ExportsEachLayoutWithItsFlags) {
  struct Case {
    std::vector<std::string> flags;
    std::string expected;
  } cases[] = {
      {{}, "\"Id\",\"Answer\"\r\n1,\"Yes\"\r\n2,\"No\"\r\n"},
      {{"--csv-separator", "~", "--no-csv-quote", "--no-header"}, "1~Yes\r\n2~No\r\n"},
      {{"--layout", "delimited", "--separator", "tab", "--text-delimiter", "single"},
       "'Id'\t'Answer'\r\n1\t'Yes'\r\n2\t'No'\r\n"},
      {{"--layout", "fixed", "--align", "right"}, "     1Yes\r\n     2 No\r\n"},
      {{"--layout", "sql", "--table", "T", "--field-quote", "none", "--value-quote", "single",
        "--terminator", ";"},
       "INSERT INTO T (Id,Answer)\r\nVALUES(1,'Yes');\r\nINSERT INTO T "
       "(Id,Answer)\r\nVALUES(2,'No');\r\n"},
      {{"--layout", "delimited", "--automation"},
       "Warning, modifying this data may cause unpredictable errors!\r\n"
       "SVK2AHIntegers\tLogical@16EVK2AH\r\nAsTypeVK2@0\t0\r\n1\tYes\r\n2\tNo\r\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--seed", "1", "export", dir.File("p.qzd"), "-o",
                                     dir.File("out"), "--rows", "2"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    Outcome o = RunCli(args, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(test::ReadFile(dir.File("out")), c.expected) << c.flags.size();
  }
}

TEST_F(CliTest, FixedWidthSaysOnStderrWhichValuesWereCut) {
  DataProfile p;
  std::string error;
  ASSERT_TRUE(LoadProfileFile(dir.File("p.qzd"), p, &error)) << error;
  p.SetCell(Col::Width, 2, "2");
  ASSERT_TRUE(SaveProfileFile(dir.File("narrow.qzd"), p, &error)) << error;
  Outcome o = RunCli({"--seed", "1", "export", dir.File("narrow.qzd"), "-o", dir.File("out"),
                      "--rows", "2", "--layout", "fixed"},
                     dir);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(test::ReadFile(dir.File("out")), "1     Ye\r\n2     No\r\n");
  EXPECT_NE(o.err.find("Values longer than their Width were cut: Answer 1"), std::string::npos)
      << o.err;
}

TEST_F(CliTest, RefusesAnIncompleteProfileAsTheWindowDoes) {
  DataProfile p;
  std::string error;
  ASSERT_TRUE(LoadProfileFile(dir.File("p.qzd"), p, &error)) << error;
  int r = p.AddRow();
  const char* cells[] = {"G",          "Day",        "Dates", "dd-mm-yyyy", "Rand",
                         "01-01-2000", "02-01-2000", "",      "10"};
  for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
  p.SetCell(Col::Done, r, 1);
  ASSERT_TRUE(SaveProfileFile(dir.File("blank.qzd"), p, &error)) << error;
  Outcome o = RunCli({"export", dir.File("blank.qzd"), "-o", dir.File("out"), "--rows", "2"}, dir);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("Incorrect Format Character!"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

TEST_F(CliTest, RefusesIncompleteChoicesWithAMessage) {
  struct Case {
    std::vector<std::string> flags;
    std::string message;
  } cases[] = {
      {{"--layout", "sql"}, "sql export needs --table"},
      {{"--layout", "delimited", "--separator", ";"}, "needs --separator and --text-delimiter"},
      {{"--layout", "delimited", "--separator", ";", "--text-delimiter", ","},
       "Can't use reserved character"},
      {{"--layout", "json"}, "--layout"},
      {{"--rows", "0"}, "--rows"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export", dir.File("p.qzd"), "-o", dir.File("bad"),
                                     "--rows", "2"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    Outcome o = RunCli(args, dir);
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad")));
  }
  Outcome missing = RunCli({"export", dir.File("none.qzd"), "-o", dir.File("bad"), "--rows", "1"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("Error reading data profile."), std::string::npos) << missing.err;
}

TEST_F(CliTest, CtrlCStopsCleanlyKeepingTheRowsWritten) {
  Outcome o = RunCli({"export", dir.File("p.qzd"), "-o", dir.File("big.csv"), "--rows",
                      "2000000000"},
                     dir, 500);
  EXPECT_EQ(o.status, 130) << o.err;
  EXPECT_NE(o.err.find("VK has stopped creating data"), std::string::npos) << o.err;
  std::string bytes = test::ReadFile(dir.File("big.csv"));
  ASSERT_GT(bytes.size(), 20u);
  EXPECT_EQ(bytes.substr(0, 26), "\"Id\",\"Answer\"\r\n1,\"Yes\"\r\n2,");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");  // the last row is whole
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.csv.part")));
}

TEST_F(CliTest, CrcPrintsTheFilesCrc) {
  test::WriteFile(dir.File("digits"), "123456789");
  Outcome o = RunCli({"crc", dir.File("digits")}, dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "CBF43926\n");
  o = RunCli({"crc", dir.File("missing")}, dir);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("Error getting CRC value for " + dir.File("missing")), std::string::npos);
}

}  // namespace
}  // namespace qz
