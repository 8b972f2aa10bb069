#pragma once
// The automation source (.qzs): the text file of generated rows a pump loads into a table.
//
// Three header lines, each ending in CR LF: the warning line, the type line ("SVK2AH", the
// type names joined by the delimiter, "@", the check count, "EVK2AH") and the kind line
// ("AsTypeVK2@" and one kind digit per type). Then one line per row, the values joined by
// tabs with no quoting (a tab or line break inside a value is written as a space).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"
#include "platform/split_text.h"
#include "profile/data_profile.h"

namespace qz {

inline constexpr const char* kDataFileWarning =
    "Warning, modifying this data may cause unpredictable errors!";
inline constexpr const char* kTypeLineStart = "SVK2AH";
inline constexpr const char* kTypeLineEnd = "EVK2AH";
inline constexpr const char* kKindLineStart = "AsTypeVK2@";

// ---- Writing ----

// The three header lines (each ending in CR LF) for the profile's rows in data order.
std::string DataFileHeader(const DataProfile& profile, std::string_view delimiter);
void WriteDataFileHeader(std::ostream& out, const DataProfile& profile, std::string_view delimiter);
// The type line alone (no line end), with its check count.
std::string DataFileTypeLine(const std::vector<std::string>& types, std::string_view delimiter);

// Copies one value of a row to out and returns the end: there is no quoting, so a tab or line
// break inside the value, which would shift every later field, becomes a space.
inline char* PutSourceValue(char* out, std::string_view value) {
  std::memcpy(out, value.data(), value.size());
  FlattenFieldBreaks(out, out + value.size());
  return out + value.size();
}

// ---- Reading the header ----

// True for the warning line, a type line or a kind line: readers of data rows skip these.
bool IsDataFileHeaderLine(std::string_view line);

// The type names of a type line: its first and last six characters and "@" with the count
// removed, the rest split at tabs (empty for a line without names).
std::vector<std::string> SourceTypeNames(const std::string& type_line);

// Why a header was refused.
enum class SourceHeaderFault { None, NotFound, Header, Checksum, KindLine };

// The header of a source as one read finds it.
struct SourceHeader {
  std::string type_line;
  std::vector<std::string> type_names;
};

// Reads the header once: the type line (after an optional warning line) must have "SVK2AH",
// "EVK2AH", a tab and "@" (a single type name needs no tab: a source of one column) and a
// check count that matches; when needs_kind_line the kind line must follow. nullopt with the
// fault otherwise.
std::optional<SourceHeader> ReadSourceHeader(const std::string& path, bool needs_kind_line,
                                             SourceHeaderFault* fault = nullptr);

// ReadSourceHeader that shows the refusal's message.
std::optional<SourceHeader> OpenAutomationSource(const std::string& path, bool needs_kind_line,
                                                 Prompter& prompter);
// The validating reader of an automation source: existence, the type line and its check
// count, and (when needs_kind_line) the kind line. Each rejection shows its message.
bool ValidateAutomationSource(const std::string& path, bool needs_kind_line, Prompter& prompter);

// The type line of a data file when it has the type line's marks (its check count is not
// checked); nullopt otherwise or when the file cannot be read.
std::optional<std::string> ReadHeaderLine(const std::string& path);

// ---- Reading the rows ----

// Reads a source's value rows, shared by the direct pump and the native loads: the header
// and warning lines skipped, each row's values split at its tabs.
class SourceRowReader {
 public:
  SourceRowReader() = default;
  ~SourceRowReader();
  SourceRowReader(const SourceRowReader&) = delete;
  SourceRowReader& operator=(const SourceRowReader&) = delete;

  // False when the path is not a file that can be read.
  bool Open(const std::string& path);
  // The next row's values (valid until the next call; empty values kept); false at the end.
  bool Next(std::vector<std::string_view>& values);
  // How far through the file, 0 to 100.
  int Percent() const;

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  double size_ = 0;
  double bytes_ = 0;
};

}  // namespace qz
