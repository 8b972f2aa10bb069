// The text editor's search, replace and backup save.
#include "export/text_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "export/backup_save.h"
#include "support/test_support.h"

namespace qz {
namespace {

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
  r = ReplaceText(grow, "a", "aa", down, true);
  EXPECT_EQ(grow.text, "aa aa");
  EXPECT_EQ(r.count, 2);
  EditedText upward{"cat cat", 7, 0};
  r = ReplaceText(upward, "cat", "dog", SearchOptions{false, false, false}, true);
  EXPECT_EQ(upward.text, "dog dog");
  EXPECT_EQ(r.count, 2);
}

TEST(ReplaceText, ReplaceSelectsTheNextAndNotFoundIsAnError) {
  const SearchOptions down;
  EditedText e{"cat cat", 0, 3};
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
  EXPECT_EQ(BackupNameOf("/a/b.c.txt"), "/a/b.c.bak");
  EXPECT_EQ(BackupNameOf("/a/noext"), "/a/noext.bak");
}

}  // namespace
}  // namespace qz
