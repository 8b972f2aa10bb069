/*
 * Builds the help index from a tab-separated topics file and the HTML pages it names, then answers
 * lookups by number, ranked word searches and window-name lookups. LoadHelpTopics reads every page
 * once and keeps a lower-cased copy without tags, and SearchHelp scans that copy on each query.
 * The window table is a function-local static, built on first use and shared by WindowHelpTopic
 * and by callers that list it.
 */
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

// Returns an empty string when s holds only spaces, tabs and line ends.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Consecutive separators give empty parts, but a trailing separator adds none, since getline stops
// at the end of input.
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
    // Each closing '>' becomes a space so that words on either side of a tag stay apart in the
    // search text.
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
    // Blank lines and lines starting with '#' are skipped, as are lines with fewer than three
    // cells.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = Split(line, '\t');
    if (cells.size() < 3) continue;
    HelpTopic t;
    std::string number = Trim(cells[0]);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), t.number);
    // The whole trimmed cell must be a number, so "12a" or an empty cell skips the line.
    if (ec != std::errc() || end != number.data() + number.size()) continue;
    t.file = folder + "/" + Trim(cells[1]);
    t.title = Trim(cells[2]);
    if (cells.size() > 3)
      for (const std::string& k : Split(cells[3], ','))
        if (!Trim(k).empty()) t.keywords.push_back(Trim(k));
    // A topic whose page cannot be opened is dropped, so every loaded topic has its text.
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
  // The query is split on whitespace after lower-casing, so it matches against the lower-cased
  // titles, keywords and text without regard to letter case.
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<std::pair<int, const HelpTopic*>> scored;
  if (words.empty()) return {};
  for (const HelpTopic& t : topics) {
    std::string heads = AsciiLower(t.title);
    for (const std::string& k : t.keywords) {
      heads += ' ';
      heads += AsciiLower(k);
    }
    // A word found in the title or keywords scores 2, a word found only in the text scores 1, and
    // a topic missing any word is dropped. For the query "sql export", a topic titled "SQL Export"
    // scores 4, and one with both words only in its text scores 2.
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
  // A stable sort keeps topics of equal score in topics-file order.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const HelpTopic*> found;
  for (const auto& s : scored) found.push_back(s.second);
  return found;
}

const std::vector<std::pair<std::string_view, int>>& WindowHelpTopics() {
  // Dialogs of one window share its topic. The main window is not here: its F1 is "Contents".
  static const std::vector<std::pair<std::string_view, int>> table = {
      {"THelpForm", 1},
      {"TProF", 50},
      {"TErrorForm", 999},
      {"TMemoryForm", 70},
      {"TInsertRowForm", 3629},
      {"TWidthForm", 3629},
      {"TMergeForm", 3629},
      {"TDateFormatz", 11},
      {"TDateTimeFormatz", 11},
      {"TTimeFormatz", 11},
      {"TISOForm", 11},
      {"TIntegerFormatz", 11},
      {"TNumberFormatz", 11},
      {"TScientificFormatz", 11},
      {"TADOForm", 100},
      {"DataPumpPage", 101},  // the DataObjects window's "Data Pump" page
      {"TConnEditForm", 100},
      {"TFieldsForm", 100},
      {"TPassiveFields", 100},
      {"TDTForm", 100},
      {"TSPForm", 100},
      {"TStatusForm", 102},
      {"TDataView", 103},
      {"TADOExp", 103},
      {"TInsSQL", 103},
      {"TServerForm", 110},
      {"TBCPFormat", 110},
      {"TSeparatorForm", 110},
      {"TDirectIO", 120},
      {"TBuildingForm", 130},
      {"TAdvFind", 130},
      {"TReplaceForm", 130},
      {"TSortOrderForm", 130},
      {"TTrimForm", 130},
      {"TExporter", 131},
      {"TSQLInsert", 131},
      {"TSSForm", 131},
      {"TWPExportForm", 131},
      {"TRF", 132},
      {"TZipForm", 133},
      {"TChartForm", 134},
      {"TTextSR", 135},
      {"TTreeForm", 140},
      {"TCData", 141},
      {"TTObjForm", 150},
      {"TCryptoForm", 160},
      {"TLVForm", 160},
      {"TScanForm", 170},
      {"TOptionsForm", 180},
      {"TConfigForm", 180},
      {"TFormatSetEditor", 180},
  };
  return table;
}

int WindowHelpTopic(std::string_view window_name) {
  for (const auto& [name, topic] : WindowHelpTopics())
    if (name == window_name) return topic;
  return 0;
}

std::string DataFolder(const std::string& program_folder) {
  // A variable that is set but empty is ignored, and the folder beside the program is used.
  if (const char* env = std::getenv("QUINTARA_DATA_DIR"); env && *env) return env;
  return program_folder + "/data";
}

}  // namespace qz
