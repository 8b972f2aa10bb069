// The runner against a stand-in loader of ours: output as it comes, error text merged, exit
// codes, input closed, environment, a child that never ends, paths with blanks.
#include "bulkcopy/process_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/progress.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Path of the loader program every test here runs, taken from the QUINTARA_FAKE_LOADER macro; its
// first argument picks what it does.
const std::string kFake = QUINTARA_FAKE_LOADER;

// The other two members are value-initialized, so by default the child gets no standard input text
// and no extra settings beyond the arguments.
CommandLine Fake(std::vector<std::string> args) {
  return CommandLine{kFake, std::move(args), {}, {}};
}

// Progress that pumps on every call and stops once told to.
class StopWhen : public Progress {
 public:
  // Start is called here so the object is already running when RunCommand gets it, and the
  // predicate is then checked on each pump.
  explicit StopWhen(std::function<bool()> stop)
      : Progress(std::chrono::milliseconds(0)), stop_(std::move(stop)) {
    Start();
  }

 protected:
  // Once the predicate is true, Stop ends the progress, which RunCommand reports as a cancelled
  // run, as the hang test below expects.
  void DoPump() override {
    if (stop_()) Stop();
  }

 private:
  std::function<bool()> stop_;
};

TEST(ProcessRunner, OutputArrivesInPiecesAndIsKeptWhole) {
  SilentProgress progress;
  std::vector<std::string> pieces;
  RunOptions options;
  options.on_output = [&](std::string_view piece) { pieces.emplace_back(piece); };
  // "pieces 4" makes the loader print four lines that must reach on_output in more than one call
  // and also be gathered whole in r.output.
  const auto r = RunCommand(Fake({"pieces", "4"}), options, progress);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.output, "piece 1\npiece 2\npiece 3\npiece 4\n");
  EXPECT_GT(pieces.size(), 1u);  // read as it came, not once at the end
  std::string joined;
  for (const auto& p : pieces) joined += p;
  EXPECT_EQ(joined, r.output);
}

TEST(ProcessRunner, ErrorTextMergedAndExitCodesKept) {
  SilentProgress progress;
  // In "stderr" mode the loader writes one line to each stream, and both must show up in the one
  // output text.
  auto r = RunCommand(Fake({"stderr"}), {}, progress);
  EXPECT_NE(r.output.find("to out\n"), std::string::npos);
  EXPECT_NE(r.output.find("to err\n"), std::string::npos);
  // Each exit code comes back unchanged; a nonzero code alone is no error, so error stays empty
  // and only Succeeded turns false.
  for (int code : {0, 1, 3, 42}) {
    r = RunCommand(Fake({"exit", std::to_string(code)}), {}, progress);
    EXPECT_EQ(r.exit_code, code);
    EXPECT_EQ(r.Succeeded(), code == 0);
    EXPECT_TRUE(r.error.empty());
  }
  // A crash gives no normal exit code, so the runner fills error instead.
  r = RunCommand(Fake({"crash"}), {}, progress);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(r.error.empty());
}

TEST(ProcessRunner, ArgumentsReachTheChildUnsplitAndUninterpreted) {
  SilentProgress progress;
  // Each argument must reach the child as exactly one argv entry: the blank, dollar sign,
  // semicolon, quotes and the empty string get no shell treatment, and the loader prints each in
  // brackets.
  const auto r = RunCommand(Fake({"args", "two words", "$HOME", "a;b", "'q'", ""}), {}, progress);
  EXPECT_EQ(r.output, "[two words]\n[$HOME]\n[a;b]\n['q']\n[]\n");
}

TEST(ProcessRunner, InputIsGivenThenClosedAndEnvironmentAdded) {
  SilentProgress progress;
  auto cl = Fake({"stdin"});
  EXPECT_EQ(RunCommand(cl, {}, progress).output, "got:|\n");  // ends: input closed
  // With standard_input set, the text is handed to the child before its input is closed, so the
  // loader echoes it and then its end marker.
  cl.standard_input = "secret\n";
  EXPECT_EQ(RunCommand(cl, {}, progress).output, "got:secret\n|\n");
  RunOptions options;
  // Entries in options.environment are added to the child's environment; "env" mode prints the
  // named variable.
  options.environment["QZ_FAKE_VALUE"] = "from the runner";
  EXPECT_EQ(RunCommand(Fake({"env", "QZ_FAKE_VALUE"}), options, progress).output,
            "from the runner\n");
}

TEST(ProcessRunner, StopRequestAndTimeoutEndANeverEndingChild) {
  std::string seen;
  RunOptions options;
  options.on_output = [&](std::string_view piece) { seen += piece; };
  // The predicate reads what on_output collected, so the stop comes only after "waiting" has been
  // printed, and the kept output is exactly that line.
  StopWhen progress([&] { return seen.find("waiting") != std::string::npos; });
  auto r = RunCommand(Fake({"hang"}), options, progress);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.output, "waiting\n");

  SilentProgress running;
  RunOptions limited;
  // With no stop request, the 300 ms timeout ends the same child; a timeout sets timed_out and an
  // error text, where the stop request set cancelled.
  limited.timeout = std::chrono::milliseconds(300);
  r = RunCommand(Fake({"hang"}), limited, running);
  EXPECT_TRUE(r.timed_out);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_FALSE(r.error.empty());
}

TEST(ProcessRunner, ProgramAndFolderWithBlanks) {
  test::TempDir dir;
  const auto folder = dir.Path() / "my tools";
  std::filesystem::create_directories(folder);
  const auto program = folder / "fake loader";
  std::filesystem::copy_file(kFake, program);
  SilentProgress progress;
  RunOptions options;
  options.working_folder = folder.string();
  // Both the program path and the working folder contain blanks; "cwd" prints the child's current
  // folder, compared with the canonical path in case the temporary folder lies behind a link.
  const auto r = RunCommand(CommandLine{program.string(), {"cwd"}, {}, {}}, options, progress);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.output, std::filesystem::canonical(folder).string() + "\n");

  // A program that does not exist is not started, and the error text names the missing path.
  const auto missing =
      RunCommand(CommandLine{(folder / "absent").string(), {}, {}, {}}, {}, progress);
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("absent"), std::string::npos);
}

}  // namespace
}  // namespace qz
