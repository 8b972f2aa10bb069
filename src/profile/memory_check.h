#pragma once
// The low-memory test made after every column of a build run, and its question.
#include <cstdint>
#include <string>

#include "platform/prompter.h"
#include "platform/system_facts.h"

namespace qz {

// The "Memory" settings the test reads.
struct MemorySettings {
  int below = 25;                // low when the free percentage is below this
  bool include_virtual = false;  // count the page file (swap) too
  bool check_memory = true;      // make the test at all
};

// The free percentage: whole part of 100 x available / total, the page file included when
// include_virtual is on. 100 when the totals are zero (nothing known, nothing low).
int FreeMemoryPercent(const MemoryStatus& memory, bool include_virtual);
// Never low with check_memory off; otherwise low when the free percentage is below `below`.
bool IsMemoryLow(const SystemFacts& facts, const MemorySettings& settings);

// The available amount in KB as the question shows it, grouped by thousands ("1,234,567").
std::string AvailableMemoryText(const MemoryStatus& memory, bool include_virtual,
                                char thousands = ',');
// Beeps and asks the Abort / Ignore question; returns Answer::Abort or Answer::Ignore.
Answer AskLowMemory(const SystemFacts& facts, const MemorySettings& settings, Prompter& prompter,
                    char thousands = ',');

}  // namespace qz
