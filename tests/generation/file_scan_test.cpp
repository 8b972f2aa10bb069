/*
 * Exercises the file scanner against a throwaway folder tree. A rule is read from a format text
 * and a four-field range text, then RunScan walks the folders. It hands each composed entry,
 * numbered from 1, to an entry callback, problems to a message callback, and optional progress
 * texts to a status callback. The fixture builds the tree in SetUp and removes it in TearDown, and
 * its Scan helper drives one whole scan. Later tests cover reading the rule cells, composing
 * entries, matching masks, listing drives, and the column build and export paths that take a scan
 * once UseFileScan has registered it.
 */
#include "generation/file_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "export/data_cell.h"
#include "export/file_scan_columns.h"
#include "generation/date_format.h"
#include "profile/data_profile.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// Fills the file with exactly bytes 'x' characters, so its size on disk is that count; the stream
// is a temporary and is closed at the end of the statement.
void WriteFile(const fs::path& p, std::size_t bytes) {
  std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
}

// root: files of several kinds, two levels of subfolders, a hidden folder and a link back up.
class ScanTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps this folder apart from that of other test processes running at the same
    // time, and anything left from an earlier run is removed first.
    root_ = fs::temp_directory_path() / ("qz_scan_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub" / "deeper");
    fs::create_directories(root_ / ".secret");
    WriteFile(root_ / "a.txt", 10);
    WriteFile(root_ / "B File.TXT", 3);
    WriteFile(root_ / ".hidden.txt", 1);
    WriteFile(root_ / "ro.txt", 1024);
    // Read-only mode gives this file the attribute that entries show as R.
    chmod((root_ / "ro.txt").c_str(), 0444);
    // A name with escaped non-ASCII bytes, which the expected entries carry through with the same
    // bytes.
    WriteFile(root_ / "caf\xc3\xa9.txt", 2);
    WriteFile(root_ / "notes.doc", 5);
    WriteFile(root_ / "sub" / "c.txt", 4);
    WriteFile(root_ / "sub" / "deeper" / "d.txt", 6);
    WriteFile(root_ / ".secret" / "e.txt", 7);
    // Both links point at the root itself, so a scan that followed them would never end.
    fs::create_directory_symlink(root_, root_ / "sub" / "loop");
    fs::create_directory_symlink(root_, root_ / "again");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The entries a scan of rule (Format in the folder root, Range) gives with a limit.
  std::vector<std::string> Scan(const std::string& mask, const std::string& range,
                                std::int64_t limit, std::vector<std::string>* messages = nullptr) {
    // The folder and mask are joined into the Format cell, and the range text is read by position:
    // short names, file options, separator, other options.
    ScanRule rule = ReadScanRule(ScanFolderFormat(root_.string(), mask), range);
    std::vector<std::string> got;
    SilentProgress progress;
    RunScan(
        rule, ScanOptionsOf(rule, limit),
        [&](std::int64_t count, const std::string& e) {
          // The counts handed to the callback must run 1, 2, 3 with no gaps, one per entry.
          EXPECT_EQ(count, static_cast<std::int64_t>(got.size()) + 1);
          got.push_back(e);
        },
        [&](MessageKind, const std::string& text) {
          // Messages are dropped unless the caller asked for them.
          if (messages) messages->push_back(text);
        },
        progress, formats_);
    return got;
  }

  fs::path root_;
  FormatSet formats_;
};

TEST_F(ScanTree, FolderFilesMatchTheMaskHiddenOnesIncluded) {
  // Entries come in byte order of the original names, so '.' sorts before 'B', and 'B File.TXT'
  // comes before 'a.txt' because capitals come first. The names are then lowercased because the
  // last range field is 0. Hidden files are kept, and folders are never entries.
  EXPECT_EQ(Scan("*.txt", "0|0|_|0", 100),
            (std::vector<std::string>{".hidden.txt", "b file.txt", "a.txt", "caf\xc3\xa9.txt",
                                      "ro.txt"}));
  // Five .txt files plus notes.doc; the link "again" and the subfolders are not counted.
  EXPECT_EQ(Scan("*.*", "0|0|_|0", 100).size(), 6u);
  // A last field of 1 turns the names to capitals, and the mask matches without regard to case.
  EXPECT_EQ(Scan("*.DOC", "0|0|_|1", 100), std::vector<std::string>{"NOTES.DOC"});
}

TEST_F(ScanTree, RecursionIsDepthFirstSkipsHiddenFoldersAndLinks) {
  const std::string dir = root_.string();
  // A last field of 6 both walks subfolders and puts the full path in each entry.
  std::vector<std::string> got = Scan("*.txt", "0|0|_|6", 100);
  // Own files first, then each subfolder in name order; ".secret" and the two links to the
  // root are never entered, so the walk ends.
  EXPECT_EQ(got,
            (std::vector<std::string>{dir + "/.hidden.txt", dir + "/b file.txt", dir + "/a.txt",
                                      dir + "/caf\xc3\xa9.txt", dir + "/ro.txt", dir + "/sub/c.txt",
                                      dir + "/sub/deeper/d.txt"}));
}

TEST_F(ScanTree, LimitBoundsTheEntriesAcrossFolders) {
  // With subfolders walked there are seven .txt files, so a limit of 6 stops after sub/c.txt,
  // before sub/deeper/d.txt, and a limit of 0 gives nothing at all.
  EXPECT_EQ(Scan("*.txt", "0|0|_|4", 6).size(), 6u);
  EXPECT_EQ(Scan("*.txt", "0|0|_|4", 2).size(), 2u);
  EXPECT_TRUE(Scan("*.txt", "0|0|_|4", 0).empty());
}

TEST_F(ScanTree, SizesAndAttributes) {
  // A sparse file past 4 GiB keeps its whole size.
  const std::int64_t big = (std::int64_t{5} << 30) + 7;
  { std::ofstream f(root_ / "big.bin", std::ios::binary); }
  fs::resize_file(root_ / "big.bin", static_cast<std::uintmax_t>(big));
  // A second field of 6 adds the size and the attributes, each after the '_' separator: r marks
  // read-only, h marks a name starting with a dot, and a plain file gets no attribute part.
  std::vector<std::string> got = Scan("*.*", "0|6|_|0", 100);
  EXPECT_NE(std::find(got.begin(), got.end(), "big.bin_" + std::to_string(big)), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "ro.txt_1024_r"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), ".hidden.txt_1_h"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "a.txt_10"), got.end());
  got = Scan("*.txt", "0|6|;|1", 100);
  // ro.txt sorts last, and with ';' as separator and the capitals bit set, even the R attribute
  // comes out upper case.
  EXPECT_EQ(got.back(), "RO.TXT;1024;R");
}

TEST_F(ScanTree, AMissingFolderIsAnError) {
  std::vector<std::string> messages;
  const fs::path missing = root_ / "gone";
  // The folder is never created, so the scan fails at its start.
  ScanRule rule = ReadScanRule(ScanFolderFormat(missing.string(), "*.*"), "0|0|_|0");
  SilentProgress progress;
  int entries = 0;
  RunScan(
      rule, ScanOptionsOf(rule, 10), [&](std::int64_t, const std::string&) { ++entries; },
      [&](MessageKind kind, const std::string& text) {
        EXPECT_EQ(kind, MessageKind::Error);
        messages.push_back(text);
      },
      progress, formats_);
  EXPECT_EQ(entries, 0);
  ASSERT_EQ(messages.size(), 1u);
  // The text is the system's error text followed by the searched folder with a trailing slash.
  EXPECT_EQ(messages[0], "No such file or directory Error in searching " + missing.string() + "/");
}

TEST_F(ScanTree, UnreadableSubfoldersArePassedOver) {
  // Permission checks do not stop the superuser, so a folder cannot be made unreadable for it.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  chmod((root_ / "sub").c_str(), 0);
  std::vector<std::string> messages;
  std::vector<std::string> got = Scan("*.txt", "0|0|_|4", 100, &messages);
  // Access is restored before the checks so that TearDown can remove the tree whatever they find.
  chmod((root_ / "sub").c_str(), 0755);
  // Only the root's five .txt files; the unreadable folder is skipped without any message.
  EXPECT_EQ(got.size(), 5u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ScanTree, DrivesShareTheLimitAndMissingOnesAreReported) {
  ScanRule rule =
      ReadScanRule(ScanDriveFormat({"d", root_.string(), root_.string()}, "*.txt"), "0|0|_|0");
  // A drive list, unlike a single folder, leaves folder_form false.
  ASSERT_FALSE(rule.folder_form);
  std::vector<std::string> messages, got;
  SilentProgress progress;
  RunScan(
      rule, ScanOptionsOf(rule, 7), [&](std::int64_t, const std::string& e) { got.push_back(e); },
      [&](MessageKind kind, const std::string& text) {
        // A missing drive is only a warning, and the scan goes on with the other mount points.
        EXPECT_EQ(kind, MessageKind::Warning);
        messages.push_back(text);
      },
      progress, formats_);
  EXPECT_EQ(messages, std::vector<std::string>{"d: Drive not found"});
  // The second mount point adds its files only up to the shared limit (the folder is not
  // walked twice within one scan).
  EXPECT_EQ(got.size(), 5u);
}

TEST_F(ScanTree, BuildColumnAndExportTakeTheScan) {
  // Registers the scanner on the shared column sources, here with a message callback that drops
  // everything.
  UseFileScan(TheColumnSources(), [](MessageKind, const std::string&) {});
  DataProfile profile;
  int row = profile.AddRow();
  profile.SetCell(Col::Id, row, "S");
  profile.SetCell(Col::Name, row, "Files");
  profile.SetCell(Col::Type, row, "ScanFiles");
  profile.SetCell(Col::Format, row, ScanFolderFormat(root_.string(), "*.txt"));
  // A second field of 2 adds the size only.
  profile.SetCell(Col::Range, row, "0|2|_|0");
  profile.SetCell(Col::Start, row, "1");
  profile.SetCell(Col::Stop, row, "3");
  profile.SetCell(Col::Width, row, "255");
  BuildStore store;
  SilentProgress progress;
  ASSERT_TRUE(MakeColumn(profile, 1, 10, store, progress, DefaultGenerationContext(), TheErrorLog(),
                         TheColumnSources()));
  // The scan's first three entries, in the folder's sort order, fill the cells, and row 4 gets
  // nothing.
  EXPECT_EQ(store.CellText(1, 1), ".hidden.txt_1");
  EXPECT_EQ(store.CellText(1, 2), "b file.txt_3");
  EXPECT_EQ(store.CellText(1, 3), "a.txt_10");
  EXPECT_EQ(store.CellText(1, 4), "");

  // The export path composes the same cells one at a time and gives empty text past the last
  // entry.
  DataCellState state(profile, 10, DefaultGenerationContext(), TheErrorLog(), TheColumnSources());
  std::string value;
  std::vector<std::string> exported;
  for (int r = 1; r <= 5; ++r) {
    state.GetDataCell(r, 1, value, progress);
    exported.push_back(value);
  }
  EXPECT_EQ(exported,
            (std::vector<std::string>{".hidden.txt_1", "b file.txt_3", "a.txt_10", "", ""}));
}

// While a scan runs it names each folder it starts with the mask and the files it finds; a
// big scan shows only some of its finds.
TEST_F(ScanTree, StatusTextsNameTheSearchAndTheFinds) {
  // Status texts keep the folder's trailing slash and each name's original case, unlike the
  // lowercased entries.
  const std::string root = root_.string() + "/";
  struct Case {
    std::string format;
    std::chrono::milliseconds interval;
    std::vector<std::string> texts;
  };
  // In the drive case only the mount point gets a Searching text: sub/deeper is entered without
  // one, and sub/loop is not followed.
  const std::vector<Case> cases = {
      {ScanFolderFormat(root_.string(), "*.txt"),
       std::chrono::milliseconds(0),
       {"Searching " + root + "*.txt", "Found " + root + ".hidden.txt",
        "Found " + root + "B File.TXT", "Found " + root + "a.txt",
        "Found " + root + "caf\xc3\xa9.txt"}},
      // Only the first find within the interval is shown.
      {ScanFolderFormat(root_.string(), "*.txt"),
       std::chrono::hours(1),
       {"Searching " + root + "*.txt", "Found " + root + ".hidden.txt"}},
      // A drive rule names each mount point; a missing one is reported, not searched.
      {ScanDriveFormat({root_.string() + "/sub", "/no/such/mount"}, "*.txt"),
       std::chrono::milliseconds(0),
       {"Searching " + root + "sub/*.txt", "Found " + root + "sub/c.txt",
        "Found " + root + "sub/deeper/d.txt"}},
  };
  for (const Case& c : cases) {
    // A last field of 4 walks subfolders without adding paths.
    ScanRule rule = ReadScanRule(c.format, "0|0|_|4");
    // The limit of 4 stops the first case before ro.txt, so four finds are shown.
    ScanOptions options = ScanOptionsOf(rule, 4);
    // Zero shows every find, while an hour lets only the first find through for the whole scan.
    options.found_interval = c.interval;
    std::vector<std::string> texts;
    SilentProgress progress;
    // An empty message callback is passed, and the trailing callback collects the status texts.
    RunScan(
        rule, options, [](std::int64_t, const std::string&) {}, {}, progress, formats_,
        [&](const std::string& text) { texts.push_back(text); });
    EXPECT_EQ(texts, c.texts) << c.format;
  }
}

// The build run and the direct export hand their scan's texts on.
TEST_F(ScanTree, BuildColumnAndExportShowTheirTexts) {
  std::vector<std::string> texts;
  // The third argument sends every scan's status texts to this test's vector.
  UseFileScan(
      TheColumnSources(), [](MessageKind, const std::string&) {},
      [&](const std::string& text) { texts.push_back(text); });
  DataProfile profile;
  int row = profile.AddRow();
  profile.SetCell(Col::Id, row, "S");
  profile.SetCell(Col::Name, row, "Files");
  profile.SetCell(Col::Type, row, "ScanFiles");
  // Only sub is scanned and its subfolders are not walked, so c.txt is the single find.
  profile.SetCell(Col::Format, row, ScanFolderFormat(root_.string() + "/sub", "*.txt"));
  profile.SetCell(Col::Range, row, "0|0|_|0");
  profile.SetCell(Col::Start, row, "1");
  profile.SetCell(Col::Stop, row, "3");
  profile.SetCell(Col::Width, row, "255");
  const std::vector<std::string> expected = {"Searching " + root_.string() + "/sub/*.txt",
                                             "Found " + root_.string() + "/sub/c.txt"};
  BuildStore store;
  SilentProgress progress;
  ASSERT_TRUE(MakeColumn(profile, 1, 10, store, progress, DefaultGenerationContext(), TheErrorLog(),
                         TheColumnSources()));
  // Building the column gives one Searching text and one Found text.
  EXPECT_EQ(texts, expected);

  // Cleared so that the export's texts are checked on their own.
  texts.clear();
  DataCellState state(profile, 10, DefaultGenerationContext(), TheErrorLog(), TheColumnSources());
  std::string value;
  for (int r = 1; r <= 3; ++r) state.GetDataCell(r, 1, value, progress);
  EXPECT_EQ(texts, expected);
  // Registering again without a status callback means the shared sources no longer refer to this
  // test's local vector.
  UseFileScan(TheColumnSources(), [](MessageKind, const std::string&) {});
}

// The kernel's trees are scanned when the scan starts in them, never entered from outside.
TEST(ScanSystemTrees, EnteredOnlyWhenAsked) {
  FormatSet formats;
  SilentProgress progress;
  std::vector<std::string> got;
  // The format is a plain path here; a last field of 2 puts the full path in each entry without
  // walking subfolders.
  ScanRule asked = ReadScanRule("/proc/self/*.*", "0|0|_|2");
  RunScan(
      asked, ScanOptionsOf(asked, 5), [&](std::int64_t, const std::string& e) { got.push_back(e); },
      {}, progress, formats);
  EXPECT_EQ(got.size(), 5u);
  // Every entry carries the path the scan was asked for.
  for (const std::string& e : got) EXPECT_EQ(e.rfind("/proc/self/", 0), 0u) << e;
}

// The export's list refuses a first folder of more than 50000 files instead of holding them.
TEST(ScanList, TooManyFilesInTheFirstFolder) {
  const fs::path root = fs::temp_directory_path() / ("qz_scan_many_" + std::to_string(getpid()));
  fs::create_directories(root);
  // i runs up to kScanListCap inclusive, so the folder holds one file more than the cap.
  for (int i = 0; i <= kScanListCap; ++i) std::ofstream(root / std::to_string(i));
  ScanRule rule = ReadScanRule(ScanFolderFormat(root.string(), "*.*"), "0|0|_|0");
  ScanOptions options = ScanOptionsOf(rule, 10);
  // list_form switches to the list the export builds, which is where the cap applies.
  options.list_form = true;
  std::vector<std::string> messages;
  int entries = 0;
  SilentProgress progress;
  FormatSet formats;
  RunScan(
      rule, options, [&](std::int64_t, const std::string&) { ++entries; },
      [&](MessageKind, const std::string& text) { messages.push_back(text); }, progress, formats);
  // Removed before the checks so that a failed expectation leaves no files behind.
  fs::remove_all(root);
  EXPECT_EQ(entries, 0);
  const std::string path = root.string() + "/";
  // The message joins the cap's own text with the general search error, and no entry is handed on.
  EXPECT_EQ(messages,
            std::vector<std::string>{"Too many files in " + path + " Error in searching " + path});
}

TEST(ScanRuleCells, ReadByPosition) {
  struct Case {
    std::string format, range;
    bool folder_form;
    std::string folder;
    std::vector<std::string> drives;
    std::string mask;
    bool short_names;
    int file_options;
    char separator;
    int other_options;
  };
  // A drive-letter path becomes a slash path without the letter. A drive format lists mount points
  // split by '|' and ends the list with '||' before the mask. A range text missing its last fields
  // leaves the separator '\0' and the other options 0.
  const Case cases[] = {
      {"/home/me/data/*.txt", "0|3|_|6", true, "/home/me/data", {}, "*.txt", false, 3, '_', 6},
      {"/*.*", "1|7|;|7", true, "/", {}, "*.*", true, 7, ';', 7},
      {"C:\\Data\\*.txt", "0|1|-|0", true, "/Data", {}, "*.txt", false, 1, '-', 0},
      {"c|d||*.*", "0|0|_|0", false, "", {"c", "d"}, "*.*", false, 0, '_', 0},
      {"/|/home||*.doc", "0|4|x|2", false, "", {"/", "/home"}, "*.doc", false, 4, 'x', 2},
      {"/data/*.csv", "0|9|", true, "/data", {}, "*.csv", false, 0, '\0', 0},
  };
  for (const Case& c : cases) {
    ScanRule r = ReadScanRule(c.format, c.range);
    EXPECT_EQ(r.folder_form, c.folder_form) << c.format;
    EXPECT_EQ(r.folder, c.folder) << c.format;
    EXPECT_EQ(r.drives, c.drives) << c.format;
    EXPECT_EQ(r.mask, c.mask) << c.format;
    EXPECT_EQ(r.short_names, c.short_names) << c.range;
    EXPECT_EQ(r.file_options, c.file_options) << c.range;
    EXPECT_EQ(r.separator, c.separator) << c.range;
    EXPECT_EQ(r.other_options, c.other_options) << c.range;
  }
  EXPECT_EQ(ScanFolderFormat("/home/me", "*.txt"), "/home/me/*.txt");
  EXPECT_EQ(ScanFolderFormat("/", "*.*"), "/*.*");
  EXPECT_EQ(ScanDriveFormat({"/", "/home"}, "*.*"), "/|/home||*.*");
  // true is written as 1.
  EXPECT_EQ(ScanRangeText(true, 7, ';', 7), "1|7|;|7");
  EXPECT_EQ(MaskExtension("*.txt"), "txt");
  // *.* has no extension.
  EXPECT_EQ(MaskExtension("*.*"), "");
}

TEST(ScanEntry, EveryOptionDigit) {
  FormatSet formats;
  ScanFileFacts facts;
  // ((13*60+5)*60+6)*1000 is 47106000 ms after midnight, which shows as 1:05:06 PM.
  facts.modified = JoinDateTime(*EncodeDate(2021, 3, 4), ((13 * 60 + 5) * 60 + 6) * 1000LL);
  facts.size = 1024;
  facts.read_only = true;
  // Worked out from the rules: "mm/dd/yyyy" and "h:nn:ss ampm", A-Z case by the Upper bit.
  const char* file_want[8] = {"Report.TXT",        "Report.TXT_03/04/2021 1:05:06 PM",
                              "Report.TXT_1024",   "Report.TXT_03/04/2021 1:05:06 PM_1024",
                              "Report.TXT_R",      "Report.TXT_03/04/2021 1:05:06 PM_R",
                              "Report.TXT_1024_R", "Report.TXT_03/04/2021 1:05:06 PM_1024_R"};
  // Per the expected texts, file option 1 adds date and time, 2 the size and 4 the R attribute, in
  // that order, each after the separator.
  for (int f = 0; f < 8; ++f) {
    for (int o = 0; o < 4; ++o) {
      ScanRule rule;
      rule.file_options = f;
      rule.other_options = o;
      rule.separator = '_';
      std::string want = file_want[f];
      // With the path bit set, the folder comes first, joined by a slash.
      if (o & kScanIncludePath) want = "/Data/" + want;
      // Case applies to the whole entry, including the path, the time and the attribute letter, so
      // with the Upper bit unset PM and R come out lower case.
      for (char& c : want) {
        if (o & kScanUpperCase)
          c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      ScanOptions options = ScanOptionsOf(rule, 1);
      // MDY puts the month first.
      options.date_order = DateOrder::MDY;
      EXPECT_EQ(ComposeScanEntry("/Data", "Report.TXT", facts, options, formats), want)
          << f << " " << o;
    }
  }
  // A midnight time leaves the time out.
  facts.modified = JoinDateTime(*EncodeDate(2021, 3, 4), 0);
  ScanRule rule;
  rule.file_options = kScanDateTime;
  rule.separator = '_';
  ScanOptions options = ScanOptionsOf(rule, 1);
  options.date_order = DateOrder::MDY;
  // With folder "/" and no path bit, the entry is the name and the date alone.
  EXPECT_EQ(ComposeScanEntry("/", "x", facts, options, formats), "x_03/04/2021");
}

TEST(ScanMask, WildcardsWithoutRegardToCase) {
  EXPECT_TRUE(MatchesMask("a.TXT", "*.txt"));
  // *.* also takes a name with no dot.
  EXPECT_TRUE(MatchesMask("noext", "*.*"));
  // The mask must match up to the end of the name.
  EXPECT_FALSE(MatchesMask("a.txt.bak", "*.txt"));
  // * spans dots, so only the last extension is checked.
  EXPECT_TRUE(MatchesMask("x.tar.gz", "*.gz"));
  EXPECT_TRUE(MatchesMask("ab", "a?"));
  // ? takes exactly one character.
  EXPECT_FALSE(MatchesMask("abc", "a?"));
}

TEST(ScanDrives, ListShowsMountPointLabelAndType) {
  FixedSystemFacts facts;
  // Fields are mount point, label, type and two flags; the first flag marks a network drive.
  facts.drives = {{"/", "Root", "ext4", false, false},
                  {"/mnt/share", "", "nfs", true, false},
                  {"/media/usb", "STICK", "vfat", false, true}};
  std::vector<DriveEntry> list = ListDrives(facts);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].root, "/");
  // The label is shown lower case in brackets.
  EXPECT_EQ(list[0].text, "/ [root] ext4");
  // An empty label still keeps its brackets, and the first flag adds (network).
  EXPECT_EQ(list[1].text, "/mnt/share [] nfs (network)");
  // With the second flag set, the label is left out, brackets and all.
  EXPECT_EQ(list[2].text, "/media/usb vfat");
}

}  // namespace
}  // namespace qz
