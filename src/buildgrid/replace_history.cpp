/*
 * Loads and saves the find and replace combo history, an INI-like file beside the settings, and
 * keeps each list most recent first. ReadReplaceHistory collects F<k> and R<k> keys per section
 * and orders them by k. WriteReplaceHistory numbers the entries from 1 again, and RememberText
 * updates a list in memory between the two.
 */
#include "buildgrid/replace_history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/byte_sink.h"
#include "platform/read_file.h"

namespace qz {

std::string ReplaceHistoryPath(const std::string& settings_path) {
  std::filesystem::path p(settings_path);
  // With no folder in settings_path the parent is empty, and the result is just "VKFR.ini".
  return (p.parent_path() / "VKFR.ini").string();
}

ReplaceHistory ReadReplaceHistory(const std::string& path) {
  ReplaceHistory h;
  // Two lists of at most 25 typed texts: a megabyte is far beyond any real history.
  constexpr std::size_t kMaxHistoryBytes = 1 << 20;
  std::string bytes, cause;
  if (!ReadRegularFile(path, kMaxHistoryBytes, bytes, cause)) return h;
  std::istringstream in(bytes);
  std::map<int, std::string> finds, replaces;
  std::map<int, std::string>* section = nullptr;
  char prefix = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Any bracketed line changes section. An unknown name switches collection off until the next
    // known one, and lines before the first section are ignored.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string name = line.substr(1, line.size() - 2);
      if (name == "FindText")
        section = &finds, prefix = 'F';
      else if (name == "ReplaceText")
        section = &replaces, prefix = 'R';
      else
        section = nullptr;
      continue;
    }
    auto eq = line.find('=');
    if (!section || eq == std::string::npos || eq < 2) continue;
    // Accepts the section's letter in either case, so "f3=x" counts in FindText; the second test
    // is the letter's lower-case form.
    if (line[0] != prefix && line[0] != prefix + ('a' - 'A')) continue;
    int k = 0;
    auto [p, ec] = std::from_chars(line.data() + 1, line.data() + eq, k);
    // The key must be a whole number of at least 1 running right up to "=", so "F0=x", "F=x" and
    // "F2a=x" are skipped. A repeated key keeps its last value, and the value may itself contain
    // "=".
    if (ec != std::errc() || p != line.data() + eq || k < 1) continue;
    (*section)[k] = line.substr(eq + 1);
  }
  // The map's order gives the entries by number with gaps closed: F1, F3 and F7 become the first
  // three entries.
  for (auto& [k, v] : finds) h.find_texts.push_back(v);
  for (auto& [k, v] : replaces) h.replace_texts.push_back(v);
  return h;
}

namespace {
// Line breaks would split an entry; they become blanks.
std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}
}  // namespace

bool WriteReplaceHistory(const std::string& path, const ReplaceHistory& h) {
  std::string text = "[FindText]\r\n";
  for (std::size_t i = 0; i < h.find_texts.size(); ++i)
    text += "F" + std::to_string(i + 1) + "=" + OneLine(h.find_texts[i]) + "\r\n";
  text += "\r\n[ReplaceText]\r\n";
  for (std::size_t i = 0; i < h.replace_texts.size(); ++i)
    text += "R" + std::to_string(i + 1) + "=" + OneLine(h.replace_texts[i]) + "\r\n";
  // Replaced only once whole, so a failed write leaves the old file as it was.
  try {
    FileSink sink(path);
    sink.Append(text);
    sink.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void RememberText(std::vector<std::string>& list, const std::string& text, std::size_t max) {
  if (text.empty()) return;
  // An equal entry, matched exactly and case-sensitively, is removed so the text appears only
  // once, at the front.
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), text);
  // Cuts from the back, so the oldest entries are the ones dropped.
  if (list.size() > max) list.resize(max);
}

}  // namespace qz
