#pragma once
// The help topics: HTML pages in data/help/ listed in topics.txt, one line per topic:
// number <tab> file <tab> title <tab> keywords (comma-separated). Windows and commands ask
// for a topic by number.
#include <optional>
#include <string>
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

// Where the data files live: QUINTARA_DATA_DIR, else "data" beside the program.
std::string DataFolder(const std::string& program_folder);

}  // namespace qz
