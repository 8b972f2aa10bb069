/*
 * Writes bcp format files for an exported source and reads them back for display. FormatFileText
 * builds the text, and WriteFormatFile puts it beside the source through a FileSink.
 * ApplyFormatFileSettings or ClearFormatFileSettings then point the bcp settings at the file or
 * empty them. ParseFormatFile splits a read file into the version line, the count line and one
 * seven-cell row per column line.
 */
#include "bulkcopy/bcp_format_file.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/byte_sink.h"
#include "platform/read_file.h"

namespace qz {

namespace {

// A format file lists at most a few thousand columns; anything larger is not one.
constexpr std::size_t kFormatFileLimit = 4u << 20;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Using <= also takes the piece after the last newline, so a trailing newline yields a final
  // empty line, and empty input yields one empty line.
  while (start <= bytes.size()) {
    auto end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The line's printable characters with every run of blanks as one "~", split at "~".
std::array<std::string, 7> Cells(const std::string& line) {
  std::vector<std::string> parts(1);
  bool in_blanks = false;
  for (unsigned char c : line) {
    // A tab is dropped rather than treated as a separator, so "a", tab, "b" reads as "ab".
    if (!std::isprint(c)) continue;
    if (c == ' ') {
      in_blanks = true;
      continue;
    }
    // A blank run opens a new cell only after some text, so leading blanks and blanks after a "~"
    // make no empty cell.
    if (in_blanks && !parts.back().empty()) parts.emplace_back();
    in_blanks = false;
    if (c == '~') {
      parts.emplace_back();
      continue;
    }
    parts.back() += static_cast<char>(c);
  }
  std::array<std::string, 7> cells;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // A column name with blanks in it stays whole in the last cell.
    if (i < 7) {
      cells[i] = parts[i];
    } else {
      cells[6] += " " + parts[i];
    }
  }
  // The terminator is shown without its quotes.
  auto& terminator = cells[4];
  // Drops the first and last characters, so the cell "," in quotes gives a bare comma; a cell
  // shorter than two characters becomes empty.
  terminator = terminator.size() >= 2 ? terminator.substr(1, terminator.size() - 2) : std::string();
  return cells;
}

}  // namespace

std::string FormatFileText(const std::string& version, const std::vector<FormatColumn>& columns,
                           const std::string& field_separator, const std::string& row_terminator) {
  std::string text = version + "\r\n" + std::to_string(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto number = std::to_string(i + 1);
    // Only the last column takes row_terminator: with three columns, columns 1 and 2 end at
    // field_separator and column 3 at row_terminator.
    const auto& terminator = i + 1 == columns.size() ? row_terminator : field_separator;
    text += "\r\n" + number + " SQLCHAR 0 " + std::to_string(columns[i].width) + " \"" +
            terminator + "\" " + number + " " + columns[i].name;
  }
  return text;
}

std::string FormatFilePathFor(const std::string& source_path) {
  return std::filesystem::path(source_path).replace_extension(".fmt").string();
}

bool WriteFormatFile(const std::string& path, const std::string& text, std::string& cause,
                     const std::string& source) {
  try {
    FileSink sink(path, source);
    sink.Append(text);
    sink.Commit();
    return true;
  } catch (const std::exception& e) {
    cause = e.what();
    return false;
  }
}

void ApplyFormatFileSettings(BcpSettings& s, const std::string& format_path,
                             const std::string& source_path, int record_count) {
  s.format_file = format_path;
  s.data_file = source_path;
  // For example, record_count 10 gives rows 4 to 13.
  s.first_row = 4;
  s.last_row = record_count + 3;
}

void ClearFormatFileSettings(BcpSettings& s) {
  s.format_file.clear();
  s.data_file.clear();
  s.first_row = 0;
  s.last_row = 0;
}

FormatFileView ParseFormatFile(const std::string& bytes) {
  FormatFileView view;
  const auto lines = Lines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 0) {
      view.version = lines[i];
    } else if (i == 1) {
      view.columns = lines[i];
    } else if (lines[i].find_first_not_of(" \t") != std::string::npos) {
      view.rows.push_back(Cells(lines[i]));
    }
  }
  return view;
}

bool ReadFormatFile(const std::string& path, FormatFileView& view, std::string& message) {
  std::string bytes;
  std::string cause;
  if (!ReadRegularFile(path, kFormatFileLimit, bytes, cause)) {
    // The read's cause is not passed on; the message names only the path.
    message = kFormatFileOpenError + path;
    return false;
  }
  view = ParseFormatFile(bytes);
  return true;
}

}  // namespace qz
