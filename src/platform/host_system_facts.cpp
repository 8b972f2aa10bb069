/*
 * Reads memory figures from Linux /proc files, the clock through QDateTime and mounted volumes
 * through QStorageInfo. Each result is converted into the program's plain structs.
 */
#include <QDateTime>
#include <QStorageInfo>
#include <fstream>
#include <sstream>

#include "platform/system_facts.h"

namespace qz {

MemoryStatus ParseMeminfo(const std::string& text) {
  MemoryStatus m;
  std::istringstream in(text);
  std::string key;
  std::uint64_t kb = 0;
  std::string unit;
  // Each meminfo line is a key, a number and an optional unit that getline discards. The loop ends
  // at the first line whose second token is not a number.
  while (in >> key >> kb) {
    std::getline(in, unit);
    // Values are in kB. For example, "MemTotal: 16318480 kB" gives 16,710,123,520 bytes.
    std::uint64_t bytes = kb * 1024;
    if (key == "MemTotal:")
      m.total_physical = bytes;
    else if (key == "MemAvailable:")
      m.available_physical = bytes;
    else if (key == "SwapTotal:")
      m.total_page_file = bytes;
    else if (key == "SwapFree:")
      m.available_page_file = bytes;
    else if (key == "VmallocTotal:")
      m.total_virtual = bytes;
  }
  // Available virtual memory starts at the total, and Memory lowers it by the process's own use.
  m.available_virtual = m.total_virtual;
  return m;
}

MemoryStatus HostSystemFacts::Memory() const {
  std::ifstream f("/proc/meminfo");
  std::stringstream ss;
  ss << f.rdbuf();
  MemoryStatus m = ParseMeminfo(ss.str());
  // The process's own address space use, from /proc/self/statm (pages).
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  if (statm >> pages && m.total_virtual > 0) {
    // The first statm field is the program size in pages, taken as 4096 bytes each. For example,
    // 50000 pages is 204,800,000 bytes, and the result is clamped at zero when use exceeds the
    // total.
    std::uint64_t used = pages * 4096;
    m.available_virtual = used < m.total_virtual ? m.total_virtual - used : 0;
  }
  return m;
}

namespace {
ClockTime FromQt(const QDateTime& dt) {
  ClockTime t;
  t.year = dt.date().year();
  t.month = dt.date().month();
  t.day = dt.date().day();
  t.hour = dt.time().hour();
  t.minute = dt.time().minute();
  t.second = dt.time().second();
  t.millisecond = dt.time().msec();
  return t;
}
}  // namespace

ClockTime HostSystemFacts::UtcNow() const {
  return FromQt(QDateTime::currentDateTimeUtc());
}
ClockTime HostSystemFacts::LocalNow() const {
  return FromQt(QDateTime::currentDateTime());
}

std::vector<Drive> HostSystemFacts::Drives() const {
  std::vector<Drive> out;
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
    if (!s.isValid() || !s.isReady()) continue;
    Drive d;
    d.root = s.rootPath().toStdString();
    d.label = s.name().toStdString();
    d.file_system = s.fileSystemType().toStdString();
    static const char* network_fs[] = {"nfs",  "nfs4",  "cifs",       "smbfs",
                                       "smb3", "sshfs", "fuse.sshfs", "9p"};
    // is_network is set only on an exact match with one of the listed file system types.
    for (const char* n : network_fs)
      if (d.file_system == n) d.is_network = true;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace qz
