#pragma once
// The find and replace history "VKFR.ini": section "FindText" with keys F1, F2, ... and
// section "ReplaceText" with R1, R2, ...; it lives beside the settings file.
#include <string>
#include <vector>

namespace qz {

struct ReplaceHistory {
  std::vector<std::string> find_texts;
  std::vector<std::string> replace_texts;
};

// The history file's path: "VKFR.ini" in the folder of settings_path.
std::string ReplaceHistoryPath(const std::string& settings_path);

// Reads the file; a missing or unreadable file gives empty lists. Entries are taken in key
// number order; each value is the text after the first "=".
ReplaceHistory ReadReplaceHistory(const std::string& path);

// Writes both lists, entry k under F<k> / R<k>, beside the old file then renamed over it.
// Returns false when the file cannot be written (the old one is then kept).
bool WriteReplaceHistory(const std::string& path, const ReplaceHistory& history);

// Puts text at the front of a combo list, dropping an equal older entry and keeping at most
// max entries.
void RememberText(std::vector<std::string>& list, const std::string& text, std::size_t max = 25);

}  // namespace qz
