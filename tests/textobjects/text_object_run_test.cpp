/*
 * Runs whole builds and exports over a profile whose TextObject rows read a small CSV written in
 * SetUp, and checks how values are taken in turn, restarted, asked about or refused.
 * TwoColumnObject fills the profile. BuildColumn then runs RunFill into the fixture's store and
 * reads one column back, while Export runs RunExport into a memory sink. The scripted prompter
 * gives each queued answer and records every question shown, so a test can check that a question
 * came up once or not at all. The restart setting is global, so SetUp and TearDown both turn it
 * off to keep one test from leaking it into the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "buildgrid/build_store.h"
#include "buildgrid/fill_run.h"
#include "export/export_writer.h"
#include "platform/scripted_prompter.h"
#include "session/session.h"
#include "settings/settings.h"
#include "support/test_support.h"
#include "textobjects/text_object_load.h"
#include "textobjects/text_object_sources.h"

namespace qz {
namespace {

class TextObjectRunTest : public ::testing::Test {
 protected:
  Session session;  // the runs below work on its parts
  void SetUp() override {
    // Ties text-object loading to this session's sources, cache and settings before any test
    // builds a profile.
    UseTextObjects(session.Sources(), session.text_objects.cache, session.settings.settings);
    TheSettings().restart_text_object = false;
    // An empty folder means stored paths are used as given, as the first check in
    // StoredPathsFallBackToTheProfilesFolder shows; that test sets a folder and clears it again at
    // its end.
    SetTextObjectFolder("");
    path = dir.File("codes.csv");
    // A title line and three data lines; the quoted "Smith, J" holds the separator, so a reader
    // that ignored quotes would find four fields on that line instead of three.
    test::WriteFile(path, "Code,Name,Qty\r\nA,\"Smith, J\",1\r\nB,Lee,2\r\nC,Ng,3\r\n");
  }
  // Tests switch restart on midway, and the setting outlives the fixture, so it is reset here as
  // well as in SetUp.
  void TearDown() override { TheSettings().restart_text_object = false; }

  // One object on columns 1 and 2 of the file, then a column of its own.
  void TwoColumnObject(const std::string& format) {
    profile.Clear();
    int r = profile.AddRow();
    // The first row carries the head range: the settings text 0|0|0|1, which the settings test
    // pairs with a comma separator, double-quote delimiter, title line and stripping, then the
    // \xB6 byte and the column list 1|2|, whose trailing bar marks that the list stops short of
    // the file's last column, 3.
    Set(r, "G-0", "Code", format, std::string("0|0|0|1\xB6") + "1|2|", "1");
    r = profile.AddRow();
    // The second row of the same object has an empty range and starts at column 2, so it takes the
    // Name column while the first row, starting at 1, takes Code.
    Set(r, "G-0", "Name", format, "", "2");
  }
  void Set(int r, const std::string& id, const std::string& name, const std::string& format,
           const std::string& range, const std::string& start) {
    profile.SetCell(Col::Id, r, id);
    profile.SetCell(Col::Name, r, name);
    profile.SetCell(Col::Type, r, "TextObject");
    profile.SetCell(Col::Format, r, format);
    profile.SetCell(Col::Range, r, range);
    profile.SetCell(Col::Start, r, start);
    profile.SetCell(Col::Width, r, "8");
    profile.SetCell(Col::Done, r, kDoneChecked);
  }
  std::vector<std::string> BuildColumn(int column, int n, FillRunResult* result = nullptr) {
    SilentProgress progress;
    FillRunEnv env;
    env.prompter = &prompter;
    // The store keeps its cells between calls, and rows are read back numbered 1 to n.
    FillRunResult r = RunFill(profile, n, store, progress, env);
    if (result) *result = r;
    std::vector<std::string> values;
    for (int i = 1; i <= n; ++i) values.emplace_back(store.CellText(column, i));
    return values;
  }
  // With the header off the bytes hold data lines only, each field quoted and each line ended by
  // CR LF, as the expected strings show.
  ExportResult Export(std::int64_t rows, std::string& bytes) {
    ExportSettings s;
    s.layout = ExportLayout::Csv;
    s.header = false;
    s.rows = rows;
    MemorySink sink;
    SilentProgress progress;
    ExportEnvironment env;
    env.prompter = &prompter;
    ExportResult result = RunExport(profile, s, sink, progress, env);
    bytes = sink.Bytes();
    return result;
  }

  test::TempDir dir;
  std::string path;
  DataProfile profile;
  BuildStore store;
  ScriptedPrompter prompter;
};

TEST_F(TextObjectRunTest, BuildTakesEachValueInTurnThenRestartsOrStops) {
  TwoColumnObject(path);
  // Restart off: the three data lines fill rows 1 to 3 and rows 4 to 7 stay empty; a build asks
  // nothing, as the last check shows.
  EXPECT_EQ(BuildColumn(2, 7), (std::vector<std::string>{"Smith, J", "Lee", "Ng", "", "", "", ""}));
  TheSettings().restart_text_object = true;
  // Restart on: 7 rows cycle the 3 lines, giving A B C, A B C, then A.
  EXPECT_EQ(BuildColumn(1, 7), (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A"}));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TextObjectRunTest, ExportTakesEachValueInTurnThenRestartsOrAsks) {
  TwoColumnObject(path);
  TheSettings().restart_text_object = true;
  std::string bytes;
  ExportResult result = Export(4, bytes);
  EXPECT_TRUE(result.written);
  // Four rows from three lines with restart on: row 4 wraps back to A and Smith, J.
  EXPECT_EQ(bytes, "\"A\",\"Smith, J\"\r\n\"B\",\"Lee\"\r\n\"C\",\"Ng\"\r\n\"A\",\"Smith, J\"\r\n");
  EXPECT_TRUE(prompter.shown.empty());

  // Restart off and too few lines: asked once; Yes writes empty values past the end.
  TheSettings().restart_text_object = false;
  prompter.answers = {Answer::Yes};
  result = Export(4, bytes);
  EXPECT_TRUE(result.written);
  EXPECT_EQ(bytes, "\"A\",\"Smith, J\"\r\n\"B\",\"Lee\"\r\n\"C\",\"Ng\"\r\n\"\",\"\"\r\n");
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The question names the file, its 3 data rows and the 4 rows required.
  EXPECT_EQ(prompter.shown[0].text, TextObjectShortageQuestion(path, 3, 4));
  EXPECT_EQ(prompter.shown[0].text,
            "One or more TextObjects has fewer data rows\r\nthan the total output data rows "
            "required.\r\nThis will create [NULL] or possibly invalid data in the output "
            "file.\r\n\r\n" +
                path +
                " has 3 data rows.\r\nTotal data rows required is 4\r\n\r\n"
                "This condition is only reported once.\r\nAre you sure you want to continue?");
  EXPECT_EQ(prompter.shown[0].buttons, Buttons::YesNo);

  // No ends the run before a row is written.
  prompter.answers = {Answer::No};
  // With No, nothing is written, the run counts as not started and the sink stays empty.
  result = Export(4, bytes);
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(result.not_started);
  EXPECT_EQ(result.error, "Error: Insufficient TextObject rows for required output data.");
  EXPECT_EQ(bytes, "");
  // Enough lines: nothing asked.
  prompter.shown.clear();
  // Three rows match the three data lines, so no shortage is found even with restart off.
  result = Export(3, bytes);
  EXPECT_TRUE(result.written);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(TextObjectRunTest, SecondObjectOnTheSameFileReadsItsOwnColumns) {
  TwoColumnObject(path);
  int r = profile.AddRow();
  // The path followed by \xB6 and 1 is the format UniqueTextObjectFormat gives a second object on
  // one file; its head range lists only column 3.
  const std::string second = path +
                             "\xB6"
                             "1";
  Set(r, "G-6", "Qty", second, std::string("0|0|0|1\xB6") + "3", "3");
  TheSettings().restart_text_object = true;
  std::string bytes;
  ASSERT_TRUE(Export(2, bytes).written);
  EXPECT_EQ(bytes, "\"A\",\"Smith, J\",\"1\"\r\n\"B\",\"Lee\",\"2\"\r\n");
  // The build cycles the Qty column: 1, 2, 3, then 1 again.
  EXPECT_EQ(BuildColumn(3, 4), (std::vector<std::string>{"1", "2", "3", "1"}));
}

TEST_F(TextObjectRunTest, TextObjectsBesideGeneratedColumnsKeepTheirRows) {
  TwoColumnObject(path);
  int r = profile.AddRow();
  profile.SetCell(Col::Name, r, "Qty");
  profile.SetCell(Col::Type, r, "Integers");
  profile.SetCell(Col::Format, r, "Integer");
  profile.SetCell(Col::Range, r, "Rand2");
  profile.SetCell(Col::Start, r, "1");
  profile.SetCell(Col::Stop, r, "9");
  profile.SetCell(Col::Width, r, "1");
  profile.SetCell(Col::Done, r, kDoneChecked);
  TheSettings().restart_text_object = true;
  std::string bytes;
  // 3000 rows with a generated Integers column beside the objects; each line must still pair the
  // code and name from one data line, cycling every three rows.
  ASSERT_TRUE(Export(3000, bytes).written);
  const char* codes[] = {"A", "B", "C"};
  const char* names[] = {"Smith, J", "Lee", "Ng"};
  std::size_t from = 0;
  for (int row = 0; row < 3000; ++row) {
    const std::size_t end = bytes.find("\r\n", from);
    ASSERT_NE(end, std::string::npos);
    const std::string line = bytes.substr(from, end - from);
    // Row index 3 wants A and Smith, J again, since 3 % 3 is 0.
    const std::string want = std::string("\"") + codes[row % 3] + "\",\"" + names[row % 3] + "\",";
    ASSERT_EQ(line.substr(0, want.size()), want) << row;
    // Start 1, Stop 9 and width 1 leave a single digit as the third field, so each line is one
    // byte longer than its expected prefix.
    ASSERT_EQ(line.size(), want.size() + 1) << line;  // one digit 1 to 9
    from = end + 2;
  }
  // No bytes may follow the 3000th line.
  EXPECT_EQ(from, bytes.size());
}

// A text object that cannot be loaded used to leave its values empty while the run reported
// success; now the run fails with the loader's message and "Error loading TextObjects".
TEST_F(TextObjectRunTest, UnloadableObjectFailsTheExportAndTheBuild) {
  // This file is never written, so loading the object fails.
  const std::string gone = dir.File("gone.csv");
  TwoColumnObject(gone);
  std::string bytes;
  // The loader's message is shown to the user; the export fails with its own error text and writes
  // nothing.
  ExportResult result = Export(3, bytes);
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.error, "Error loading TextObjects");
  EXPECT_EQ(bytes, "");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, gone + " file not found.");

  prompter.shown.clear();
  FillRunResult fill;
  // A build shows the loader's message, then its own closing message, and makes no columns.
  BuildColumn(1, 3, &fill);
  EXPECT_TRUE(fill.text_objects_failed);
  EXPECT_EQ(fill.columns_made, 0);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, gone + " file not found.");
  EXPECT_EQ(prompter.shown[1].text, "Error loading Text Objects");

  // A column the file does not have fails the same way, naming the file.
  TwoColumnObject(path);
  // Start 9 points past the three columns of codes.csv.
  profile.SetCell(Col::Start, 2, "9");
  prompter.shown.clear();
  result = Export(3, bytes);
  EXPECT_EQ(result.error, "Error loading TextObjects");
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown[0].text, "Error loading " + path);

  // A column whose object has no head row is no silent empty column either.
  TwoColumnObject(path);
  // other.csv is never written, and row 2's range is empty, so that object gets no row carrying
  // its head range.
  profile.SetCell(Col::Format, 2, dir.File("other.csv"));
  result = Export(3, bytes);
  EXPECT_EQ(result.error, "Error loading TextObjects");
}

TEST_F(TextObjectRunTest, ExportToFileLeavesThePreviousFileWhenTheObjectsFail) {
  TwoColumnObject(dir.File("gone.csv"));
  const std::string out = dir.File("out.csv");
  test::WriteFile(out, "previous");
  ExportSettings s;
  s.rows = 2;
  SilentProgress progress;
  // The target keeps its old bytes when loading the objects fails.
  ExportResult result = ExportToFile(profile, s, out, progress, {});
  EXPECT_FALSE(result.written);
  EXPECT_EQ(test::ReadFile(out), "previous");
}

// The export window gives no list of what the run reads: a text object's file is refused as
// the target all the same, and stays as it was.
TEST_F(TextObjectRunTest, ExportToFileNeverWritesOverATextObjectsFile) {
  TwoColumnObject(path);
  const std::string before = test::ReadFile(path);
  ExportSettings s;
  s.rows = 2;
  SilentProgress progress;
  // The target is the object's own input file, so opening it is refused with a message that names
  // the path twice.
  ExportResult result = ExportToFile(profile, s, path, progress, {});
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.open_error,
            "Cannot write \"" + path + "\": it is the input file \"" + path + "\"");
  EXPECT_EQ(test::ReadFile(path), before);
}

TEST_F(TextObjectRunTest, StoredPathsFallBackToTheProfilesFolder) {
  const std::string folder = dir.Path().string();
  EXPECT_EQ(ResolveTextObjectPath(path, ""), path);
  // A bare name, a Windows path and a foreign absolute path all fall back to the file of the same
  // name in the folder when it exists there.
  EXPECT_EQ(ResolveTextObjectPath("codes.csv", folder), path);
  EXPECT_EQ(ResolveTextObjectPath("C:\\Data\\codes.csv", folder), path);
  EXPECT_EQ(ResolveTextObjectPath("/elsewhere/codes.csv", folder), path);
  // When the folder has no such file, the stored path comes back unchanged.
  EXPECT_EQ(ResolveTextObjectPath("/elsewhere/none.csv", folder), "/elsewhere/none.csv");
  // The export finds a moved file beside the profile.
  TwoColumnObject("C:\\Data\\codes.csv");
  SetTextObjectFolder(folder);
  TheSettings().restart_text_object = true;
  std::string bytes;
  EXPECT_TRUE(Export(1, bytes).written);
  EXPECT_EQ(bytes, "\"A\",\"Smith, J\"\r\n");
  // Clears the folder so later tests resolve paths as given.
  SetTextObjectFolder("");
}

}  // namespace
}  // namespace qz
