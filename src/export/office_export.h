#pragma once
// The build grid into office files: a new spreadsheet (.xlsx, written with libxlsxwriter) and
// a new word-processor document (.docx, WordprocessingML in a zip through libzip). Number
// columns go into the sheet as numbers and date columns as dates, so that a spreadsheet user
// can sum and sort them; every other value as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildgrid/build_store.h"
#include "export/data_cell.h"
#include "export/grid_export.h"
#include "export/reduce_number.h"
#include "generation/date_format.h"
#include "platform/progress.h"

namespace qz {

inline constexpr int kMaxExcelColumn = 256;  // "IV"
// The most characters a spreadsheet cell holds; a longer text is cut to this.
inline constexpr std::size_t kMaxCellChars = 32767;

// The column of one or two letters ("A" 1, "AA" 27, "IV" 256); 0 when the text is no column.
int ExcelColumnNumber(std::string_view letters);

enum class OfficeCellKind { Text, Number, Date };
// Integers, LongInteger, Number, Currencies and FloatPoint: numbers; Dates: dates.
OfficeCellKind OfficeCellKindOf(const ExportColumn& column);
// The number a number cell holds; nullopt when it is not one (then written as text). A whole
// number beyond 2^53 is no number here: a double would round it, and distinct ids with it.
std::optional<double> OfficeNumber(std::string_view text, const ReduceChars& chars);
// A date value read by its column's Format (the order of year, month and day); nullopt when
// the value does not read as a date with a four-digit year.
std::optional<CivilDate> OfficeDate(std::string_view text, std::string_view pattern);

// The spreadsheet's day number of a date (1900-01-01 is 1; the sheet counts a 29 February
// 1900 that never was, so every later date is one more than the days since 1899-12-31).
long long ExcelDateSerial(const CivilDate& date);

// One grid cell as a spreadsheet cell: a number, a date or text (UTF-8, cut to
// kMaxCellChars, then cut is true).
struct OfficeCell {
  OfficeCellKind kind = OfficeCellKind::Text;
  double number = 0;
  CivilDate date;
  std::string text;
  bool cut = false;
};
OfficeCell OfficeCellOf(std::string_view text, OfficeCellKind kind, std::string_view date_format,
                        const ReduceChars& chars);

// Where the rows go in the workbook.
struct SheetTarget {
  int sheet = 1;   // "Sheet" + sheet
  int column = 1;  // 1..256
  int row = 1;     // 1..16384
};

struct OfficeResult {
  std::int64_t rows = 0;
  std::string error;  // empty on success
  // Columns right of the last sheet column ("IV") were left out.
  bool columns_cut = false;
  // Texts longer than a cell holds, written cut.
  std::int64_t cells_cut = 0;
  // Whether everything the grid holds is in the file.
  bool Whole(int grid_rows) const { return rows >= grid_rows && !columns_cut && cells_cut == 0; }
};

// Every writer below tests for low memory as the text export does (env); Abort ends the rows.

// A new workbook of three sheets with the rows at the target; a sheet above 3 gives
// "Sheet" + n + " not in spreadsheet.". The rows are streamed (memory does not grow with
// them); the file is made whole, then written through a FileSink.
OfficeResult WriteGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const SheetTarget& target,
                           Progress& progress, const ReduceChars& chars = {},
                           const GridExportEnv& env = {});

// The rows written into the target sheet of an existing workbook, in place: the sheet's part
// and the styles (one date format added) are rewritten, every other part stays as it was.
// The file is updated through a working copy and replaced only when complete.
// A formula shared by a block of cells whose first cell is overwritten is given to each other
// cell of the block as a formula of its own.
OfficeResult UpdateGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const SheetTarget& target,
                            Progress& progress, const ReduceChars& chars = {},
                            const GridExportEnv& env = {});

enum class WordLayout { Standard, MailMerge };
struct DocxOptions {
  WordLayout layout = WordLayout::Standard;
  std::string separator = ",";  // Standard: tab, "," or " "
  bool landscape = false;       // Mail Merge: 40 x 27 cm landscape, 1 cm margins
};

// A new document: Standard writes one paragraph per row; Mail Merge a table of the headings
// and the rows with 3 cm columns. The document part is streamed through a scratch file.
OfficeResult WriteGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const DocxOptions& options,
                           Progress& progress, const GridExportEnv& env = {});

// The WordprocessingML body elements of the rows (paragraphs, or the mail-merge table) into
// out; result.rows counts the rows written.
void WriteDocxBody(const BuildStore& store, const std::vector<ExportColumn>& columns, int rows,
                   const DocxOptions& options, Progress& progress, const GridExportEnv& env,
                   OfficeResult& result, ByteSink& out);
// The rows appended to the end of an existing document, in place (the landscape page of a
// mail merge applied to the whole document); every other part stays as it was.
OfficeResult AppendGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const DocxOptions& options,
                            Progress& progress, const GridExportEnv& env = {});

// 8-bit text (Windows-1252) as UTF-8; control characters other than tab and line breaks, and
// the code page's five unassigned bytes, dropped.
std::string OfficeUtf8(std::string_view text);

}  // namespace qz
