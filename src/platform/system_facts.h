#pragma once
// Operating-system facts: memory status, the clock, mounted file systems.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

// Memory figures in bytes. Swap stands for the page file; the address space is the
// process's virtual address space.
struct MemoryStatus {
  std::uint64_t total_physical = 0;
  std::uint64_t available_physical = 0;
  std::uint64_t total_page_file = 0;
  std::uint64_t available_page_file = 0;
  std::uint64_t total_virtual = 0;
  std::uint64_t available_virtual = 0;
};

struct Drive {
  std::string root;         // mount point
  std::string label;        // volume label (may be empty)
  std::string file_system;  // e.g. "ext4", "nfs"
  bool is_network = false;
  bool is_removable = false;
};

struct ClockTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class SystemFacts {
 public:
  virtual ~SystemFacts() = default;
  virtual MemoryStatus Memory() const = 0;
  virtual ClockTime UtcNow() const = 0;
  virtual ClockTime LocalNow() const = 0;
  virtual std::vector<Drive> Drives() const = 0;
};

// The real machine: /proc/meminfo, the system clock, QStorageInfo.
class HostSystemFacts : public SystemFacts {
 public:
  MemoryStatus Memory() const override;
  ClockTime UtcNow() const override;
  ClockTime LocalNow() const override;
  std::vector<Drive> Drives() const override;
};

// Parses the text of /proc/meminfo into the memory figures (separate for tests).
MemoryStatus ParseMeminfo(const std::string& text);

// Fixed facts for tests.
class FixedSystemFacts : public SystemFacts {
 public:
  MemoryStatus memory;
  ClockTime utc, local;
  std::vector<Drive> drives;
  MemoryStatus Memory() const override { return memory; }
  ClockTime UtcNow() const override { return utc; }
  ClockTime LocalNow() const override { return local; }
  std::vector<Drive> Drives() const override { return drives; }
};

}  // namespace qz
