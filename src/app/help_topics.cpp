#include "app/help_topics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ascii_case.h"

namespace qz {

namespace {

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string piece;
  std::istringstream in(s);
  while (std::getline(in, piece, sep)) parts.push_back(piece);
  return parts;
}

std::string PlainText(const std::string& html) {
  std::string out;
  bool in_tag = false;
  for (char c : html) {
    if (c == '<')
      in_tag = true;
    else if (c == '>') {
      in_tag = false;
      out += ' ';
    } else if (!in_tag) {
      out += c;
    }
  }
  return AsciiLower(out);
}

}  // namespace

std::vector<HelpTopic> LoadHelpTopics(const std::string& folder) {
  std::vector<HelpTopic> topics;
  std::ifstream index(folder + "/topics.txt");
  std::string line;
  while (std::getline(index, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = Split(line, '\t');
    if (cells.size() < 3) continue;
    HelpTopic t;
    std::string number = Trim(cells[0]);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), t.number);
    if (ec != std::errc() || end != number.data() + number.size()) continue;
    t.file = folder + "/" + Trim(cells[1]);
    t.title = Trim(cells[2]);
    if (cells.size() > 3)
      for (const std::string& k : Split(cells[3], ','))
        if (!Trim(k).empty()) t.keywords.push_back(Trim(k));
    std::ifstream page(t.file, std::ios::binary);
    if (!page) continue;
    t.text = PlainText(std::string(std::istreambuf_iterator<char>(page), {}));
    topics.push_back(std::move(t));
  }
  return topics;
}

const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, int number) {
  for (const HelpTopic& t : topics)
    if (t.number == number) return &t;
  return nullptr;
}

std::vector<const HelpTopic*> SearchHelp(const std::vector<HelpTopic>& topics,
                                         const std::string& query) {
  std::vector<std::string> words;
  std::istringstream in(AsciiLower(query));
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<std::pair<int, const HelpTopic*>> scored;
  if (words.empty()) return {};
  for (const HelpTopic& t : topics) {
    std::string heads = AsciiLower(t.title);
    for (const std::string& k : t.keywords) {
      heads += ' ';
      heads += AsciiLower(k);
    }
    int score = 0;
    bool all = true;
    for (const std::string& w : words) {
      if (heads.find(w) != std::string::npos)
        score += 2;
      else if (t.text.find(w) != std::string::npos)
        score += 1;
      else
        all = false;
    }
    if (all) scored.emplace_back(score, &t);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const HelpTopic*> found;
  for (const auto& s : scored) found.push_back(s.second);
  return found;
}

std::string DataFolder(const std::string& program_folder) {
  if (const char* env = std::getenv("QUINTARA_DATA_DIR"); env && *env) return env;
  return program_folder + "/data";
}

}  // namespace qz
