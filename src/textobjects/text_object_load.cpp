/*
 * Loads text objects before a build or an export. LoadTextObjects treats each TextObject row with
 * a Range as a head row. LoadObject reserves one cache column per new Start among the rows sharing
 * that head's Format, then resolves and reads the file and appends field values line by line.
 * Afterwards, every TextObject row must find its column; otherwise the load fails and the cache is
 * emptied. Stored paths are resolved against the folder kept in the session state.
 */
#include "textobjects/text_object_load.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "profile/data_types.h"
#include "textobjects/text_file_bytes.h"
#include "textobjects/text_object_settings.h"
#include "textobjects/text_record_reader.h"
#include "textobjects/textobjects_session.h"

namespace qz {

namespace {

std::string& Folder() {
  return CurrentTextObjectState().folder;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

// For example, "12" gives 12, while "0", "-3", "12a" and "" all give 0.
int PositiveNumber(const std::string& text) {
  int n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && p == text.data() + text.size() && n > 0 ? n : 0;
}

bool IsTextObjectRow(const DataProfile& profile, int row) {
  return profile.Text(Col::Type, row) == TypeName(TSelectTypez::TextObject);
}

struct Reserved {
  std::size_t index;
  int file_column;
};

// Loads one head row's object into the columns reserved for it.
bool LoadObject(const DataProfile& profile, int head, std::int64_t rows, TextObjectCache& cache,
                Progress& progress, ErrorLog& log, TextObjectLoadReport& report) {
  const std::string format = profile.Text(Col::Format, head);
  std::vector<Reserved> reserved;
  for (int r = 1; r <= profile.RowCount(); ++r) {
    // Rows are matched by Format alone, so every row naming this file with a Start gets a column.
    if (profile.Text(Col::Format, r) != format || profile.Text(Col::Start, r).empty()) continue;
    const std::string start = profile.Text(Col::Start, r);
    // A repeated Start, or a second head row with the same Format, reserves nothing more.
    if (cache.Find(format, start)) continue;
    // A Start that is not a positive number gives 0, which fails the column check on the first
    // record.
    const int column = PositiveNumber(start);
    reserved.push_back({cache.Reserve(format, start), column});
  }
  const std::string stored = TextObjectPath(format);
  const std::string path = ResolveTextObjectPath(stored, TextObjectFolder());
  if (!Exists(path)) {
    report.messages.push_back(stored + " file not found.");
    return false;
  }
  const HeadRange range = DecodeHeadRange(profile.Text(Col::Range, head));
  std::string text, error;
  if (!ReadTextObjectFile(path, text, error)) {
    log.Add(ErrorKind::Integer, error);
    report.messages.push_back("Error loading " + stored);
    return false;
  }
  TextRecordReader reader(text, range.settings);
  std::vector<std::string> fields;
  std::int64_t lines = 0;
  bool first = true;
  progress.SetRowBar(0);
  // The title line is skipped before lines is counted, so rows caps data lines only.
  while (lines < rows && reader.Next(fields)) {
    if (first) {
      first = false;
      for (const Reserved& c : reserved) {
        if (c.file_column < 1 || static_cast<std::size_t>(c.file_column) > fields.size()) {
          log.Add(ErrorKind::Integer, stored + " has no column " + std::to_string(c.file_column));
          report.messages.push_back("Error loading " + stored);
          return false;
        }
      }
      if (range.settings.title_line) continue;
    }
    for (const Reserved& c : reserved) {
      const auto k = static_cast<std::size_t>(c.file_column - 1);
      cache.Column(c.index).values.push_back(k < fields.size() ? fields[k] : std::string());
    }
    ++lines;
    if (lines % 1024 == 0) {
      progress.SetRowBar(static_cast<int>(reader.Position() * 100 / reader.Size()));
      progress.Pump();
    }
  }
  // lines counts the data lines stored, which LoadTextObjects' caller can compare with the rows it
  // needs.
  report.sources.push_back({format, lines});
  return true;
}

}  // namespace

void SetTextObjectFolder(const std::string& folder) {
  Folder() = folder;
}
const std::string& TextObjectFolder() {
  return Folder();
}

std::string ResolveTextObjectPath(const std::string& stored, const std::string& folder) {
  // An existing stored path wins, and with no folder the stored text is returned unchanged.
  if (Exists(stored) || folder.empty()) return stored;
  namespace fs = std::filesystem;
  fs::path p(stored);
  // For example, stored "data/a.txt" with folder "/p" tries "/p/data/a.txt", then "/p/a.txt".
  if (p.is_relative()) {
    std::string candidate = (fs::path(folder) / p).string();
    if (Exists(candidate)) return candidate;
  }
  const std::size_t slash = stored.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? stored : stored.substr(slash + 1);
  if (!name.empty()) {
    std::string candidate = (fs::path(folder) / name).string();
    if (Exists(candidate)) return candidate;
  }
  return stored;
}

std::vector<std::string> TextObjectFiles(const DataProfile& profile) {
  std::vector<std::string> files;
  for (int r = 1; r <= profile.RowCount(); ++r) {
    if (!IsTextObjectRow(profile, r) || profile.Text(Col::Range, r).empty()) continue;
    const std::string path =
        ResolveTextObjectPath(TextObjectPath(profile.Text(Col::Format, r)), TextObjectFolder());
    // Duplicates are judged on the resolved path, and first appearances keep their order.
    if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  }
  return files;
}

TextObjectLoadReport LoadTextObjects(const DataProfile& profile, std::int64_t rows,
                                     TextObjectCache& cache, Progress& progress, ErrorLog& log) {
  TextObjectLoadReport report;
  cache.Reset();
  // The loop stops at the first head row that fails, so later files are not read.
  for (int r = 1; r <= profile.RowCount() && report.ok; ++r) {
    if (!IsTextObjectRow(profile, r) || profile.Text(Col::Range, r).empty()) continue;
    report.any_head = true;
    // An exception while reading or splitting becomes an ordinary load error instead of leaving
    // this function.
    try {
      report.ok = LoadObject(profile, r, rows, cache, progress, log, report);
    } catch (const std::exception& e) {
      log.Add(ErrorKind::Integer, e.what());
      report.messages.push_back("Error loading " + TextObjectPath(profile.Text(Col::Format, r)));
      report.ok = false;
    }
  }
  // A column whose object lost its head row would export nothing: that is a failed load too.
  for (int r = 1; r <= profile.RowCount() && report.ok; ++r) {
    if (!IsTextObjectRow(profile, r)) continue;
    const std::string format = profile.Text(Col::Format, r);
    // This catches a TextObject row without a Range whose Format no head row loaded.
    if (!cache.Find(format, profile.Text(Col::Start, r))) {
      report.messages.push_back("Error loading " + TextObjectPath(format));
      report.ok = false;
    }
  }
  // A failed load never leaves half-filled columns behind for the build or export.
  if (!report.ok) cache.Reset();
  return report;
}

std::string TextObjectShortageQuestion(const std::string& format, std::int64_t has,
                                       std::int64_t required) {
  return "One or more TextObjects has fewer data rows\r\nthan the total output data rows "
         "required.\r\nThis will create [NULL] or possibly invalid data in the output "
         "file.\r\n\r\n" +
         format + " has " + std::to_string(has) + " data rows." + "\r\n" +
         "Total data rows required is " + std::to_string(required) + "\r\n" + "\r\n" +
         "This condition is only reported once." + "\r\n" + "Are you sure you want to continue?";
}

}  // namespace qz
