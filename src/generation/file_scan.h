#pragma once
// The file scan behind ScanFiles columns: the rule the scan dialog writes, the folder walk
// that turns matching files into entries, and the drive list.
//
// A folder rule is the folder, "/" and the mask (/home/me/data/*.txt). A drive rule lists
// mount points, each followed by "|", then one more "|" and the mask (/|/home||*.*); a Format
// holding "|" is a drive rule, any other one holding "/" or "\" a folder rule. Rules from
// older files keep working where they can: "\" reads as "/", a folder's leading drive letter
// ("C:") is dropped, and the drive letter "c" stands for the root file system.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generation/date_format.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/system_facts.h"
#include "settings/format_set.h"

namespace qz {

// Option bits of the Range's two digits.
inline constexpr int kScanDateTime = 1, kScanSize = 2, kScanAttributes = 4;
inline constexpr int kScanUpperCase = 1, kScanIncludePath = 2, kScanRecurse = 4;
// The list form's cap (direct export) and the folder size it refuses.
inline constexpr std::int64_t kScanListCap = 50000;

struct ScanRule {
  bool folder_form = false;
  std::string folder;               // folder form: without its trailing "/"
  std::vector<std::string> drives;  // drive form: mount points (or old drive letters)
  std::string mask = "*.*";         // "*.*" or "*" + extension
  bool short_names = false;
  int file_options = 0;
  char separator = '_';
  int other_options = 0;
};

// Reads Format and Range (the Range by character position: 1 the name form, 3 the file-option
// digit, 5 the separator, 7 the other-option digit).
ScanRule ReadScanRule(const std::string& format, const std::string& range);
// The Format of a folder rule, and of a drive rule.
std::string ScanFolderFormat(const std::string& folder, const std::string& mask);
std::string ScanDriveFormat(const std::vector<std::string>& drives, const std::string& mask);
// "0|f|s|o": name form, file-option digit, separator, other-option digit.
std::string ScanRangeText(bool short_names, int file_options, char separator, int other_options);
// The extension of a mask ("txt" of "*.txt"); empty for "*.*".
std::string MaskExtension(const std::string& mask);

// A file's facts as the entry shows them.
struct ScanFileFacts {
  double modified = 0;  // local last-write time as a day number (day 0 is 30 Dec 1899)
  std::int64_t size = 0;
  bool read_only = false;
  bool hidden = false;
};

struct ScanOptions {
  std::string mask = "*.*";
  bool include_path = false;
  bool upper_case = false;
  char separator = '_';
  bool short_names = false;
  bool attributes = false;
  bool size = false;
  bool date_time = false;
  bool recurse = false;
  std::int64_t limit = 0;
  bool list_form = false;  // the direct export's list: its cap and folder-size check
  DateOrder date_order = DateOrder::MonthDayYear;  // the short date of date_time entries
  // The shortest time between two "Found" status texts: a big scan finds far more files than
  // a status bar can show.
  std::chrono::milliseconds found_interval{100};
};
ScanOptions ScanOptionsOf(const ScanRule& rule, std::int64_t limit);

// One entry: name [sep date time] [sep size] [sep attribute letters], the folder in front when
// asked, then the letters A-Z in upper or lower case.
std::string ComposeScanEntry(const std::string& folder, const std::string& name,
                             const ScanFileFacts& facts, const ScanOptions& options,
                             const FormatSet& formats);
// Whether a file name matches a mask ("*" and "?" wildcards, letters without regard to case;
// "*.*" matches every name).
bool MatchesMask(std::string_view name, std::string_view mask);

// Where entries go, and who hears of problems.
using ScanSink = std::function<void(std::int64_t count, const std::string& entry)>;
using ScanReporter = std::function<void(MessageKind kind, const std::string& text)>;
// Where the status texts of a running scan go: "Searching " + folder + mask as each drive or
// folder starts, "Found " + folder + name for a found file (throttled by found_interval).
using ScanStatus = std::function<void(const std::string& text)>;

// The run state shared by every drive and folder of one scan.
class FileScanner {
 public:
  FileScanner(ScanOptions options, ScanSink sink, ScanReporter report, Progress& progress,
              const FormatSet& formats, ScanStatus status = {});
  // A drive (mount point or old letter) or a folder: reports a missing one and goes on.
  void ScanDrive(const std::string& root);
  // One folder and, when asked, its subfolders, depth first. Symbolic links to folders are
  // not followed, a folder is entered once, and /proc, /sys and /dev are entered only when the
  // scan starts in them. An unreadable subfolder is skipped.
  void ScanFolder(const std::string& path);
  std::int64_t Count() const { return count_; }
  bool Failed() const { return error_; }

 private:
  void Walk(const std::string& path, bool top);
  bool Full() const;
  void Fail(const std::string& reason, const std::string& path);
  void ShowFound(const std::string& folder, const std::string& name);

  ScanOptions options_;
  ScanSink sink_;
  ScanReporter report_;
  Progress& progress_;
  const FormatSet& formats_;
  ScanStatus status_;
  std::chrono::steady_clock::time_point last_found_{};
  bool shown_found_ = false;
  std::int64_t count_ = 0;
  bool error_ = false;
  bool counted_first_ = false;
  std::string root_;  // the folder the current walk started in
  std::set<std::pair<std::uint64_t, std::uint64_t>> visited_;  // device, inode
};

// Runs the whole scan of a rule with a limit, handing entries to sink.
void RunScan(const ScanRule& rule, const ScanOptions& options, const ScanSink& sink,
             const ScanReporter& report, Progress& progress, const FormatSet& formats,
             const ScanStatus& status = {});

// The drive list of the dialog: each mounted file system with its mount point, label and type.
struct DriveEntry {
  std::string root;
  std::string text;
};
std::vector<DriveEntry> ListDrives(const SystemFacts& facts);

}  // namespace qz
