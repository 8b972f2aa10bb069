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
#include "export/reduce_number.h"
#include "generation/date_format.h"
#include "platform/progress.h"

namespace qz {

inline constexpr int kMaxExcelColumn = 256;  // "IV"

// The column of one or two letters ("A" 1, "AA" 27, "IV" 256); 0 when the text is no column.
int ExcelColumnNumber(std::string_view letters);

enum class OfficeCellKind { Text, Number, Date };
// Integers, LongInteger, Number, Currencies and FloatPoint: numbers; Dates: dates.
OfficeCellKind OfficeCellKindOf(const ExportColumn& column);
// The number a number cell holds; nullopt when it is not one (then written as text).
std::optional<double> OfficeNumber(std::string_view text, const ReduceChars& chars);
// A date value read by its column's Format (the order of year, month and day); nullopt when
// the value does not read as a date with a four-digit year.
std::optional<CivilDate> OfficeDate(std::string_view text, std::string_view pattern);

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
};

// A new workbook of three sheets with the rows at the target; a sheet above 3 gives
// "Sheet" + n + " not in spreadsheet.". The file is made whole, then written through a FileSink.
OfficeResult WriteGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const SheetTarget& target,
                           Progress& progress, const ReduceChars& chars = {});

// The rows written into the target sheet of an existing workbook, in place: the sheet's part
// and the styles (one date format added) are rewritten, every other part stays as it was.
// The file is updated through a working copy and replaced only when complete.
OfficeResult UpdateGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const SheetTarget& target,
                            Progress& progress, const ReduceChars& chars = {});

enum class WordLayout { Standard, MailMerge };
struct DocxOptions {
  WordLayout layout = WordLayout::Standard;
  std::string separator = ",";  // Standard: tab, "," or " "
  bool landscape = false;       // Mail Merge: 40 x 27 cm landscape, 1 cm margins
};

// A new document: Standard writes one paragraph per row; Mail Merge a table of the headings
// and the rows with 3 cm columns.
OfficeResult WriteGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const DocxOptions& options,
                           Progress& progress);

// The WordprocessingML body elements of the rows (paragraphs, or the mail-merge table);
// result.rows counts the rows written.
std::string DocxBodyXml(const BuildStore& store, const std::vector<ExportColumn>& columns, int rows,
                        const DocxOptions& options, Progress& progress, OfficeResult& result);
// The rows appended to the end of an existing document, in place (the landscape page of a
// mail merge applied to the whole document); every other part stays as it was.
OfficeResult AppendGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const DocxOptions& options,
                            Progress& progress);

// 8-bit text (Windows-1252 as Latin-1) as UTF-8, control characters other than tab dropped.
std::string OfficeUtf8(std::string_view text);

}  // namespace qz
