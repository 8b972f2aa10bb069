#pragma once
// The figures of the memory window: the nine "Memory Status" rows and the pie's two slices.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/system_facts.h"

namespace qz {

struct MemoryRows {
  std::vector<std::pair<std::string, std::string>> rows;  // caption, shown value
  std::uint64_t free_kb = 0;
  std::uint64_t used_kb = 0;
};

// Kilobytes with the thousands character and " KB"; the page file load as "NN%".
MemoryRows MakeMemoryRows(const MemoryStatus& status, char thousands);

std::string GroupThousands(std::uint64_t value, char thousands);

}  // namespace qz
