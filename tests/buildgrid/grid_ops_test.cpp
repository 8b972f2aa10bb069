/*
 * Tests the build grid's editing operations on a BuildStore, whose rows and columns are 1-based in
 * every call here. Sorting is checked by the value kind that a column's type and format give, for
 * single columns and for whole rows, including the message returned and the untouched cells when a
 * value does not read. Shuffling, trimming, red drawing of negatives, search and replace with
 * their options and confirm answers, the replace history file, and clipboard copy and paste text
 * each get their own tests. Fill, Column and OneRow are shared helpers, and each test builds its
 * own store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "buildgrid/grid_clipboard.h"
#include "buildgrid/grid_edit.h"
#include "buildgrid/grid_search.h"
#include "buildgrid/grid_sort.h"
#include "buildgrid/replace_history.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Writes the values to rows 1..n of the column.
void Fill(BuildStore& s, int column, std::vector<std::string> values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    s.SetCellText(column, static_cast<int>(i) + 1, values[i]);
}
// Reads rows 1..rows of the column.
std::vector<std::string> Column(const BuildStore& s, int column, int rows) {
  std::vector<std::string> v;
  for (int r = 1; r <= rows; ++r) v.emplace_back(s.CellText(column, r));
  return v;
}
// Builds one profile row of width 10; id defaults to "G", and the sort tests pass "G-6" or "G-3"
// for data-file columns.
DataProfile OneRow(const char* type, const char* format, const char* id = "G") {
  DataProfile p;
  p.SetRowCount(1);
  p.SetCell(Col::Id, 1, id);
  p.SetCell(Col::Name, 1, "Col");
  p.SetCell(Col::Type, 1, type);
  p.SetCell(Col::Format, 1, format);
  p.SetCell(Col::Width, 1, "10");
  return p;
}

// ascending is the expected result, and the descending run expects its reverse; order is the date
// order sent with the request.
struct SortCase {
  const char* type;
  const char* format;
  std::vector<std::string> in;
  std::vector<std::string> ascending;
  std::optional<DateOrder> order = std::nullopt;
  const char* id = "G";
};

TEST(SortColumnTest, ComparesByTheColumnsValueKind) {
  // Currency sorts by amount ($9.50 before $10.00), "(4.0)" sorts as -4 ahead of "-3.0",
  // Characters ignore case (b, C, d), Hex puts "A" below "1F", and the same date strings order
  // differently under DMY and MDY.
  std::vector<SortCase> cases = {
      {"Currencies",
       "$#,##0.00",
       {"$10.00", "$9.50", "$100.00", "$1,000.00"},
       {"$9.50", "$10.00", "$100.00", "$1,000.00"}},
      {"FloatPoint", "0.0", {"2.5", "-3.0", "(4.0)", "1.0"}, {"(4.0)", "-3.0", "1.0", "2.5"}},
      // the exponent is part of the value
      {"Scientific",
       "0.0e+00",
       {"1.0e+01", "5.0e-01", "9.0e+00", "-2.0e+02", "3.0E-02"},
       {"-2.0e+02", "3.0E-02", "5.0e-01", "9.0e+00", "1.0e+01"}},
      {"Characters", "", {"d", "C", "b"}, {"b", "C", "d"}},
      {"Integers", "I", {"10", "-2", "9"}, {"-2", "9", "10"}},
      {"Hexdecimals", "", {"1F", "A", "100"}, {"A", "1F", "100"}},
      {"Binary", "", {"101", "11", "1000"}, {"11", "101", "1000"}},
      {"Dates",
       "dd/mm/yyyy",
       {"02/01/2000", "01/02/2000", "31/12/1999"},
       {"31/12/1999", "02/01/2000", "01/02/2000"},
       DateOrder::DMY},
      {"Dates",
       "mm/dd/yyyy",
       {"02/01/2000", "01/02/2000", "12/31/1999"},
       {"12/31/1999", "01/02/2000", "02/01/2000"},
       DateOrder::MDY},
      {"DateTimes",
       "yyyy/mm/dd hh:nn",
       {"2000/01/01 10:00", "2000/01/01 09:30", "1999/12/31 23:59"},
       {"1999/12/31 23:59", "2000/01/01 09:30", "2000/01/01 10:00"},
       DateOrder::YMD},
      {"Times",
       "hh:nn AM/PM",
       {"01:00 PM", "11:00 AM", "12:30 AM"},
       {"12:30 AM", "11:00 AM", "01:00 PM"}},
      // A data-file column of kind 6 (AsInteger) sorts as LongInteger whatever its Type says.
      {"Characters", "", {"5", "40", "300"}, {"5", "40", "300"}, std::nullopt, "G-6"},
  };
  RegionalChars regional;
  for (auto& c : cases) {
    DataProfile p = OneRow(c.type, c.format, c.id);
    BuildStore s;
    Fill(s, 1, c.in);
    int n = static_cast<int>(c.in.size());
    // Column 1, rows 1..n, ascending.
    SortRequest req{1, 1, n, false, c.order};
    // An empty string means the sort succeeded.
    EXPECT_EQ(SortColumn(p, s, req, regional), "") << c.type;
    EXPECT_EQ(Column(s, 1, n), c.ascending) << c.type << " " << c.format;
    // The descending run sorts the already ascending column; no case has equal values, so the
    // exact reverse is expected.
    req.descending = true;
    SortColumn(p, s, req, regional);
    auto desc = c.ascending;
    std::reverse(desc.begin(), desc.end());
    EXPECT_EQ(Column(s, 1, n), desc) << c.type << " descending";
  }
}

// Rows sorted by one column move whole; equal values keep their order; a value that does not
// read leaves every column as it was.
TEST(SortRowsTest, MovesWholeRowsByOneColumn) {
  DataProfile p;
  p.SetRowCount(3);
  for (int r = 1; r <= 3; ++r) p.SetCell(Col::Id, r, "G");
  p.SetCell(Col::Type, 1, "Characters");
  p.SetCell(Col::Type, 2, "Integers");
  p.SetCell(Col::Type, 3, "Characters");
  BuildStore s;
  const char* rows[][3] = {{"a", "10", "x"}, {"b", "-5", "y"}, {"c", "10", "z"}, {"d", "2", "w"}};
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) s.SetCellText(c, r, rows[r - 1][c - 1]);
  RegionalChars regional;
  // Sorting by the Integers column 2 gives -5, 2, 10, 10; "a" stays ahead of "c" on the tie, and
  // columns 1 and 3 move with their rows.
  EXPECT_EQ(SortRows(p, s, SortRequest{2, 1, 4, false, std::nullopt}, 3, regional), "");
  const char* want[][3] = {{"b", "-5", "y"}, {"d", "2", "w"}, {"a", "10", "x"}, {"c", "10", "z"}};
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(s.CellText(c, r), want[r - 1][c - 1]) << r << c;
  // "ten" does not read as an integer, so a message comes back and every row stays as it was, as
  // rows 1 and 4 show.
  s.SetCellText(2, 4, "ten");
  EXPECT_NE(SortRows(p, s, SortRequest{2, 1, 4, true, std::nullopt}, 3, regional), "");
  EXPECT_EQ(s.CellText(1, 1), "b");
  EXPECT_EQ(s.CellText(3, 4), "z");
}

TEST(SortRowsTest, RowsAreRecordsWithNameOrDatabaseColumns) {
  struct Case {
    const char* id;
    const char* type;
    bool records;
  } cases[] = {
      {"G", "Integers", false}, {"C", "Characters", false}, {"P1", "People", true},
      {"B2", "Business", true}, {"O", "Integers", true},    {"OP3", "People", true},
  };
  for (const Case& c : cases) {
    DataProfile p;
    p.SetRowCount(2);
    p.SetCell(Col::Id, 1, "G");
    p.SetCell(Col::Type, 1, "Integers");
    p.SetCell(Col::Id, 2, c.id);
    p.SetCell(Col::Type, 2, c.type);
    // The second argument limits the profile rows looked at; with 1, only the plain G row counts.
    EXPECT_EQ(GridRowsAreRecords(p, 2), c.records) << c.id;
    EXPECT_FALSE(GridRowsAreRecords(p, 1)) << c.id;
  }
}

TEST(SortColumnTest, ConversionErrorsLeaveTheColumnWhole) {
  struct Case {
    const char* type;
    std::vector<std::string> in;
    const char* message;
  } cases[] = {
      {"Dates", {"01/01/2000", "32/13/2000"}, "Error in  date conversion check the date order!"},
      {"DateTimes",
       {"x", "01/01/2000 10:00"},
       "Error in  datetime conversion check the datetime order!"},
      {"Integers", {"1", "3000000000"}, "Error in  integer  conversion "},
      {"LongInteger", {"1", "abc"}, "Error in  number conversion "},
      {"Number", {"1", "--"}, "Error in  number conversion "},
      {"Times", {"25:00", "1:00"}, "Error in  time conversion check the time order!"},
  };
  for (auto& c : cases) {
    DataProfile p = OneRow(c.type, "dd/mm/yyyy");
    BuildStore s;
    Fill(s, 1, c.in);
    // Each message is compared in full, double spaces included, and the column is left exactly as
    // it was.
    EXPECT_EQ(SortColumn(p, s, {1, 1, 2, false, DateOrder::DMY}, RegionalChars{}), c.message);
    EXPECT_EQ(Column(s, 1, 2), c.in) << c.type;
  }
}

TEST(SortColumnTest, PresetsAndDateOrders) {
  // PresetSortAs maps a type to its comparison kind, and no type means text.
  EXPECT_EQ(PresetSortAs(TSelectTypez::LongInteger), SortAs::Integer);
  EXPECT_EQ(PresetSortAs(TSelectTypez::Scientific), SortAs::Float);
  EXPECT_EQ(PresetSortAs(TSelectTypez::Hexdecimals), SortAs::Hex);
  EXPECT_EQ(PresetSortAs(std::nullopt), SortAs::Text);
  // The order comes from the format's d, m and y letters: "ddd" still gives DMY, while an
  // unreadable order or a non-date type gives none.
  EXPECT_EQ(ColumnDateOrder(OneRow("Dates", "mm/dd/yy"), 1, {}), DateOrder::MDY);
  EXPECT_EQ(ColumnDateOrder(OneRow("Dates", "ddd"), 1, {}), DateOrder::DMY);
  EXPECT_EQ(ColumnDateOrder(OneRow("Dates", "x/m/d"), 1, {}), std::nullopt);
  EXPECT_EQ(ColumnDateOrder(OneRow("Integers", "d"), 1, {}), std::nullopt);
  RegionalChars r;
  r.short_date_format = "yyyy-MM-dd";
  // The G-3 data-file column takes its order from the regional short date format "yyyy-MM-dd".
  EXPECT_EQ(ColumnDateOrder(OneRow("x", "", "G-3"), 1, r), DateOrder::YMD);
  // A sort with a chosen order keeps it as the short date order afterwards.
  DataProfile p = OneRow("Dates", "mm/dd/yyyy");
  BuildStore s;
  Fill(s, 1, {"01/02/2000", "01/01/2000"});
  SortColumn(p, s, {1, 1, 2, false, DateOrder::MDY}, RegionalChars{});
  // The sort was not given r, yet CurrentShortDateOrder(r) now reports MDY instead of r's YMD, so
  // the chosen order is kept in state outside the arguments.
  EXPECT_EQ(CurrentShortDateOrder(r), DateOrder::MDY);
}

TEST(ShuffleColumnTest, EveryValueLeavesItsPlaceAndTheMultisetStays) {
  RandomSource random;
  // A fixed seed makes the run repeatable.
  random.SetSeed(42);
  BuildStore s;
  Fill(s, 1, {"a", "b"});
  // With two values, the only way for both to move is a swap.
  ShuffleColumn(s, 1, 1, 2, random);
  EXPECT_EQ(Column(s, 1, 2), (std::vector<std::string>{"b", "a"}));
  std::vector<std::string> in;
  for (int i = 0; i < 50; ++i) in.push_back(std::to_string(i % 7));
  Fill(s, 2, in);
  // Shuffles rows 3..50 of column 2, so rows 1 and 2 must keep their values.
  ShuffleColumn(s, 2, 3, 50, random);
  auto out = Column(s, 2, 50);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[1]);
  // The sorted copies compare equal, so the same values remain with the same counts.
  auto a = in, b = out;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  EXPECT_NE(out, in);
}

TEST(TrimColumnTest, CutsLongCellsAndSetsTheWidth) {
  DataProfile p = OneRow("Mixed", "");
  BuildStore s;
  Fill(s, 1, {"abcdefgh", "ab", "abcdefgh"});
  // Rows 1..2 are cut to 3 characters; only row 1 was longer, so 1 is returned, row 3 lies outside
  // the range and keeps its length, and the profile width becomes "3".
  EXPECT_EQ(TrimColumn(s, p, 1, 1, 2, 3), 1);
  EXPECT_EQ(Column(s, 1, 3), (std::vector<std::string>{"abc", "ab", "abcdefgh"}));
  EXPECT_EQ(p.Text(Col::Width, 1), "3");
}

TEST(GridCellsTest, NegativeValuesAreDrawnRed) {
  // A leading minus or enclosing parentheses around a number make a cell red, with currency signs
  // and separators allowed; "-0", a lone sign and a non-number do not.
  for (const char* red : {"-3", "(12.5)", "-$1,000.50", "(0.5)"})
    EXPECT_TRUE(IsDrawnRed(red, '.')) << red;
  for (const char* plain : {"-", "-0", "(abc)", "3", "", "(", "12-"})
    EXPECT_FALSE(IsDrawnRed(plain, '.')) << plain;
}

TEST(SearchTest, MatchingOptions) {
  SearchFlags f;
  EXPECT_TRUE(CellMatches("112", "12", f));  // none set: contains
  // ChooseExactCase needs the whole text in the same case, while ChooseExact below ignores case.
  f.ChooseExactCase();
  EXPECT_FALSE(CellMatches("Abc", "abc", f));
  EXPECT_TRUE(CellMatches("abc", "abc", f));
  f = {};
  f.ChooseExact();
  EXPECT_TRUE(CellMatches("Abc", "abc", f));
  EXPECT_FALSE(CellMatches("Abcd", "abc", f));
  // ChooseWildcards clears exact; ? takes one character and * any run, and "A1-b" fails on its
  // case.
  f.ChooseWildcards();
  EXPECT_FALSE(f.exact);
  EXPECT_TRUE(CellMatches("a1-b", "a?-*", f));
  EXPECT_FALSE(CellMatches("A1-b", "a?-*", f));
  EXPECT_TRUE(WildcardMatch("", "*"));
  // A pattern must cover the whole text.
  EXPECT_FALSE(WildcardMatch("ab", "a"));
  EXPECT_TRUE(WildcardMatch(std::string(300, 'x') + "y", std::string(255, 'x')));  // 255 taken
  // Each Choose call clears its alternative: ChooseContains clears wildcards and ChooseFromCursor
  // clears global.
  f.ChooseContains();
  EXPECT_FALSE(f.wildcards);
  f.ChooseGlobal();
  f.ChooseFromCursor();
  EXPECT_FALSE(f.global);
}

TEST(SearchTest, SimpleSearchBothWaysAndTheRangeEnds) {
  BuildStore s;
  Fill(s, 1, {"112", "5", "312", "7"});
  SearchFlags f;
  f.ChooseContains();
  f.global = true;
  ScriptedPrompter prompter;
  SearchState st;
  st.find_text = "12";
  // Arguments after the store are column, current row and last row; the result is the row found,
  // or 0. With global set, the first call starts at row 1 whatever the current row.
  EXPECT_EQ(SearchColumn(s, 1, 2, 4, f, st, prompter), 1);
  // The state remembers that the search is under way, so this call continues below row 1 and finds
  // 312.
  EXPECT_EQ(SearchColumn(s, 1, 1, 4, f, st, prompter), 3);
  // With no further match, the first 0 comes with "Not Found" as an error and the next with "End
  // position reached." as a warning, which also ends the search.
  EXPECT_EQ(SearchColumn(s, 1, 3, 4, f, st, prompter), 0);
  EXPECT_EQ(prompter.LastText(), "12 Not Found ");
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Error);
  EXPECT_EQ(SearchColumn(s, 1, 3, 4, f, st, prompter), 0);
  EXPECT_EQ(prompter.LastText(), "End position reached.");
  EXPECT_EQ(prompter.shown.back().kind, MessageKind::Warning);
  EXPECT_FALSE(st.under_way);
  f.down = false;  // upward from the last row: 312 first
  EXPECT_EQ(SearchColumn(s, 1, 1, 4, f, st, prompter), 3);
  EXPECT_EQ(SearchColumn(s, 1, 1, 4, f, st, prompter), 1);
  EXPECT_EQ(SearchColumn(s, 1, 1, 4, f, st, prompter), 0);
  EXPECT_EQ(prompter.LastText(), "Top position reached.");
  // From cursor starts at the current row.
  f = {};
  f.ChooseContains();
  f.ChooseFromCursor();
  st.Reset();
  // Without global, the search begins at the current row 2, so 112 in row 1 is passed over.
  EXPECT_EQ(SearchColumn(s, 1, 2, 4, f, st, prompter), 3);
}

TEST(ReplaceTest, LiteralReplacement) {
  // Matching is case-sensitive ("aBab" keeps "aB"), and the inserted text is not searched again,
  // so "aaa" with a replaced by aa becomes six a's.
  EXPECT_EQ(ReplaceLiteral("abab", "ab", "X"), "XX");
  EXPECT_EQ(ReplaceLiteral("abab", "a*b", "X"), "XX");
  EXPECT_EQ(ReplaceLiteral("aBab", "ab", "X"), "aBX");
  EXPECT_EQ(ReplaceLiteral("abc", "*?", "X"), "abc");
  EXPECT_EQ(ReplaceLiteral("aaa", "a", "aa"), "aaaaaa");
}

TEST(ReplaceTest, AnswersOfTheConfirmQuestion) {
  // choices are the prompter's answers in turn: 1 Yes, 2 No, 3 Cancel, 4 All, and 0 for a closed
  // question.
  struct Case {
    std::deque<int> choices;
    bool prompt;
    std::vector<std::string> after;
  } cases[] = {
      {{1}, true, {"X", "ab", "c", "ab"}},        // Yes: this one, then end
      {{3}, true, {"ab", "ab", "c", "ab"}},       // Cancel
      {{4}, false, {"X", "X", "c", "X"}},         // All: the match under the cursor too
      {{2}, false, {"ab", "X", "c", "X"}},        // No: skip it, replace the rest
      {{2, 2, 1}, true, {"ab", "ab", "c", "X"}},  // No, No, Yes
      {{4, 3}, true, {"X", "X", "c", "X"}},       // All: the rest without asking (no Cancel)
      {{0, 4, 4}, true, {"ab", "X", "c", "X"}},   // closing counts as No
  };
  for (auto& c : cases) {
    BuildStore s;
    Fill(s, 1, {"ab", "ab", "c", "ab"});
    SearchFlags f;
    f.ChooseExactCase();
    f.global = true;
    f.prompt = c.prompt;
    SearchState st;
    st.find_text = "ab";
    st.replace_text = "X";
    ScriptedPrompter prompter;
    prompter.choices = c.choices;
    std::vector<int> current;
    // Column 1 from row 3 to row 4; the callback receives each row the replace moves to, and with
    // global set the first one is row 1.
    RunReplace(s, 1, 3, 4, f, st, prompter, [&](int r) { current.push_back(r); });
    EXPECT_EQ(Column(s, 1, 4), c.after) << c.choices.size();
    EXPECT_EQ(current.front(), 1);
  }
  // The question, its caption and buttons.
  BuildStore s;
  Fill(s, 1, {"ab"});
  SearchFlags f;
  f.global = true;
  SearchState st;
  st.find_text = "a";
  // Keeps the caption, message and buttons that Choice is given, then answers as ScriptedPrompter
  // does.
  struct Recorder : ScriptedPrompter {
    std::string caption, message;
    std::vector<std::string> buttons;
    int Choice(const std::string& c, const std::string& m, const std::vector<std::string>& b,
               const std::vector<std::string>& h) override {
      caption = c, message = m, buttons = b;
      return ScriptedPrompter::Choice(c, m, b, h);
    }
  } rec;
  RunReplace(s, 1, 1, 1, f, st, rec, {});
  EXPECT_EQ(rec.caption, "Confirm");
  EXPECT_EQ(rec.message, "Replace this occurrence of \"a\"?");
  // The buttons carry & accelerators and come in the order Yes, No, Cancel, All.
  EXPECT_EQ(rec.buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel", "&All"}));
}

TEST(ReplaceHistoryTest, RoundTripBesideTheSettingsFile) {
  test::TempDir dir;
  // The history file is VKFR.ini in the settings file's directory.
  std::string path = ReplaceHistoryPath(dir.File("Quintara.conf"));
  EXPECT_EQ(path, dir.File("VKFR.ini"));
  // A missing file reads as an empty history.
  EXPECT_TRUE(ReadReplaceHistory(path).find_texts.empty());
  ReplaceHistory h{{"abc", "a=b", ""}, {"X"}};
  ASSERT_TRUE(WriteReplaceHistory(path, h));
  // INI text with CRLF: [FindText] with F1.., a blank line, then [ReplaceText] with R1..; "a=b"
  // comes back whole and the empty F3 is kept.
  EXPECT_EQ(test::ReadFile(path),
            "[FindText]\r\nF1=abc\r\nF2=a=b\r\nF3=\r\n\r\n[ReplaceText]\r\nR1=X\r\n");
  auto back = ReadReplaceHistory(path);
  EXPECT_EQ(back.find_texts, h.find_texts);
  EXPECT_EQ(back.replace_texts, h.replace_texts);
  // Entries are ordered by key number, not by position or text, so R1 comes before R2 and F9
  // before F10; a line without '=' is skipped, and LF line ends are read as well.
  test::WriteFile(path, "[ReplaceText]\nR2=two\nR1=one\nbad\n[FindText]\nF10=ten\nF9=nine\n");
  back = ReadReplaceHistory(path);
  EXPECT_EQ(back.replace_texts, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(back.find_texts, (std::vector<std::string>{"nine", "ten"}));
  // Anything but a regular file reads as no history, without hanging or throwing.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_TRUE(ReadReplaceHistory(path).find_texts.empty());
  std::filesystem::remove(path);
  // A FIFO would block an ordinary open for reading until a writer appears.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_TRUE(ReadReplaceHistory(path).find_texts.empty());
  std::vector<std::string> list = {"a", "b"};
  // Remembering an entry that is already present moves it to the front without a duplicate.
  RememberText(list, "b");
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
}

TEST(ClipboardTextTest, CopyWithTitlesAndEachDelimiter) {
  BuildStore s;
  Fill(s, 1, {"1", "a,b", "3"});
  Fill(s, 2, {"x", "say \"hi\"", "z"});
  std::vector<std::string> heads = {"N", "T"};
  // GridRect fields are left column, right column, top row and bottom row, so this covers columns
  // 1..2 and rows 2..3.
  GridRect sel{1, 2, 2, 3};
  // With commas, fields that hold a comma or a quote are quoted and their inner quotes doubled,
  // while "3,z" needs none; the titles come first when asked for.
  EXPECT_EQ(BuildCopyText(s, sel, 2, 3, heads, ClipDelimiter::Comma, true),
            "N,T\r\n\"a,b\",\"say \"\"hi\"\"\"\r\n3,z\r\n");
  // Tab output quotes nothing.
  EXPECT_EQ(BuildCopyText(s, sel, 2, 3, heads, ClipDelimiter::Tab, false),
            "a,b\tsay \"hi\"\r\n3\tz\r\n");
  EXPECT_EQ(BuildCopyText(s, GridRect{2, 2, 1, 9}, 2, 3, heads, ClipDelimiter::Space, true),
            "T\r\nx\r\nsay \"hi\"\r\nz\r\n");  // not beyond the last row
  // No selection means the whole grid given by the two counts, here 2 columns by 1 row.
  EXPECT_EQ(BuildCopyText(s, std::nullopt, 2, 1, heads, ClipDelimiter::Tab, false), "1\tx\r\n");
  // Empties rows 1..2 of column 1.
  EmptyCells(s, GridRect{1, 1, 1, 2}, 2, 3);
  EXPECT_EQ(Column(s, 1, 3), (std::vector<std::string>{"", "", "3"}));
}

TEST(ClipboardTextTest, PasteSpreadsFieldsAndDropsWhatFallsOutside) {
  BuildStore s;
  // Arguments after the text are start column, start row, last column and last row; the result is
  // the number of cells written, 3 by 2 here.
  EXPECT_EQ(PasteText(s, "a\tb\tc\r\nd\te\tf\r\n", 2, 5, 4, 10), 6);
  EXPECT_EQ(s.CellText(2, 5), "a");
  EXPECT_EQ(s.CellText(4, 6), "f");
  EXPECT_EQ(s.CellText(2, 7), "");
  // Beyond the grid's columns and rows: dropped, never written.
  BuildStore t;
  // From (2,2), with the grid ending at column 3 and row 3, only a 2 by 2 block fits, giving 4
  // cells; "\n" line ends and a missing final one are both accepted.
  EXPECT_EQ(PasteText(t, "1\t2\t3\n4\t5\t6\n7\t8\t9", 2, 2, 3, 3), 4);
  EXPECT_EQ(t.CellText(3, 3), "5");
  EXPECT_EQ(t.CellText(4, 2), "");
  EXPECT_EQ(t.CellText(2, 4), "");
  // At the store's own edge nothing throws.
  EXPECT_NO_THROW(
      PasteText(t, "x\ty\ny", kMaxBuildColumns, kMaxBuildRows, kMaxBuildColumns, kMaxBuildRows));
  // Only "x" fits at the last column and row; "y" and the second line are dropped.
  EXPECT_EQ(t.CellText(kMaxBuildColumns, kMaxBuildRows), "x");
  // Round trip of a tab copy.
  BuildStore u;
  Fill(u, 1, {"p", "q"});
  Fill(u, 2, {"r", "s"});
  // A tab copy without titles, pasted at (1,1), gives back the same cells.
  std::string text = BuildCopyText(u, std::nullopt, 2, 2, {}, ClipDelimiter::Tab, false);
  BuildStore v;
  PasteText(v, text, 1, 1, 2, 2);
  EXPECT_EQ(Column(v, 2, 2), (std::vector<std::string>{"r", "s"}));
}

}  // namespace
}  // namespace qz
