/*
 * Reads an automation source with getline into one growing buffer, skipping header and warning
 * lines and splitting every other line at its tabs into views into that buffer. Open must succeed
 * before Next is called. Percent compares the bytes Next has read against the size measured at
 * Open.
 */
#include "database/source_rows.h"

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>

#include "profile/profile_file.h"

namespace qz {

namespace {

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != s.npos;
}

}  // namespace

SourceRowReader::~SourceRowReader() {
  std::free(buffer_);
}

bool SourceRowReader::Open(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) return false;
  size_ = static_cast<double>(std::filesystem::file_size(path, ec));
  bytes_ = 0;
  // The buffer size is set right after fopen and before the first read, as setvbuf requires.
  std::setvbuf(file_.get(), nullptr, _IOFBF, 1 << 20);
  return true;
}

bool SourceRowReader::Next(std::vector<std::string_view>& values) {
  for (;;) {
    const ssize_t got = ::getline(&buffer_, &capacity_, file_.get());
    if (got < 0) return false;
    bytes_ += static_cast<double>(got);
    std::string_view line(buffer_, static_cast<std::size_t>(got));
    // LF is stripped first and then CR, so lines ending in LF and lines ending in CR LF both leave
    // only their values.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Contains(line, kTypeLineStart) || Contains(line, kKindLineStart) ||
        Contains(line, kDataFileWarning))
      continue;
    values.clear();
    for (;;) {
      const std::size_t tab = line.find('\t');
      // substr(0, npos) takes the rest of the line, so a line without a tab gives one value, and
      // "a\t\tb" gives three values with an empty one in the middle.
      values.push_back(line.substr(0, tab));
      if (tab == std::string_view::npos) return true;
      line.remove_prefix(tab + 1);
    }
  }
}

int SourceRowReader::Percent() const {
  // A size of zero, as for an empty file, reports 100 instead of dividing by zero.
  return size_ > 0 ? static_cast<int>(100.0 * bytes_ / size_) : 100;
}

}  // namespace qz
