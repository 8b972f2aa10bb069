/*
 * Turns a memory status into the shown rows, in kilobytes grouped by thousands, and into the two
 * pie figures. A used amount is 0 when the available figure exceeds the total.
 */
#include "app/memory_rows.h"

namespace qz {

std::string GroupThousands(std::uint64_t value, char thousands) {
  std::string digits = std::to_string(value);
  std::string out;
  // Counts the digits before the first group. For 1234567, lead is 1, so separators go before
  // indexes 1 and 4, giving "1,234,567".
  int lead = static_cast<int>(digits.size()) % 3;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0) out += thousands;
    out += digits[i];
  }
  return out;
}

MemoryRows MakeMemoryRows(const MemoryStatus& s, char thousands) {
  auto kb = [thousands](std::uint64_t bytes) {
    return GroupThousands(bytes / 1024, thousands) + " KB";
  };
  auto used = [](std::uint64_t total, std::uint64_t available) {
    return total > available ? total - available : 0;
  };
  MemoryRows m;
  // Whole hundredths of the page file, as the load figure; no page file shows 0%.
  std::uint64_t hundredth = s.total_page_file / 100;
  std::uint64_t load = 0;
  if (hundredth > 0) {
    std::uint64_t share = s.available_page_file / hundredth;
    // For a page file of 8000 bytes with 2000 available, hundredth is 80, share is 25 and load is
    // 75. Available at or above the total gives 0.
    load = share >= 100 ? 0 : 100 - share;
  }
  m.rows = {
      {"Total Physical Memory", kb(s.total_physical)},
      {"Used Physical Memory", kb(used(s.total_physical, s.available_physical))},
      {"Physical memory available", kb(s.available_physical)},
      {"Maximum size of paging file", kb(s.total_page_file)},
      {"Available in paging file", kb(s.available_page_file)},
      {"Paging file loaded", std::to_string(load) + "%"},
      {"Virtual address space", kb(s.total_virtual)},
      {"Used address space", kb(used(s.total_virtual, s.available_virtual))},
      {"Free in address space", kb(s.available_virtual)},
  };
  m.free_kb = s.available_physical / 1024;
  m.used_kb = used(s.total_physical, s.available_physical) / 1024;
  return m;
}

}  // namespace qz
