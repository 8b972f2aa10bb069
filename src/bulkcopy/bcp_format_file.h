#pragma once
// The bcp format file (".fmt"): written from a profile for a character-mode load of the
// exported source, and read back for the "BCP Format File Structure" viewer.
#include <array>
#include <string>
#include <vector>

#include "bulkcopy/bulk_settings.h"

namespace qz {

inline constexpr const char* kFormatFileErrorMessage = "Error creating BCP format file";
inline constexpr const char* kFormatFileOpenError = "An error ocurred when opening file ";

// One column of the file: a profile row's Name and Width cells.
struct FormatColumn {
  std::string name;
  int width = 0;
};

// The file's bytes: the version, the column count, then one line per column
// ("i SQLCHAR 0 width "terminator" i name"), lines ended by CR LF except the last. Every
// column but the last ends at the field separator, the last at the row terminator, each
// quoted as bcp expects.
std::string FormatFileText(const std::string& version, const std::vector<FormatColumn>& columns,
                           const std::string& field_separator, const std::string& row_terminator);

// The format file's path beside the exported source: its extension replaced by ".fmt".
std::string FormatFilePathFor(const std::string& source_path);

// Writes the file (replacing an earlier one only once it is whole). False with cause on failure,
// and when path names `source` (a source already called ".fmt" must not become its own format
// file).
bool WriteFormatFile(const std::string& path, const std::string& text, std::string& cause,
                     const std::string& source = {});

// After a written file the settings take it and the source: the first row is 4 (the three
// header lines of the source are skipped) and the last row the record count + 3, the line of
// the last record. ClearFormatFileSettings empties the same four settings after a failure.
void ApplyFormatFileSettings(BcpSettings& s, const std::string& format_path,
                             const std::string& source_path, int record_count);
void ClearFormatFileSettings(BcpSettings& s);

// The viewer's reading of a format file.
inline constexpr std::array<const char*, 7> kFormatFileColumns = {
    "No", "Data Type", "Prefix Length", "Data Length", "Terminator", "Column Order", "Column Name"};
struct FormatFileView {
  std::string version;
  std::string columns;
  std::vector<std::array<std::string, 7>> rows;
};
// Reads path; false with message kFormatFileOpenError + path when it cannot be read.
bool ReadFormatFile(const std::string& path, FormatFileView& view, std::string& message);
// The same from the file's bytes.
FormatFileView ParseFormatFile(const std::string& bytes);

}  // namespace qz
