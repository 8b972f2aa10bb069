/*
 * Turns a text object's settings into a short coded text and back, joins that text and a column
 * list into a head row's Range, and picks a Format that no other object already uses. Encoding and
 * decoding are mirror images over fixed character positions. DecodeHeadRange is the reverse of
 * HeadRangeText: it splits at kTextObjectMark and reads each half. TextObjectPath and
 * UniqueTextObjectFormat use the same mark to tell several objects on one file apart.
 */
#include "textobjects/text_object_settings.h"

#include <algorithm>
#include <charconv>

#include "platform/split_text.h"

namespace qz {

// Example: separator ';', no delimiter, no title line, no stripping gives "1|2|1|0". Note that
// title_line true writes '0', but strip_quotes true writes '1'.
std::string EncodeSettingsText(const TextObjectSettings& s) {
  std::string text;
  text += s.separator == ','    ? '0'
          : s.separator == ';'  ? '1'
          : s.separator == '\t' ? '2'
                                : s.separator;
  text += '|';
  if (!s.delimiter)
    text += '2';
  else if (*s.delimiter == '"')
    text += '0';
  else if (*s.delimiter == '\'')
    text += '1';
  else
    text += *s.delimiter;
  text += '|';
  text += s.title_line ? '0' : '1';
  text += '|';
  text += s.strip_quotes ? '1' : '0';
  return text;
}

// The '|' characters are never checked; only positions 0, 2, 4 and 6 are read, so "0x0y1z0"
// decodes the same as "0|0|1|0".
TextObjectSettings DecodeSettingsText(std::string_view text) {
  TextObjectSettings s;
  auto at = [&](std::size_t i) -> std::optional<char> {
    if (i < text.size()) return text[i];
    return std::nullopt;
  };
  if (auto c = at(0)) {
    switch (*c) {
      case '0':
        s.separator = ',';
        break;
      case '1':
        s.separator = ';';
        break;
      case '2':
        s.separator = '\t';
        break;
      default:
        s.separator = *c;
    }
  }
  if (auto c = at(2)) {
    switch (*c) {
      case '0':
        s.delimiter = '"';
        break;
      case '1':
        s.delimiter = '\'';
        break;
      case '2':
        s.delimiter = std::nullopt;
        break;
      default:
        s.delimiter = *c;
    }
  }
  if (auto c = at(4)) s.title_line = *c == '0';
  if (auto c = at(6)) s.strip_quotes = *c == '1';
  // Stripping has no meaning without a delimiter, so it is forced off even when position 6 says
  // '1'.
  if (!s.delimiter) s.strip_quotes = false;
  return s;
}

std::string ColumnListText(const std::vector<int>& columns, int file_columns) {
  std::string text;
  for (int c : columns) {
    text += std::to_string(c);
    // The '|' is left out after any entry equal to file_columns, wherever it falls. Columns {1, 3,
    // 5} with 5 file columns give "1|3|5"; {1, 2} with 5 give "1|2|".
    if (c != file_columns) text += '|';
  }
  return text;
}

std::string HeadRangeText(const TextObjectSettings& settings, const std::vector<int>& columns,
                          int file_columns) {
  return EncodeSettingsText(settings) + kTextObjectMark + ColumnListText(columns, file_columns);
}

HeadRange DecodeHeadRange(std::string_view range) {
  HeadRange head;
  std::size_t mark = range.find(kTextObjectMark);
  head.settings = DecodeSettingsText(range.substr(0, mark));
  if (mark == std::string_view::npos) return head;
  for (const std::string& entry : SplitText(range.substr(mark + 1), "|")) {
    int n = 0;
    auto [p, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), n);
    // The first empty, non-numeric, partly numeric or non-positive entry ends the list, and every
    // entry after it is dropped.
    if (entry.empty() || ec != std::errc() || p != entry.data() + entry.size() || n <= 0) break;
    head.columns.push_back(n);
    // At most 255 columns are kept; any further entries are ignored.
    if (head.columns.size() == 255) break;
  }
  return head;
}

std::string TextObjectPath(std::string_view format) {
  // With no mark, find gives npos and the whole format is returned as the path.
  return std::string(format.substr(0, format.find(kTextObjectMark)));
}

std::string UniqueTextObjectFormat(const std::string& path,
                                   const std::vector<std::string>& used_formats) {
  auto used = [&](const std::string& f) {
    return std::find(used_formats.begin(), used_formats.end(), f) != used_formats.end();
  };
  // This matches on path only, so "a.txt¶3" alone counts as a use of "a.txt".
  bool path_used = std::any_of(used_formats.begin(), used_formats.end(),
                               [&](const std::string& f) { return TextObjectPath(f) == path; });
  if (!path_used) return path;
  // For example, with "a.txt" and "a.txt¶1" already used, the loop returns "a.txt¶2".
  for (int k = 1;; ++k) {
    std::string candidate = path + kTextObjectMark + std::to_string(k);
    if (!used(candidate)) return candidate;
  }
}

}  // namespace qz
