// The folder walk of the file scan and the drive list.
#include "generation/file_scan.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "generation/date_format.h"
#include "platform/ascii_case.h"

namespace qz {

namespace {

// The names in a folder, in byte order so that a scan of the same tree gives the same column.
std::optional<std::vector<std::string>> FolderNames(const std::string& path, int& error) {
  // errno is saved at once, before another call can overwrite it, for the caller to turn into
  // text.
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    error = errno;
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    // Skips the self and parent entries, which would otherwise lead the walk back into folders it
    // is already in.
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Turns a time_t into a local day number; a date EncodeDate rejects gives 0.
double LocalDayNumber(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  auto day = EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  if (!day) return 0;
  // e.g. 13:05:09 gives ((13*60+5)*60+9)*1000 = 47109000 ms.
  std::int64_t ms = ((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000LL;
  return JoinDateTime(*day, ms);
}

ScanFileFacts FactsOf(const std::string& name, const struct stat& st) {
  ScanFileFacts f;
  f.modified = LocalDayNumber(st.st_mtime);
  f.size = static_cast<std::int64_t>(st.st_size);
  // The file's own read-only mark: nobody may write it.
  f.read_only = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  // A name starting with a dot counts as hidden.
  f.hidden = !name.empty() && name[0] == '.';
  return f;
}

// The kernel's own file systems: endless or changing trees, entered only when asked for.
bool IsSystemTree(const std::string& path) {
  for (const char* root : {"/proc/", "/sys/", "/dev/"})
    if (path.rfind(root, 0) == 0) return true;
  return false;
}

}  // namespace

FileScanner::FileScanner(ScanOptions options, ScanSink sink, ScanReporter report,
                         Progress& progress, const FormatSet& formats, ScanStatus status)
    : options_(std::move(options)),
      sink_(std::move(sink)),
      report_(std::move(report)),
      progress_(progress),
      formats_(formats),
      status_(std::move(status)) {}

bool FileScanner::Full() const {
  // A limit of 0 or less is full from the start; the list form also stops at kScanListCap under a
  // larger limit.
  return count_ >= options_.limit || (options_.list_form && count_ >= kScanListCap);
}

void FileScanner::Fail(const std::string& reason, const std::string& path) {
  error_ = true;
  // error_ is set first, so every later ScanDrive, ScanFolder and Walk returns at once, whether or
  // not a reporter is set.
  if (report_) report_(MessageKind::Error, reason + " Error in searching " + path);
}

void FileScanner::ShowFound(const std::string& folder, const std::string& name) {
  const auto now = std::chrono::steady_clock::now();
  // The first find is always shown; later ones only once found_interval has passed since the last
  // shown one.
  if (shown_found_ && now - last_found_ < options_.found_interval) return;
  shown_found_ = true;
  last_found_ = now;
  // status_ is called unchecked here, so the caller checks it before calling.
  status_("Found " + folder + name);
}

void FileScanner::ScanDrive(const std::string& root) {
  if (error_) return;
  std::string path = root;
  // An older rule's drive letter: "c" was the system drive, now the root file system.
  if (path.size() == 1 && std::isalpha(static_cast<unsigned char>(path[0]))) {
    // Any other single letter is reported as a missing drive.
    if (path != "c" && path != "C") {
      if (report_) report_(MessageKind::Warning, root + ": Drive not found");
      return;
    }
    path = "/";
  }
  struct stat st {};
  // A missing mount point, or one that is not a folder, is only a warning, so RunScan goes on to
  // the remaining drives.
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (report_) report_(MessageKind::Warning, root + ": Drive not found");
    return;
  }
  ScanFolder(path);
}

void FileScanner::ScanFolder(const std::string& path) {
  if (error_) return;
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  root_ = folder == "/" ? folder : folder + "/";
  if (status_) status_("Searching " + root_ + options_.mask);
  Walk(root_, true);
}

void FileScanner::Walk(const std::string& in_path, bool top) {
  // A full scan reads no further folders (the export's list still counts its first one).
  if (Full() && (!options_.list_form || counted_first_)) return;
  std::string path = in_path;
  if (path.empty() || path.back() != '/') path += '/';
  struct stat self {};
  // Device and inode pairs mark the folders already entered, so a folder reached twice is walked
  // once; when stat fails the folder is read anyway.
  if (stat(path.c_str(), &self) == 0 && !visited_.insert({self.st_dev, self.st_ino}).second) return;
  int error = 0;
  auto names = FolderNames(path, error);
  if (!names) {
    // An unreadable subfolder is passed over; the folder the user named is an error.
    if (top) Fail(std::strerror(error), path);
    return;
  }
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, struct stat>> files;
  for (const std::string& name : *names) {
    struct stat st {};
    const std::string full = path + name;
    // An entry that lstat cannot examine, such as one removed after the listing, is skipped
    // without a report.
    if (lstat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      folders.push_back(name);
      continue;
    }
    // A link is judged by its target: broken links and links to folders are skipped, and a link to
    // a file is matched with the target's facts.
    if (S_ISLNK(st.st_mode)) {
      struct stat target {};
      if (stat(full.c_str(), &target) != 0 || S_ISDIR(target.st_mode)) continue;
      st = target;
    }
    if (MatchesMask(name, options_.mask)) files.emplace_back(name, st);
  }
  // Only the first folder of a list-form scan is size-checked; more than kScanListCap matches
  // there fails the whole scan.
  if (options_.list_form && !counted_first_) {
    counted_first_ = true;
    if (static_cast<std::int64_t>(files.size()) > kScanListCap) {
      Fail("Too many files in " + path, path);
      return;
    }
  }
  for (const auto& [name, st] : files) {
    if (Full()) break;
    std::string entry = ComposeScanEntry(path, name, FactsOf(name, st), options_, formats_);
    ++count_;
    sink_(count_, entry);
    if (status_) ShowFound(path, name);
    // Progress is the count as a percentage of limit; e.g. 250 of 1000 gives 25.
    if (options_.limit > 0) progress_.SetRowBar(static_cast<int>(count_ * 100 / options_.limit));
  }
  if (!options_.recurse || error_) return;
  for (const std::string& name : folders) {
    // Dot folders are never entered, just as dot files count as hidden.
    if (name[0] == '.') continue;
    if (Full()) {
      // Clearing recurse makes each enclosing Walk, which checks it after its recursive call,
      // return as well.
      options_.recurse = false;
      return;
    }
    const std::string sub = path + name + "/";
    // /proc, /sys and /dev are skipped unless the walk started inside one of them.
    if (IsSystemTree(sub) && !IsSystemTree(root_)) continue;
    // Pumps events before each subfolder, so a cancelled run stops between folders.
    progress_.Pump();
    if (!progress_.Running()) return;
    Walk(sub, false);
    if (error_ || !options_.recurse) return;
  }
}

void RunScan(const ScanRule& rule, const ScanOptions& options, const ScanSink& sink,
             const ScanReporter& report, Progress& progress, const FormatSet& formats,
             const ScanStatus& status) {
  FileScanner scanner(options, sink, report, progress, formats, status);
  if (rule.folder_form) {
    scanner.ScanFolder(rule.folder);
    return;
  }
  for (const std::string& drive : rule.drives) {
    // Drives stop once one fails or the limit is reached; a missing drive is only a warning and
    // does not stop the rest.
    if (scanner.Failed() || scanner.Count() >= options.limit) break;
    scanner.ScanDrive(drive);
  }
}

std::vector<DriveEntry> ListDrives(const SystemFacts& facts) {
  std::vector<DriveEntry> out;
  // Entries with an empty root are left out, and removable drives show no label.
  for (const Drive& d : facts.Drives()) {
    if (d.root.empty()) continue;
    const std::string label = AsciiLower(d.label);
    std::string text = d.root;
    if (!d.is_removable) text += " [" + label + "]";
    if (!d.file_system.empty()) text += " " + d.file_system;
    if (d.is_network) text += " (network)";
    out.push_back({d.root, text});
  }
  return out;
}

}  // namespace qz
