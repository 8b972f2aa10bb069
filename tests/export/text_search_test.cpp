// The text editor's search, replace and backup save.
#include "export/text_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "export/backup_save.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Each case gives a text, a selection as start and length, the find text and options in the order
// down, match case, whole word, and expects the match's index or none. Going down, the search
// starts at the selection's end. Going up, a match must end at or before the selection's start: in
// "cat cat cat" with the caret at 9, the match at 8 ends at 11 and is passed over for the one at
// 4.
TEST(SearchText, TableOfCases) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t sel_start, sel_len;
    std::string find;
    SearchOptions options;
    std::optional<std::size_t> expected;
  };
  const SearchOptions down{true, false, false};
  const SearchOptions down_case{true, true, false};
  const SearchOptions word{true, false, true};
  const SearchOptions up{false, false, false};
  const SearchOptions up_word{false, false, true};
  // A high byte such as 0xE9 counts as a word delimiter, and with case ignored 0xC9 matches 0xE9.
  const Case cases[] = {
      {"case ignored", "a CAT sat", 0, 0, "cat", down, 2},
      {"case matched", "a CAT cat", 0, 0, "cat", down_case, 6},
      {"from the selection's end", "cat cat", 0, 3, "cat", down, 4},
      {"a match ending the text", "the cat", 0, 0, "cat", down, 4},
      {"none after the caret", "cat dog", 1, 0, "cat", down, std::nullopt},
      {"whole word skips concatenate", "concatenate cat", 0, 0, "cat", word, 12},
      {"whole word before a comma", "cat, dog", 0, 0, "cat", word, 0},
      {"whole word at the line's end", "a\r\ncat\r\nb", 0, 0, "cat", word, 3},
      {"whole word not at the start of a longer word", "cats cat", 0, 0, "cat", word, 5},
      {"accented letter is a delimiter",
       "\xE9"
       "cat\xE9",
       0, 0, "cat", word, 1},
      {"accented upper case", "caf\xC9", 0, 0, "caf\xE9", down, 0},
      {"up from the caret", "cat cat cat", 9, 0, "cat", up, 4},
      {"up from the selection's start", "cat cat", 4, 3, "cat", up, 0},
      {"up whole word", "cat concat x", 12, 0, "cat", up_word, 0},
      {"up with nothing before", "cat", 1, 0, "cat", up, std::nullopt},
  };
  for (const auto& c : cases) {
    EditedText e{c.text, c.sel_start, c.sel_len};
    EXPECT_EQ(SearchText(e, c.find, c.options), c.expected) << c.what;
  }
}

// With only a caret, every occurrence is counted. When the first occurrence is already selected,
// it is replaced before the loop and left out of the count, so the same three replacements report
// two.
TEST(ReplaceText, ReplaceAllCountsTheLoopOnly) {
  const SearchOptions down;
  EditedText e{"cat and cat and cat", 0, 0};
  ReplaceOutcome r = ReplaceText(e, "cat", "dog", down, true);
  EXPECT_EQ(e.text, "dog and dog and dog");
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.message, "Replaced 3 occurences of cat with dog");
  // The first one already selected is replaced before the loop.
  EditedText s{"cat and cat and cat", 0, 3};
  r = ReplaceText(s, "cat", "dog", down, true);
  EXPECT_EQ(s.text, "dog and dog and dog");
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.message, "Replaced 2 occurences of cat with dog");
  // A replacement holding the find text is not replaced again.
  EditedText grow{"a a", 0, 0};
  // The search resumes after each replacement, so "a" becoming "aa" happens once per original
  // occurrence.
  r = ReplaceText(grow, "a", "aa", down, true);
  EXPECT_EQ(grow.text, "aa aa");
  EXPECT_EQ(r.count, 2);
  EditedText upward{"cat cat", 7, 0};
  r = ReplaceText(upward, "cat", "dog", SearchOptions{false, false, false}, true);
  EXPECT_EQ(upward.text, "dog dog");
  EXPECT_EQ(r.count, 2);
}

// Replace All one occurrence at a time, searching on from each replacement: the rule the
// one-pass Replace All must follow.
std::pair<std::string, int> StepByStep(EditedText e, const std::string& find,
                                       const std::string& replacement, const SearchOptions& o) {
  // Going down, the caret moves past the replacement so its text is never searched again; going
  // up, it rests at the replacement's start so only earlier text remains. For "aaaa" with "aa" to
  // "a" going down: the match at 0 gives "aaa" with the caret at 1, the match at 1 gives "aa" with
  // the caret at 2, then nothing is found, for a count of 2.
  int count = 0;
  auto next = SearchText(e, find, o);
  while (next) {
    e.text.replace(*next, find.size(), replacement);
    e.selection_start = o.down ? *next + replacement.size() : *next;
    e.selection_length = 0;
    ++count;
    next = SearchText(e, find, o);
  }
  return {e.text, count};
}

// Adjacent matches, whole words next to replacements (an empty one too), both directions and
// case: the same text and count as the step-by-step rule, on fixed and random texts.
TEST(ReplaceText, ReplaceAllInOnePassMatchesTheStepByStepRule) {
  struct Case {
    std::string text, find, replacement;
  };
  std::vector<Case> cases = {
      {"a a a ", "a ", "x"},       {"a a a ", "a ", ""},    {"catcat cat", "cat", "dog"},
      {"aaaa", "aa", "a"},         {"AbAb ab", "ab", "b "}, {"x.y.z", ".", ""},
      {"cat,cat cat", "cat", "c"}, {"b ab a", "a", "ba"},
  };
  // The random cases draw from five characters, with finds of one to three, texts under forty and
  // replacements under three, so adjacent, overlapping and empty cases meet every option
  // combination.
  std::mt19937 random(29);
  const char letters[] = "aAb .";
  for (int i = 0; i < 300; ++i) {
    auto word = [&](std::size_t n) {
      std::string w;
      for (std::size_t k = 0; k < n; ++k) w += letters[random() % 5];
      return w;
    };
    std::string find = word(1 + random() % 3);
    cases.push_back({word(random() % 40), find, word(random() % 3)});
  }
  for (const Case& c : cases)
    for (bool down : {true, false})
      for (bool match_case : {false, true})
        for (bool whole_word : {false, true}) {
          const SearchOptions o{down, match_case, whole_word};
          // The caret starts at the text's start going down and at its end going up, so the
          // step-by-step search covers the whole text.
          const EditedText start{c.text, down ? 0 : c.text.size(), 0};
          const auto want = StepByStep(start, c.find, c.replacement, o);
          EditedText got = start;
          const ReplaceOutcome r = ReplaceText(got, c.find, c.replacement, o, true);
          SCOPED_TRACE("'" + c.text + "' '" + c.find + "' '" + c.replacement + "' " +
                       std::to_string(down) + std::to_string(match_case) +
                       std::to_string(whole_word));
          // When nothing matches, Replace All reports an error instead of a count, so only the
          // error flag is checked.
          if (want.second == 0) {
            EXPECT_TRUE(r.error);
            continue;
          }
          EXPECT_EQ(got.text, want.first);
          EXPECT_EQ(r.count, want.second);
        }
}

// Stopped part way through a long text, Replace All keeps the replacements made before the
// stop, leaves the rest as it was and says how many it made.
TEST(ReplaceText, ReplaceAllStopsWhenAskedAndKeepsWhatItDid) {
  std::string text;
  // The text is eight hundred thousand bytes, long enough for the callback to be asked more than
  // once.
  for (int i = 0; i < 200000; ++i) text += "cat ";
  EditedText e{text, 0, 0};
  int asked = 0;
  std::size_t total = 0;
  const ReplaceOutcome r =
      ReplaceText(e, "cat", "dog", SearchOptions{}, true, [&](std::size_t, std::size_t all) {
        total = all;
        return ++asked < 2;
      });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(total, text.size());
  ASSERT_GT(r.count, 0);
  ASSERT_LT(r.count, 200000);
  std::string want;
  // The replacements kept are the first count occurrences, because Replace All going down works
  // from the start.
  for (int i = 0; i < 200000; ++i) want += i < r.count ? "dog " : "cat ";
  EXPECT_EQ(e.text, want);
  EXPECT_EQ(r.message, "Replaced " + std::to_string(r.count) + " occurences of cat with dog");
}

TEST(ReplaceText, ReplaceSelectsTheNextAndNotFoundIsAnError) {
  const SearchOptions down;
  EditedText e{"cat cat", 0, 3};
  // The selected "cat" becomes "dog" and the next match at 4 is selected, without a count or
  // message. The second call replaces that one, finds nothing after it and reports "Cannot find
  // cat", though the text has already changed.
  ReplaceOutcome r = ReplaceText(e, "cat", "dog", down, false);
  EXPECT_EQ(e.text, "dog cat");
  EXPECT_EQ(e.selection_start, 4u);
  EXPECT_EQ(e.selection_length, 3u);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(r.message.empty());
  r = ReplaceText(e, "cat", "dog", down, false);
  EXPECT_EQ(e.text, "dog dog");
  EXPECT_TRUE(r.error);
  EXPECT_EQ(r.message, "Cannot find cat");
}

TEST(BackupSave, KeepsThePreviousVersionAndHandlesNewAndBackupNames) {
  test::TempDir dir;
  const std::string data = dir.File("data.txt");
  const std::string bak = dir.File("data.bak");
  test::WriteFile(data, "old");
  test::WriteFile(bak, "older");
  // An empty result means the save worked, and the existing backup is overwritten with the file's
  // previous contents.
  EXPECT_EQ(SaveWithBackup(data, "new"), "");
  EXPECT_EQ(test::ReadFile(data), "new");
  EXPECT_EQ(test::ReadFile(bak), "old");
  // A new file has nothing to back up.
  const std::string fresh = dir.File("fresh.txt");
  EXPECT_EQ(SaveWithBackup(fresh, "x"), "");
  EXPECT_EQ(test::ReadFile(fresh), "x");
  EXPECT_FALSE(std::filesystem::exists(dir.File("fresh.bak")));
  // A file named with the backup extension is replaced, not deleted.
  EXPECT_EQ(SaveWithBackup(bak, "kept"), "");
  EXPECT_EQ(test::ReadFile(bak), "kept");
  // Only the last extension is swapped for .bak; a name with none gets .bak appended.
  EXPECT_EQ(BackupNameOf("/a/b.c.txt"), "/a/b.c.bak");
  EXPECT_EQ(BackupNameOf("/a/noext"), "/a/noext.bak");
}

}  // namespace
}  // namespace qz
