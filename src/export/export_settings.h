#pragma once
// The choices of one direct export: layout, characters, header, fixed-width table, SQL and
// XML options, row count. The wizard fills it from its pages, the command line from flags.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

enum class ExportLayout { Delimited, Csv, FixedWidth, Sql, Xml, Jsonl };
enum class Alignment { Left, Right };
enum class WhitespaceRule { Strip, Convert };

// One line of the fixed-width table.
struct FixedField {
  std::string name;
  int start = 1;
  int width = 0;
};

struct XmlOptions {
  bool range = true;
  bool start = true;
  bool stop = true;
  bool order = true;
  WhitespaceRule whitespace = WhitespaceRule::Convert;
  char convert_char = '_';
  std::string triple_quote = "\"?\"";  // replaces three double quotes in a row
};

inline constexpr std::int64_t kMaxExportRows = 2147483646;

struct ExportSettings {
  ExportLayout layout = ExportLayout::Csv;
  // Delimited: the separator S and text delimiter D; CSV: the CSV separator and CSV quote.
  // Each holds no character or one.
  std::string separator = ",";
  std::string text_delimiter = "\"";
  bool header = true;
  bool automation = false;  // the data-file header goes first (delimited and CSV)
  // Fixed width: empty means "from the profile" (Names and Widths, Starts running on).
  std::vector<FixedField> fixed;
  Alignment alignment = Alignment::Left;
  // SQL.
  std::string field_quote;
  std::string value_quote = "'";
  std::string table;
  std::string terminator;
  bool sql_command = false;
  std::string command = "GO";
  int command_every = 50;
  XmlOptions xml;
  std::int64_t rows = 0;
};

// The fixed-width table of a profile's Names and Widths in display order: field 1 starts at 1,
// every later one at the previous Start + Width.
struct ExportColumn;
std::vector<FixedField> FixedTableOf(const std::vector<ExportColumn>& columns);

// One "There is a gap between " + Name(k - 1) + " and " + Name(k) per line whose Start is
// not the previous line's Start + Width. Empty when the table is sound.
std::vector<std::string> FixedTableGaps(const std::vector<FixedField>& table);

}  // namespace qz
