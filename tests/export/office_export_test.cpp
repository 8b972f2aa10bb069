// The build grid into a new .xlsx and .docx, read back with Python's zipfile and XML parser:
// numbers as numbers, dates as dates, the chosen sheet and start cell, the mail-merge table.
#include "export/office_export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "export/export_test_support.h"
#include "export/formula_shift.h"
#include "support/test_support.h"

#ifndef QUINTARA_TEST_SOURCE_DIR
// Without this default, the helper scripts are looked up relative to the working directory.
#define QUINTARA_TEST_SOURCE_DIR "."
#endif

namespace qz {
namespace {

// The profile and store live on the heap, so moving a Grid out of SampleGrid leaves their
// addresses unchanged.
struct Grid {
  std::unique_ptr<DataProfile> profile = std::make_unique<DataProfile>();
  std::unique_ptr<BuildStore> store = std::make_unique<BuildStore>();
  std::vector<ExportColumn> columns;
};

// Builds four typed columns and three rows. Row 3 holds values that fit no number or date reading
// ("n/a", "13/45/2001"), so the tests expect them back as text.
Grid SampleGrid() {
  Grid g;
  test::Fill(
      *g.profile,
      {test::Field("Name", "Characters", "x"), test::Field("Amount", "Currencies", "$#,##0.00"),
       test::Field("Day", "Dates", "MM/dd/yyyy"), test::Field("Code", "Integers", "I")});
  // Row 1 carries XML special characters that must be escaped. Row 2 holds a byte above 0x7F, a
  // negative amount in parentheses and a leap day.
  const char* cells[3][4] = {{"Ann & <Bo>", "$1,234.50", "12/31/2000", "7"},
                             {"Caf\xE9", "($2.25)", "02/29/2004", "-3"},
                             {"plain", "n/a", "13/45/2001", "10"}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) g.store->SetCellText(c, r, cells[r - 1][c - 1]);
  // The columns are derived only after the profile is filled, so they see all four fields.
  g.columns = ExportColumns(*g.profile);
  return g;
}

// Runs read_office.py with the kind and an optional argument and captures its stdout in a
// temporary file. A nonzero exit becomes "<reader failed>", so the comparison fails with a
// readable value.
std::string Read(const std::string& kind, const std::string& file, const std::string& arg = "") {
  test::TempDir dir;
  const std::string out = dir.File("out.txt");
  const std::string cmd = "python3 " QUINTARA_TEST_SOURCE_DIR "/export/data/read_office.py " +
                          kind + " " + file + " " + arg + " > " + out;
  if (std::system(cmd.c_str()) != 0) return "<reader failed>";
  return test::ReadFile(out);
}

// Returns one archive entry as raw bytes via unzip -p. An absent entry or a failing unzip yields
// an empty string, because stderr is discarded.
std::string EntryBytes(const std::string& archive, const char* name) {
  // unzip reads the name as a pattern: "[" stands for itself only as "[[]".
  std::string pattern;
  for (const char* p = name; *p; ++p)
    pattern += *p == '[' ? std::string("[[]") : std::string(1, *p);
  const std::string cmd = "unzip -p '" + archive + "' '" + pattern + "' 2>/dev/null";
  std::string out;
  // If popen fails, the result stays empty.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// What the users' own reader (openpyxl, python-docx) makes of a file.
std::string Consumer(const std::string& file, const std::string& arg) {
  test::TempDir dir;
  const std::string out = dir.File("out.txt");
  const std::string cmd =
      "/usr/bin/python3 " QUINTARA_TEST_SOURCE_DIR "/export/data/read_cells.py " +
      (arg == "docx" ? "docx " + file : file + " " + arg) + " > " + out + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "<reader failed>";
  return test::ReadFile(out);
}

// Cells a spreadsheet program reads differently from the grid: the code page's own
// characters in 0x80..0x9F, texts past a cell's 32,767 characters, ids of 19 digits and the
// first two months of 1900. Both the new workbook and the update of an existing one.
TEST(OfficeExport, CellsReadBackAsTheGridHoldsThem) {
  Grid g;
  test::Fill(*g.profile,
             {test::Field("Text", "Characters", "x"), test::Field("Id", "LongInteger", "I"),
              test::Field("Day", "Dates", "yyyy-MM-dd")});
  // At 40000 characters, this text exceeds the 32,767 a cell holds, so it is cut and counted in
  // cells_cut.
  const std::string long_text(40000, 'y');
  // The 19-digit ids lie past 2^53 and must stay text. 9007199254740992 is exactly 2^53, so B3
  // reads back as a number.
  const char* cells[3][3] = {{"\x80 5 \x99 \x97\x81", "1234567890123456789", "1900-01-01"},
                             {long_text.c_str(), "1234567890123456788", "1900-02-28"},
                             {"plain", "9007199254740992", "1900-03-01"}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) g.store->SetCellText(c, r, cells[r - 1][c - 1]);
  g.columns = ExportColumns(*g.profile);
  // Worked out by hand: U+20AC, U+2122 and U+2014; 0x81 is no character; the day numbers
  // count the 29 February 1900 the spreadsheet believes in (1 = 1900-01-01).
  const std::string expected =
      "A1 s \xE2\x82\xAC 5 \xE2\x84\xA2 \xE2\x80\x94\n"
      "B1 s 1234567890123456789\nC1 d 1900-01-01\n"
      "A2 s yyyyyyyy... (32767 chars)\nB2 s 1234567890123456788\nC2 d 1900-02-28\n"
      "A3 s plain\nB3 n 9007199254740992\nC3 d 1900-03-01\n";
  test::TempDir dir;
  const std::string file = dir.File("cells.xlsx");
  SilentProgress progress;
  // The third argument is the row count. The target triple is sheet, start column, start row, as
  // the later tests read it; e.g. {2, 2, 3} lands at B3 of Sheet2.
  OfficeResult r = WriteGridXlsx(*g.store, g.columns, 3, file, {1, 1, 1}, progress);
  ASSERT_EQ(r.error, "");
  // Only the 40000-character cell is cut, so cells_cut is 1 and Whole(3) reports that the export
  // was not whole.
  EXPECT_EQ(r.cells_cut, 1);
  EXPECT_FALSE(r.Whole(3));
  EXPECT_EQ(Consumer(file, "1"), expected);
  // Writes the same grid into Sheet2 of the file just written. Sheet1 must read the same as before
  // afterwards.
  r = UpdateGridXlsx(*g.store, g.columns, 3, file, {2, 1, 1}, progress);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.cells_cut, 1);
  EXPECT_EQ(Consumer(file, "2"), expected);
  EXPECT_EQ(Consumer(file, "1"), expected);
  const std::string doc = dir.File("cells.docx");
  // Writes one row to a document; the read-back shows its cells in one paragraph, separated by
  // commas under the default options.
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 1, doc, DocxOptions{}, progress).error, "");
  EXPECT_EQ(Consumer(doc, "docx"),
            "para \xE2\x82\xAC 5 \xE2\x84\xA2 \xE2\x80\x94,1234567890123456789,1900-01-01\n");
  // Whole numbers a double holds exactly stay numbers; past 2^53 they are text.
  EXPECT_EQ(OfficeNumber("9007199254740992", {}), 9007199254740992.0);
  // 2^53 + 1 has no exact double, so this value is refused rather than rounded.
  EXPECT_EQ(OfficeNumber("-9007199254740993", {}), std::nullopt);
  // A value with a fraction is not held to the whole-number limit; it compares equal to the same
  // literal rounded to a double.
  EXPECT_EQ(OfficeNumber("12345678901234567.5", {}), 12345678901234567.5);
  // Because the nonexistent 29 February 1900 is counted, 1900-02-28 is 59 and 1900-03-01 jumps to
  // 61.
  const struct {
    CivilDate date;
    long long serial;
  } serials[] = {{{1900, 1, 1}, 1},
                 {{1900, 2, 28}, 59},
                 {{1900, 3, 1}, 61},
                 {{2000, 12, 31}, 36891},
                 {{2004, 2, 29}, 38046}};
  for (const auto& c : serials) EXPECT_EQ(ExcelDateSerial(c.date), c.serial) << c.serial;
}

// Writing over the first cell of a block that shares one formula: the other cells keep their
// formulas (each moved to its own row), and the calculation chain, now out of date, is left
// for the spreadsheet program to rebuild.
TEST(OfficeExport, OverwritingASharedFormulasFirstCellKeepsTheOthers) {
  test::TempDir dir;
  const std::string file = dir.File("shared.xlsx");
  // The helper script creates the starting workbook at file; the test stops if it fails.
  ASSERT_EQ(std::system(("/usr/bin/python3 " QUINTARA_TEST_SOURCE_DIR
                         "/export/data/shared_formula_book.py " +
                         file)
                            .c_str()),
            0);
  Grid g;
  test::Fill(*g.profile, {test::Field("Name", "Characters", "x")});
  g.store->SetCellText(1, 1, "new");
  g.columns = ExportColumns(*g.profile);
  SilentProgress progress;
  // Target {1, 2, 1} writes "new" into B1 of Sheet1, the first cell of the shared block.
  ASSERT_EQ(UpdateGridXlsx(*g.store, g.columns, 1, file, {1, 2, 1}, progress).error, "");
  // Each remaining formula carries its own row in the relative reference, while the absolute $A$1
  // stays unchanged.
  EXPECT_EQ(Consumer(file, "1"),
            "A1 n 1\nB1 s new\nA2 n 2\nB2 f =A2*2+$A$1\nA3 n 3\nB3 f =A3*2+$A$1\n"
            "A4 n 4\nB4 f =A4*2+$A$1\n");
  // The calcChain entry must be gone, and the content types and the workbook relationships must no
  // longer name it.
  EXPECT_EQ(EntryBytes(file, "xl/calcChain.xml"), "");
  EXPECT_EQ(EntryBytes(file, "[Content_Types].xml").find("calcChain"), std::string::npos);
  EXPECT_EQ(EntryBytes(file, "xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
  // unzip -tq tests every entry, so the rewritten archive must read back without error.
  EXPECT_EQ(std::system(("unzip -tq " + file + " > /dev/null").c_str()), 0);
}

// These cases cover shifts by rows, by columns and upward. Parts marked $ stay fixed. Sheet names,
// quoted names, string literals, function names and table columns are left alone. Whole-column and
// whole-row ranges move only along their own axis. Moving above row 1 or past column XFD yields
// #REF!.
TEST(OfficeExport, FormulasMoveAsACopyDoes) {
  const struct {
    const char* formula;
    int rows, columns;
    const char* moved;
  } cases[] = {
      {"A1*2+$A$1", 1, 0, "A2*2+$A$1"},
      {"SUM(A1:B2)", 2, 1, "SUM(B3:C4)"},
      {"Sheet2!A1&\"A1\"", 1, 1, "Sheet2!B2&\"A1\""},
      {"'My ''A1'' Sheet'!$A1+A$1", 1, 1, "'My ''A1'' Sheet'!$A2+B$1"},
      {"LOG10(A1)+_xlfn.CONCAT(A1)", 0, 1, "LOG10(B1)+_xlfn.CONCAT(B1)"},
      {"SUM(A:A)+SUM($1:2)", 1, 1, "SUM(B:B)+SUM($1:3)"},
      {"Table1[Amount]*A1", 1, 0, "Table1[Amount]*A2"},
      {"TRUE+1.5E3+A1", 0, 1, "TRUE+1.5E3+B1"},
      {"A1+1", -1, 0, "#REF!+1"},
      {"XFD1", 0, 1, "#REF!"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftFormula(c.formula, c.rows, c.columns), c.moved);
}

TEST(OfficeExport, ColumnLettersAndValueReading) {
  // Letters are accepted in either case. 0 marks rejected input, here a trailing digit or three
  // letters, while IW gives 257, beyond IV.
  EXPECT_EQ(ExcelColumnNumber("A"), 1);
  EXPECT_EQ(ExcelColumnNumber("aa"), 27);
  EXPECT_EQ(ExcelColumnNumber("IV"), 256);
  EXPECT_EQ(ExcelColumnNumber("IW"), 257);
  EXPECT_EQ(ExcelColumnNumber("A1"), 0);
  EXPECT_EQ(ExcelColumnNumber("ABC"), 0);
  // Currency symbols and thousands separators are dropped and parentheses mean negative. Text with
  // slashes or a percent sign is not read as a number.
  EXPECT_EQ(OfficeNumber("$1,234.50", {}), 1234.5);
  EXPECT_EQ(OfficeNumber("(7)", {}), -7);
  EXPECT_EQ(OfficeNumber("12/12/2000", {}), std::nullopt);
  EXPECT_EQ(OfficeNumber("5%", {}), std::nullopt);
  // The day, month and year are taken at the places the pattern gives.
  auto d = OfficeDate("31.12.2000", "dd.MM.yyyy");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year, 2000);
  EXPECT_EQ(d->month, 12);
  EXPECT_EQ(d->day, 31);
  // 2001 has no 29 February, and month names and two-digit years are not read, so each of these
  // calls gives no date.
  EXPECT_FALSE(OfficeDate("02/29/2001", "MM/dd/yyyy"));
  EXPECT_FALSE(OfficeDate("Jan 3 2001", "MMM d yyyy"));
  EXPECT_FALSE(OfficeDate("1/3/01", "M/d/yy"));
}

TEST(OfficeExport, XlsxNumbersAndDatesAtTheChosenSheetAndCell) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("grid.xlsx");
  SilentProgress progress;
  // Writes three rows to Sheet2 starting at B3, so the cells fill B3:E5.
  OfficeResult r = WriteGridXlsx(*g.store, g.columns, 3, file, {2, 2, 3}, progress);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.rows, 3);
  // Date serials: 2000-12-31 is 36891, 2004-02-29 is 38046 (days since 1899-12-30).
  EXPECT_EQ(Read("xlsx", file, "2"),
            "sheets Sheet1,Sheet2,Sheet3\n"
            "B3 text Ann & <Bo>\nC3 number 1234.5 \nD3 date 36891 m/d/yyyy\nE3 number 7 \n"
            "B4 text Caf\xC3\xA9\nC4 number -2.25 \nD4 date 38046 m/d/yyyy\nE4 number -3 \n"
            "B5 text plain\nC5 text n/a\nD5 text 13/45/2001\nE5 number 10 \n");
  // Sheet1 holds no cells, but the workbook still lists three sheets.
  EXPECT_EQ(Read("xlsx", file, "1"), "sheets Sheet1,Sheet2,Sheet3\n");
  // The new workbook has only Sheet1 to Sheet3, so sheet 4 is refused with an error.
  r = WriteGridXlsx(*g.store, g.columns, 3, file, {4, 1, 1}, progress);
  EXPECT_EQ(r.error, "Sheet4 not in spreadsheet.");
}

// The sheet ends at column IV (256): a grid that starts too far right loses its last columns,
// and both writers say so instead of reporting a full export.
TEST(OfficeExport, ColumnsRightOfTheLastSheetColumnAreReportedAsLeftOut) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("wide.xlsx");
  SilentProgress progress;
  struct Case {
    int column;
    bool cut;
    const char* last_cell;
  };
  // Four columns starting at 253 end exactly at 256 (IV). From 254 on, the last column falls past
  // IV and columns_cut is set. In every case a cell lands in IV1.
  for (const Case c : {Case{253, false, "IV1"}, Case{254, true, "IV1"}, Case{256, true, "IV1"}}) {
    OfficeResult r = WriteGridXlsx(*g.store, g.columns, 1, file, {1, c.column, 1}, progress);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.columns_cut, c.cut) << c.column;
    EXPECT_NE(Read("xlsx", file, "1").find(c.last_cell), std::string::npos) << c.column;
    // An update of the same file into Sheet2 must report the same cut.
    r = UpdateGridXlsx(*g.store, g.columns, 1, file, {2, c.column, 1}, progress);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.columns_cut, c.cut) << c.column;
  }
}

TEST(OfficeExport, ExistingWorkbookUpdatedInPlaceKeepingOtherParts) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("book.xlsx");
  SilentProgress progress;
  // After Sheet1 is filled, its bytes and workbook.xml are saved, so that the update into Sheet2
  // can be checked to leave them byte for byte.
  ASSERT_EQ(WriteGridXlsx(*g.store, g.columns, 1, file, {1, 1, 1}, progress).error, "");
  const std::string sheet1 = EntryBytes(file, "xl/worksheets/sheet1.xml");
  const std::string workbook = EntryBytes(file, "xl/workbook.xml");
  ASSERT_FALSE(sheet1.empty());
  // Two rows go into Sheet2 from C5, so the cells fill C5:F6.
  OfficeResult r = UpdateGridXlsx(*g.store, g.columns, 2, file, {2, 3, 5}, progress);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(EntryBytes(file, "xl/worksheets/sheet1.xml"), sheet1);
  EXPECT_EQ(EntryBytes(file, "xl/workbook.xml"), workbook);
  EXPECT_EQ(std::system(("unzip -tq " + file + " > /dev/null").c_str()), 0);
  // In the updated workbook, dates read back with the format mm-dd-yy, not the m/d/yyyy of a newly
  // written one.
  EXPECT_EQ(Read("xlsx", file, "2"),
            "sheets Sheet1,Sheet2,Sheet3\n"
            "C5 text Ann & <Bo>\nD5 number 1234.5 \nE5 date 36891 mm-dd-yy\nF5 number 7 \n"
            "C6 text Caf\xC3\xA9\nD6 number -2.25 \nE6 date 38046 mm-dd-yy\nF6 number -3 \n");
  // A second export into the same sheet overwrites its cells and keeps the first sheet.
  r = UpdateGridXlsx(*g.store, g.columns, 1, file, {1, 2, 1}, progress);
  ASSERT_EQ(r.error, "");
  // Only the opening characters are compared. A1 still holds the first export, and the new cells
  // begin at B1.
  EXPECT_EQ(Read("xlsx", file, "1").substr(0, 60),
            std::string("sheets Sheet1,Sheet2,Sheet3\nA1 text Ann & <Bo>\nB1 text Ann & <Bo>\n")
                .substr(0, 60));
  // A missing sheet and a missing file are each reported as errors.
  EXPECT_EQ(UpdateGridXlsx(*g.store, g.columns, 1, file, {5, 1, 1}, progress).error,
            "Sheet5 not in spreadsheet.");
  EXPECT_EQ(
      UpdateGridXlsx(*g.store, g.columns, 1, dir.File("none.xlsx"), {1, 1, 1}, progress).error,
      dir.File("none.xlsx") + " file not found.");
}

// A damaged cell reference whose letters run past every column must not wrap round to a real
// column: "MWLQKWW" is column 2^32 + 1, which 32-bit arithmetic would take for column A and
// overwrite. It stays as it was, after the new A1.
TEST(OfficeExport, OverlongCellReferenceIsNoRealColumn) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("odd.xlsx");
  SilentProgress progress;
  ASSERT_EQ(WriteGridXlsx(*g.store, g.columns, 1, file, {1, 1, 1}, progress).error, "");
  const std::string script = dir.File("odd.py");
  // The script copies the package entry by entry, replacing the empty sheetData of sheet2 with one
  // cell at MWLQKWW1.
  test::WriteFile(script,
                  "import sys, zipfile\n"
                  "src, dst = sys.argv[1], sys.argv[2]\n"
                  "part = 'xl/worksheets/sheet2.xml'\n"
                  "odd = '<sheetData><row r=\"1\"><c r=\"MWLQKWW1\" t=\"inlineStr\"><is><t>odd</t>"
                  "</is></c></row></sheetData>'\n"
                  "with zipfile.ZipFile(src) as a, zipfile.ZipFile(dst, 'w') as b:\n"
                  "  for i in a.infolist():\n"
                  "    data = a.read(i).decode()\n"
                  "    if i.filename == part: data = data.replace('<sheetData/>', odd)\n"
                  "    b.writestr(i, data)\n");
  const std::string damaged = dir.File("damaged.xlsx");
  ASSERT_EQ(std::system(("python3 " + script + " " + file + " " + damaged).c_str()), 0);
  ASSERT_NE(EntryBytes(damaged, "xl/worksheets/sheet2.xml").find("MWLQKWW1"), std::string::npos);
  // The update writes its first row from A1 of Sheet2, which is the row that already holds the odd
  // cell.
  ASSERT_EQ(UpdateGridXlsx(*g.store, g.columns, 1, damaged, {2, 1, 1}, progress).error, "");
  const std::string sheet = EntryBytes(damaged, "xl/worksheets/sheet2.xml");
  const std::size_t a1 = sheet.find("r=\"A1\""), odd = sheet.find("r=\"MWLQKWW1\"");
  ASSERT_NE(a1, std::string::npos) << sheet;
  ASSERT_NE(odd, std::string::npos) << sheet;
  // A1 must come before the odd cell, and the odd cell's text must survive. This shows its
  // reference was not read as column A.
  EXPECT_LT(a1, odd);
  EXPECT_NE(sheet.find("<t>odd</t>"), std::string::npos) << sheet;
}

TEST(OfficeExport, UpdatesTouchNoOtherFileOfTheFolder) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string book = dir.File("book.xlsx"), doc = dir.File("doc.docx");
  SilentProgress progress;
  ASSERT_EQ(WriteGridXlsx(*g.store, g.columns, 1, book, {1, 1, 1}, progress).error, "");
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 1, doc, DocxOptions{}, progress).error, "");
  // Files of the user's that a fixed working-copy name would have overwritten.
  for (const char* mine : {".book.xlsx.update", ".doc.docx.update"})
    std::ofstream(dir.File(mine)) << "mine";
  // A successful update, a refused update and a document append each run here. None of them may
  // leave a working file behind or change the files already in the folder.
  EXPECT_EQ(UpdateGridXlsx(*g.store, g.columns, 1, book, {1, 2, 1}, progress).error, "");
  EXPECT_EQ(UpdateGridXlsx(*g.store, g.columns, 1, book, {7, 1, 1}, progress).error,
            "Sheet7 not in spreadsheet.");
  EXPECT_EQ(AppendGridDocx(*g.store, g.columns, 1, doc, DocxOptions{}, progress).error, "");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(e.path().filename().string());
  // The names are sorted so that the comparison does not depend on directory order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".book.xlsx.update", ".doc.docx.update", "book.xlsx",
                                             "doc.docx"}));
  std::ifstream in(dir.File(".book.xlsx.update"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "mine");
}

TEST(OfficeExport, DocxStandardLinesAndMailMergeTable) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("grid.docx");
  SilentProgress progress;
  DocxOptions standard;
  standard.separator = "\t";
  // With a tab separator, each grid row becomes one paragraph of its cells joined by tabs.
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 2, file, standard, progress).error, "");
  EXPECT_EQ(Read("docx", file),
            "para Ann & <Bo>\t$1,234.50\t12/31/2000\t7\npara Caf\xC3\xA9\t($2.25)\t02/29/2004\t-3\n"
            "page 11906 16838 portrait\n");
  DocxOptions merge;
  merge.layout = WordLayout::MailMerge;
  merge.landscape = true;
  // The mail-merge layout makes a table with a heading row of field names followed by one row per
  // grid row, so 3 grid rows give 4 table rows.
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 3, file, merge, progress).error, "");
  EXPECT_EQ(Read("docx", file),
            "table 4 rows 4 columns 1701,1701,1701,1701\n"
            "row Name|Amount|Day|Code\n"
            "row Ann & <Bo>|$1,234.50|12/31/2000|7\n"
            "row Caf\xC3\xA9|($2.25)|02/29/2004|-3\n"
            "row plain|n/a|13/45/2001|10\n"
            "page 22680 15309 landscape\n");
}

TEST(OfficeExport, DocxOpenAppendsToTheExistingDocument) {
  test::TempDir dir;
  Grid g = SampleGrid();
  const std::string file = dir.File("doc.docx");
  SilentProgress progress;
  // The document starts with one comma-separated paragraph.
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 1, file, DocxOptions{}, progress).error, "");
  const std::string types = EntryBytes(file, "[Content_Types].xml");
  DocxOptions merge;
  merge.layout = WordLayout::MailMerge;
  merge.landscape = true;
  // The read-back lists the appended table of heading plus 2 rows ahead of the earlier paragraph,
  // and the page takes the landscape settings. [Content_Types].xml stays byte for byte.
  OfficeResult r = AppendGridDocx(*g.store, g.columns, 2, file, merge, progress);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.rows, 2);
  EXPECT_EQ(EntryBytes(file, "[Content_Types].xml"), types);
  EXPECT_EQ(Read("docx", file),
            "table 3 rows 4 columns 1701,1701,1701,1701\n"
            "row Name|Amount|Day|Code\n"
            "row Ann & <Bo>|$1,234.50|12/31/2000|7\n"
            "row Caf\xC3\xA9|($2.25)|02/29/2004|-3\n"
            "para Ann & <Bo>,$1,234.50,12/31/2000,7\n"
            "page 22680 15309 landscape\n");
  // Appending to a missing document fails instead of creating the file.
  EXPECT_EQ(AppendGridDocx(*g.store, g.columns, 1, dir.File("none.docx"), merge, progress).error,
            dir.File("none.docx") + " file not found.");
}

// Office files reach their targets by the rules of every other output: a FIFO (like a device)
// gets the bytes and stays what it is, a link is followed and kept, a read-only or updated
// file keeps its permissions, a folder is refused, and nothing is left beside the target.
TEST(OfficeExport, TargetsAreWrittenLikeEveryOtherOutput) {
  namespace fs = std::filesystem;
  Grid g = SampleGrid();
  SilentProgress progress;
  using Write = std::function<OfficeResult(const std::string&)>;
  // Both writers run the same checks, each in a fresh temporary folder.
  const Write writers[] = {
      [&](const std::string& f) { return WriteGridXlsx(*g.store, g.columns, 3, f, {}, progress); },
      [&](const std::string& f) {
        return WriteGridDocx(*g.store, g.columns, 3, f, DocxOptions{}, progress);
      }};
  for (const Write& write : writers) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    // A second name of the FIFO, so that the waiting reader can be released even when the
    // first name has been replaced.
    fs::create_hard_link(fifo, dir.File("release"));
    std::string got;
    // Opening a FIFO blocks until the other end is opened, so the reader must already be waiting
    // on its own thread before the write.
    std::thread reader([&] { got = test::ReadFile(fifo); });
    const OfficeResult r = write(fifo);
    // Should the writer never have opened the FIFO, release the waiting reader.
    const int release = ::open(dir.File("release").c_str(), O_WRONLY | O_NONBLOCK);
    // Without a reader, a non-blocking open for writing fails. When it succeeds, closing it hands
    // any still-waiting reader an end of file.
    if (release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(r.error, "");
    // Both formats are zip packages, which begin with the bytes "PK".
    EXPECT_EQ(got.substr(0, 2), "PK");
    struct stat st;
    // lstat checks the name itself, so a regular file put in place of the FIFO would fail the
    // check.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    fs::create_directory(dir.File("real"));
    test::WriteFile(dir.File("real/kept"), "old");
    // The non-default permissions reveal whether the writer replaced the file instead of writing
    // into it.
    fs::permissions(dir.File("real/kept"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/kept", dir.File("link"));
    // The link is relative and resolves inside dir; writing through it must reach real/kept.
    EXPECT_EQ(write(dir.File("link")).error, "");
    EXPECT_TRUE(fs::is_symlink(dir.File("link")));
    EXPECT_EQ(test::ReadFile(dir.File("real/kept")).substr(0, 2), "PK");
    EXPECT_EQ(fs::status(dir.File("real/kept")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const OfficeResult folder = write(dir.File("real"));
    // A folder is refused with the system's error text.
    EXPECT_EQ(folder.error, "Cannot write \"" + dir.File("real") + "\": Is a directory");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.insert(e.path().filename());
    // After all three writes, no temporary file may remain beside the targets or inside real.
    EXPECT_EQ(names, (std::set<std::string>{"fifo", "release", "real", "link"}));
    names.clear();
    for (const auto& e : fs::directory_iterator(dir.File("real")))
      names.insert(e.path().filename());
    EXPECT_EQ(names, std::set<std::string>{"kept"});
  }
  // An update of an existing package through a link keeps the link and the permissions.
  test::TempDir dir;
  ASSERT_EQ(WriteGridXlsx(*g.store, g.columns, 1, dir.File("book.xlsx"), {}, progress).error, "");
  ASSERT_EQ(WriteGridDocx(*g.store, g.columns, 1, dir.File("doc.docx"), {}, progress).error, "");
  for (const char* name : {"book.xlsx", "doc.docx"}) {
    // A second non-default mask, checked again after the updates below.
    fs::permissions(dir.File(name),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    fs::create_symlink(name, dir.File(std::string("link-") + name));
  }
  // The update writes into Sheet1 from A5 of the workbook reached through the link.
  EXPECT_EQ(
      UpdateGridXlsx(*g.store, g.columns, 1, dir.File("link-book.xlsx"), {1, 1, 5}, progress).error,
      "");
  EXPECT_EQ(AppendGridDocx(*g.store, g.columns, 1, dir.File("link-doc.docx"), {}, progress).error,
            "");
  for (const char* name : {"book.xlsx", "doc.docx"}) {
    EXPECT_TRUE(fs::is_symlink(dir.File(std::string("link-") + name))) << name;
    EXPECT_EQ(fs::status(dir.File(name)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read)
        << name;
  }
  // An A5 cell in the read-back shows that the update reached the real file.
  EXPECT_NE(Read("xlsx", dir.File("book.xlsx"), "1").find("A5"), std::string::npos)
      << Read("xlsx", dir.File("book.xlsx"), "1");
}

}  // namespace
}  // namespace qz
