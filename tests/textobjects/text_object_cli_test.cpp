// quintara-cli show, check, make and export on a profile with text objects, run as a user runs
// them: the file beside the profile, a Windows path stored, and a file that has gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/test_support.h"

namespace qz {
namespace {

// status stays -1 when the child did not exit normally.
struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunCli(const std::string& args, const test::TempDir& dir) {
  // /proc/self/exe gives the test binary's path. The CLI is looked for in a bin folder beside the
  // folder that holds the test binary.
  auto self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string cli = (self.parent_path().parent_path() / "bin" / "quintara-cli").string();
  const std::string out = dir.File("stdout"), err = dir.File("stderr");
  // --settings points at a file inside the temporary folder. Stdout and stderr are redirected to
  // files there and read back after the run.
  const std::string command = "'" + cli + "' --settings '" + dir.File("q.conf") + "' " + args +
                              " >'" + out + "' 2>'" + err + "'";
  Outcome o;
  int status = std::system(command.c_str());
  // std::system returns a wait status; WIFEXITED and WEXITSTATUS take the exit code from it.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = test::ReadFile(out);
  o.err = test::ReadFile(err);
  return o;
}

class TextObjectCliTest : public ::testing::Test {
 protected:
  // A count column and two columns of one text object whose stored path is a Windows path:
  // the file is found beside the profile.
  void SetUp() override {
    // The separator is a semicolon, and one quoted name contains it.
    test::WriteFile(dir.File("codes.csv"), "Code;Name\r\nA;\"Smith; J\"\r\nB;Lee\r\nC;Ng\r\n");
    DataProfile p;
    int r = p.AddRow();
    const std::string format = "C:\\Data\\codes.csv";
    // set writes every cell that a row of this object needs. Both rows share one Format, which is
    // what ties them to one object.
    auto set = [&](int row, const char* id, const char* name, const std::string& range,
                   const char* start) {
      p.SetCell(Col::Id, row, id);
      p.SetCell(Col::Name, row, name);
      p.SetCell(Col::Type, row, "TextObject");
      p.SetCell(Col::Format, row, format);
      p.SetCell(Col::Range, row, range);
      p.SetCell(Col::Start, row, start);
      p.SetCell(Col::Width, row, "8");
      p.SetCell(Col::Done, row, kDoneChecked);
    };
    set(r, "G-0", "Code", std::string("1|0|0|1\xB6") + "1|2", "1");
    r = p.AddRow();
    set(r, "G-0", "Name", "", "2");
    std::string error;
    // The error text is printed only if saving fails.
    ASSERT_TRUE(SaveProfileFile(dir.File("objects.qzd"), p, &error)) << error;
  }
  test::TempDir dir;
};

TEST_F(TextObjectCliTest, ShowAndCheck) {
  Outcome o = RunCli("show '" + dir.File("objects.qzd") + "'", dir);
  EXPECT_EQ(o.status, 0);
  // show prints each row as tab-separated cells, in the order of the profile's columns, with the
  // stored Windows path unchanged.
  EXPECT_EQ(o.out,
            std::string("G-0\tCode\tTextObject\tC:\\Data\\codes.csv\t1|0|0|1\xB6") +
                "1|2\t1\t\t\t8\t1\nG-0\tName\tTextObject\tC:\\Data\\codes.csv\t\t2\t\t\t8\t1\n");
  o = RunCli("check '" + dir.File("objects.qzd") + "'", dir);
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  EXPECT_EQ(o.out, "complete\n");
}

TEST_F(TextObjectCliTest, MakeAndExportCarryTheFilesValues) {
  Outcome o = RunCli("make '" + dir.File("objects.qzd") + "' --rows 4 --restart-text-objects -o '" +
                         dir.File("made.txt") + "'",
                     dir);
  ASSERT_EQ(o.status, 0) << o.err;
  // The file has 3 data rows. With --restart-text-objects, row 4 starts again at "A". The title
  // line becomes the first line of the output.
  EXPECT_EQ(test::ReadFile(dir.File("made.txt")),
            "Code\tName\r\nA\tSmith; J\r\nB\tLee\r\nC\tNg\r\nA\tSmith; J\r\n");
  o = RunCli("export '" + dir.File("objects.qzd") + "' --rows 3 -o '" + dir.File("out.csv") + "'",
             dir);
  ASSERT_EQ(o.status, 0) << o.err;
  // export quotes every field, and the quoted semicolon stays inside its field.
  EXPECT_EQ(test::ReadFile(dir.File("out.csv")),
            "\"Code\",\"Name\"\r\n\"A\",\"Smith; J\"\r\n\"B\",\"Lee\"\r\n\"C\",\"Ng\"\r\n");
}

TEST_F(TextObjectCliTest, ShortObjectNeedsYesOrRestart) {
  const std::string args =
      "export '" + dir.File("objects.qzd") + "' --rows 5 -o '" + dir.File("out.csv") + "'";
  Outcome o = RunCli(args, dir);
  // Five rows from three data rows fail with status 1, and no output file is written.
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("quintara-cli: One or more TextObjects has fewer data rows"),
            std::string::npos);
  EXPECT_NE(o.err.find("Error: Insufficient TextObject rows for required output data."),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv")));
  o = RunCli(args + " --yes", dir);
  EXPECT_EQ(o.status, 0) << o.err;
  // With --yes, the two missing rows are written as empty fields.
  EXPECT_EQ(test::ReadFile(dir.File("out.csv")),
            "\"Code\",\"Name\"\r\n\"A\",\"Smith; J\"\r\n\"B\",\"Lee\"\r\n\"C\",\"Ng\"\r\n"
            "\"\",\"\"\r\n\"\",\"\"\r\n");
}

TEST_F(TextObjectCliTest, GoneFileFailsMakeAndExportWithItsName) {
  std::filesystem::remove(dir.File("codes.csv"));
  Outcome o = RunCli(
      "export '" + dir.File("objects.qzd") + "' --rows 3 -o '" + dir.File("out.csv") + "'", dir);
  EXPECT_EQ(o.status, 1);
  // The message names the path as stored, not the path it was looked for at.
  EXPECT_NE(o.err.find("quintara-cli: C:\\Data\\codes.csv file not found.\n"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("quintara-cli: Error loading TextObjects\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv")));
  o = RunCli("make '" + dir.File("objects.qzd") + "' --rows 3 -o '" + dir.File("made.txt") + "'",
             dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("C:\\Data\\codes.csv file not found."), std::string::npos) << o.err;
  // make spells "Text Objects" with a space; export does not.
  EXPECT_NE(o.err.find("Error loading Text Objects"), std::string::npos);
}

// A text object's file is read by the run: naming it as the output is refused, as the profile
// is, and the file stays as it was.
TEST_F(TextObjectCliTest, ATextObjectsFileIsNeverTheOutput) {
  const std::string before = test::ReadFile(dir.File("codes.csv"));
  // Both commands are refused in the same way, and the input's bytes are compared after each run.
  for (const std::string& command : {"export '" + dir.File("objects.qzd") + "' --rows 2 -o '",
                                     "make '" + dir.File("objects.qzd") + "' --rows 2 -o '"}) {
    Outcome o = RunCli(command + dir.File("codes.csv") + "'", dir);
    EXPECT_EQ(o.status, 1) << command << o.err;
    EXPECT_NE(o.err.find("Cannot write \"" + dir.File("codes.csv") + "\": it is the input file"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(test::ReadFile(dir.File("codes.csv")), before) << command;
  }
}

}  // namespace
}  // namespace qz
