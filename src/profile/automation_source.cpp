/*
 * Writes and reads the header of an automation source and streams its data rows. DataFileHeader
 * builds the warning, type and kind lines from a profile, and DataFileTypeLine computes the check
 * count that CheckCountMatches verifies on read. ReadSourceHeader reads the first lines once
 * through ReadHeaderLines. It then tests the type line's marks, its count and, when asked, the
 * kind line, and reports the first failure as a SourceHeaderFault, which OpenAutomationSource
 * turns into a prompter message. SourceRowReader reads the rest of the file line by line, skips
 * any header line it meets, and splits rows at tabs into views of its own buffer.
 */
#include "profile/automation_source.h"

#include <sys/types.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qz {

namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Reads one line (without CR LF); false at the end of the file.
bool NextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // Files are written with CR LF line ends and getline strips only the LF, so the CR is dropped
  // here to keep it out of every comparison.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The body of a one-row profile's type line: one type name (letters and digits), which has
// no delimiter beside it. A body holding any other character was written with a delimiter
// that is not the tab.
bool IsSingleTypeName(std::string_view line) {
  // The name lies between the end of the start mark and the first "@" after it; if either is
  // missing, the line has no name to test.
  const std::size_t start = line.find(kTypeLineStart);
  const std::size_t at = line.find('@', start);
  if (start == std::string_view::npos || at == std::string_view::npos) return false;
  const std::string_view name =
      line.substr(start + std::strlen(kTypeLineStart), at - start - std::strlen(kTypeLineStart));
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Type names are joined by tabs; a source of one column has one name and so no tab.
bool IsTypeLine(std::string_view line) {
  // A line without a tab passes only if its single name is plain letters and digits, so a
  // multi-column line written with another delimiter is refused as a Header fault.
  return Contains(line, kTypeLineStart) && Contains(line, kTypeLineEnd) && Contains(line, "@") &&
         (Contains(line, "\t") || IsSingleTypeName(line));
}

// The check count rule: drop the six characters at each end; the digits after the first "@"
// are L; without the "@" and the digits, the characters left must number L.
bool CheckCountMatches(const std::string& line) {
  // Twelve is the two six-character marks; a shorter line cannot hold a body.
  if (line.size() < 12) return false;
  std::string body = line.substr(6, line.size() - 12);
  std::size_t at = body.find('@');
  if (at == std::string::npos) return false;
  std::string digits = body.substr(at + 1);
  // At most nine digits keeps the parsed value within the range of a long.
  if (digits.empty() || digits.size() > 9) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // The count must equal the position of the first "@" in the body, which is the body's length
  // before it. For "SVK2AHNames\tDates@11EVK2AH" the body is "Names\tDates@11", "@" is at 11 and
  // the digits read 11, so it matches.
  return value == static_cast<long>(at);
}

// The lines a header check looks at, read once.
struct HeaderLines {
  bool opened = false;
  std::string type_line;  // after an optional warning line; empty when missing
  std::optional<std::string> next_line;
};

HeaderLines ReadHeaderLines(const std::string& path, bool with_next_line) {
  HeaderLines lines;
  // Only a regular file: a folder throws from the stream, a FIFO waits for a writer.
  std::error_code ec;
  std::ifstream in;
  // On a filesystem error ec is set and is_regular_file gives false, so the path counts as not
  // found instead of throwing.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) return lines;
  lines.opened = true;
  std::string& line = lines.type_line;
  NextLine(in, line);
  // A leading warning line is skipped. If nothing follows it, the type line is left empty, and
  // IsTypeLine later refuses it.
  if (Contains(line, kDataFileWarning) && !NextLine(in, line)) line.clear();
  std::string next;
  // Only the line right after the type line is kept, since that is where the kind line must be.
  if (with_next_line && NextLine(in, next)) lines.next_line = std::move(next);
  return lines;
}

}  // namespace

std::string DataFileTypeLine(const std::vector<std::string>& types, std::string_view delimiter) {
  std::string line = kTypeLineStart;
  std::size_t count = 0;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) line.append(delimiter);
    line += types[i];
    // Each delimiter is counted as one character whatever its length; the reader finds the count
    // as the "@" position, which agrees with this sum for a one-character delimiter such as the
    // tab. For {"Names","Dates"} the count is 5 + 1 + 5 = 11.
    count += types[i].size() + (i + 1 < types.size() ? 1 : 0);
  }
  line += '@';
  line += std::to_string(count);
  line += kTypeLineEnd;
  return line;
}

std::string DataFileHeader(const DataProfile& profile, std::string_view delimiter) {
  std::vector<std::string> types;
  std::string kinds = kKindLineStart;
  for (int r = 1; r <= profile.RowCount(); ++r) {
    types.push_back(profile.Text(Col::Type, r));
    if (r > 1) kinds.append(delimiter);
    int kind = ValueKindOf(profile.Text(Col::Id, r));
    // A negative kind is written as 0, and a kind of 3 becomes the character '3'. There is one
    // digit per row, in the same order as the type names.
    kinds += static_cast<char>('0' + (kind < 0 ? 0 : kind));
  }
  std::string out = kDataFileWarning;
  out += "\r\n";
  out += DataFileTypeLine(types, delimiter);
  out += "\r\n";
  out += kinds;
  out += "\r\n";
  return out;
}

void WriteDataFileHeader(std::ostream& out, const DataProfile& profile,
                         std::string_view delimiter) {
  out << DataFileHeader(profile, delimiter);
}

bool IsDataFileHeaderLine(std::string_view line) {
  return Contains(line, kTypeLineStart) || Contains(line, kKindLineStart) ||
         Contains(line, kDataFileWarning);
}

std::vector<std::string> SourceTypeNames(const std::string& type_line) {
  // Lines of twelve characters or fewer have no body and give no names. Here the last "@" is used,
  // so the count after it is cut off.
  std::string body = type_line.size() > 12 ? type_line.substr(6, type_line.size() - 12) : "";
  std::size_t at = body.rfind('@');
  if (at != std::string::npos) body.erase(at);
  std::vector<std::string> names;
  if (body.empty()) return names;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = body.find('\t', start);
    // When no further tab exists, substr from start to npos takes the rest, so the last name is
    // added before the loop ends; "a\t\tb" gives three names, the middle one empty.
    names.push_back(body.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return names;
}

std::optional<SourceHeader> ReadSourceHeader(const std::string& path, bool needs_kind_line,
                                             SourceHeaderFault* fault) {
  // Every refusal goes through here, so the fault is written only when the caller passed a place
  // for it.
  auto refuse = [fault](SourceHeaderFault why) -> std::optional<SourceHeader> {
    if (fault) *fault = why;
    return std::nullopt;
  };
  HeaderLines lines = ReadHeaderLines(path, needs_kind_line);
  if (!lines.opened) return refuse(SourceHeaderFault::NotFound);
  // The tests run in this order and stop at the first failure, so a file with both a bad type line
  // and a missing kind line reports Header.
  if (!IsTypeLine(lines.type_line)) return refuse(SourceHeaderFault::Header);
  if (!CheckCountMatches(lines.type_line)) return refuse(SourceHeaderFault::Checksum);
  if (needs_kind_line && !(lines.next_line && Contains(*lines.next_line, kKindLineStart)))
    return refuse(SourceHeaderFault::KindLine);
  if (fault) *fault = SourceHeaderFault::None;
  SourceHeader header;
  header.type_names = SourceTypeNames(lines.type_line);
  header.type_line = std::move(lines.type_line);
  return header;
}

std::optional<SourceHeader> OpenAutomationSource(const std::string& path, bool needs_kind_line,
                                                 Prompter& prompter) {
  SourceHeaderFault fault = SourceHeaderFault::None;
  std::optional<SourceHeader> header = ReadSourceHeader(path, needs_kind_line, &fault);
  switch (fault) {
    case SourceHeaderFault::None:
      break;
    case SourceHeaderFault::NotFound:
      // Only a missing file also beeps; the header faults show their message alone.
      prompter.Beep();
      prompter.Fail(path + " not a found.");
      break;
    case SourceHeaderFault::Header:
      prompter.Fail("Invalid header in " + path);
      break;
    case SourceHeaderFault::Checksum:
      prompter.Fail(path + " failed checksum.");
      break;
    case SourceHeaderFault::KindLine:
      prompter.Fail("Invalid AsType header in " + path);
      break;
  }
  // The header is returned as ReadSourceHeader gave it, which is nullopt for every fault.
  return header;
}

bool ValidateAutomationSource(const std::string& path, bool needs_kind_line, Prompter& prompter) {
  return OpenAutomationSource(path, needs_kind_line, prompter).has_value();
}

std::optional<std::string> ReadHeaderLine(const std::string& path) {
  HeaderLines lines = ReadHeaderLines(path, false);
  // Unlike ReadSourceHeader, this does not test the count and reads no kind line.
  if (!lines.opened || !IsTypeLine(lines.type_line)) return std::nullopt;
  return std::move(lines.type_line);
}

SourceRowReader::~SourceRowReader() {
  // The buffer comes from POSIX getline, which allocates with malloc, so free releases it; file_
  // closes itself.
  std::free(buffer_);
}

bool SourceRowReader::Open(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // Reopening replaces and closes any file already held.
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) return false;
  size_ = static_cast<double>(std::filesystem::file_size(path, ec));
  bytes_ = 0;
  // setvbuf must be called before any read on the stream; the 1 MiB buffer cuts the number of
  // system calls for large sources.
  std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20);
  return true;
}

bool SourceRowReader::Next(std::vector<std::string_view>& values) {
  for (;;) {
    // getline grows buffer_ and capacity_ as needed and returns the bytes read including the
    // newline, or -1 at the end or on error.
    const ssize_t got = ::getline(&buffer_, &capacity_, file_.get());
    if (got < 0) return false;
    // Bytes are counted before header lines are skipped, so Percent reflects everything read.
    bytes_ += static_cast<double>(got);
    std::string_view line(buffer_, static_cast<std::size_t>(got));
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Header lines are skipped wherever they appear, not only at the top.
    if (IsDataFileHeaderLine(line)) continue;
    values.clear();
    for (;;) {
      const std::size_t tab = line.find('\t');
      // Each value views buffer_, so the next call's read overwrites it. An empty line yields one
      // empty value, and "a\t" yields "a" and "".
      values.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) return true;
      line.remove_prefix(tab + 1);
    }
  }
}

int SourceRowReader::Percent() const {
  // An empty file (size 0) reports 100 instead of dividing by zero; 50 bytes read of 200 gives 25.
  return size_ > 0 ? static_cast<int>(100.0 * bytes_ / size_) : 100;
}

}  // namespace qz
