#pragma once
// The stored form of a text object: the settings text (separator, delimiter, header, strip
// quotes as four characters joined by "|") and the head row's Range, which adds the mark 0xB6
// and the chosen column list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Separates the settings text from the column list in a Range, and a Format's path from the
// number that tells two objects on one file apart.
inline constexpr char kTextObjectMark = '\xB6';

struct TextObjectSettings {
  char separator = ',';
  std::optional<char> delimiter = '"';  // nullopt: "Nothing"
  bool title_line = true;               // "Include": the first line holds the titles
  bool strip_quotes = true;
};

// "0|0|0|1" for comma, double quotes, a title line and quote stripping. A separator or
// delimiter of its own is written as itself.
std::string EncodeSettingsText(const TextObjectSettings& settings);
// Reads characters 1, 3, 5 and 7; a missing character keeps the default. A custom character
// that is one of the digits 0 to 2 reads as the matching predefined choice.
TextObjectSettings DecodeSettingsText(std::string_view text);

// The column list: each chosen column followed by "|", except the file's last column.
std::string ColumnListText(const std::vector<int>& columns, int file_columns);

// A head row's Range: the settings text, the mark, the column list.
std::string HeadRangeText(const TextObjectSettings& settings, const std::vector<int>& columns,
                          int file_columns);

struct HeadRange {
  TextObjectSettings settings;
  std::vector<int> columns;  // up to 255 positive numbers, in list order
};
// The settings text up to the mark and the list after it; the list ends at the first empty or
// non-positive entry.
HeadRange DecodeHeadRange(std::string_view range);

// The path of a Format: the text before the mark.
std::string TextObjectPath(std::string_view format);

// The Format of a new object on path: the path itself when no other text object uses it, else
// the path, the mark and the lowest number 1, 2, ... that makes it differ from every Format
// already used.
std::string UniqueTextObjectFormat(const std::string& path,
                                   const std::vector<std::string>& used_formats);

}  // namespace qz
