#pragma once
// The help topics: HTML pages in data/help/ listed in topics.txt, one line per topic:
// number <tab> file <tab> title <tab> keywords (comma-separated). Windows and commands ask
// for a topic by number.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

struct HelpTopic {
  int number = 0;
  std::string file;  // path of the page
  std::string title;
  std::vector<std::string> keywords;
  std::string text;  // the page without its tags, lower-cased, for the search
};

// Reads topics.txt in folder and the pages it names; lines that are not sound are skipped.
std::vector<HelpTopic> LoadHelpTopics(const std::string& folder);

// The topic with this number, or nullptr.
const HelpTopic* FindHelpTopic(const std::vector<HelpTopic>& topics, int number);

// Topics whose keywords, title or text hold every word of the query (letter case ignored):
// keyword and title matches first.
std::vector<const HelpTopic*> SearchHelp(const std::vector<HelpTopic>& topics,
                                         const std::string& query);

// The help topic of a window, by the window's object name ("TADOForm", "TCryptoForm", ...);
// 0 for a window without its own topic.
int WindowHelpTopic(std::string_view window_name);
// Every window with a topic, with its topic, in the table's order.
const std::vector<std::pair<std::string_view, int>>& WindowHelpTopics();

// Where the data files live: QUINTARA_DATA_DIR, else "data" beside the program.
std::string DataFolder(const std::string& program_folder);

}  // namespace qz
