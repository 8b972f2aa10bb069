/*
 * Works out the free-memory percentage and the low-memory decision from a MemoryStatus and the
 * Memory settings. It also formats the available amount in grouped KB and asks the Abort / Ignore
 * question with that amount in the text.
 */
#include "profile/memory_check.h"

namespace qz {

int FreeMemoryPercent(const MemoryStatus& m, bool include_virtual) {
  std::uint64_t avail = m.available_physical;
  std::uint64_t total = m.total_physical;
  if (include_virtual) {
    avail += m.available_page_file;
    total += m.total_page_file;
  }
  // Zero totals return 100, which also avoids dividing by zero.
  if (total == 0) return 100;
  // Integer division drops the fraction. For example, 3 available of 8 total gives 300/8, which is
  // 37.
  return static_cast<int>(avail * 100 / total);
}

bool IsMemoryLow(const SystemFacts& facts, const MemorySettings& settings) {
  if (!settings.check_memory) return false;
  return FreeMemoryPercent(facts.Memory(), settings.include_virtual) < settings.below;
}

std::string AvailableMemoryText(const MemoryStatus& m, bool include_virtual, char thousands) {
  std::uint64_t bytes = m.available_physical + (include_virtual ? m.available_page_file : 0);
  // Bytes are turned into whole KB by truncating division, so 2047 bytes shows as 1.
  std::string digits = std::to_string(bytes / 1024);
  std::string out;
  // The first separator falls after the first digits.size()%3 digits. For "1234567", lead is 1, so
  // separators go before positions 1 and 4, giving "1,234,567". For "123456", lead is 0, so there
  // is one separator before position 3, giving "123,456".
  int lead = static_cast<int>(digits.size() % 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) out += thousands;
    out += digits[i];
  }
  return out;
}

Answer AskLowMemory(const SystemFacts& facts, const MemorySettings& settings, Prompter& prompter,
                    char thousands) {
  prompter.Beep();
  std::string text =
      "Click Abort to Quit.\r\nClick Ignore to ignore this error and continue.\r\n\r\n"
      "Low memory warning.\r\n\r\nYour available memory is " +
      AvailableMemoryText(facts.Memory(), settings.include_virtual, thousands) + " KB" +
      "\r\n\r\n" + "Do you want to continue?";
  Answer a = prompter.Message(MessageKind::Warning, text, Buttons::AbortIgnore);
  // Any answer other than Abort, such as closing the box, is reported as Ignore.
  return a == Answer::Abort ? Answer::Abort : Answer::Ignore;
}

}  // namespace qz
