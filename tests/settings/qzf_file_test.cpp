/*
 * Tests the format-set file. EncodeFormatFile and DecodeFormatFile turn a list of text lines into
 * a binary stream holding one TListBox and back. ParseFormatLines splits those lines into a set
 * name and its sections. SaveFormatSetToFile and LoadFormatSetFromFile connect all of this to the
 * settings store through prompts. Decoding is checked against a fixed byte layout, unknown
 * properties, every truncation and random damage; parsing is checked against sections that are
 * short or malformed.
 */
#include "settings/qzf_file.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/format_sets.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

using Lines = std::vector<std::string>;

class QzfTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  SettingsStore store{dir.File("q.conf")};
  ScriptedPrompter prompter;

  // Differs from a regional default in the 24-hour flag and both separators, so a round trip that
  // dropped any of them would show.
  FormatSet Sample(const std::string& name) {
    FormatSet set = FormatSetFromRegional(RegionalChars{}, name);
    set.init_24hour = false;
    set.decimal = ',';
    set.thousands = '.';
    return set;
  }
};

// The encoder's output is matched byte for byte against a fixed layout, then decoded back. This
// keeps writer and reader on one format, with a 300-character line alongside a short one.
TEST(QzfStream, EncodesTheListBoxLayoutByteForByte) {
  std::string bytes = EncodeFormatFile({"Default", std::string(300, 'x')});
  std::string expected = std::string("TPF0") + "\x08TListBox" + '\0' +
                         "\x04Left\x02\x0a"
                         "\x03Top\x02\x0a"
                         "\x05Width\x02\x0a" +
                         "\x06Height\x02\x0a" + "\x0dItems.Strings\x01" + "\x06\x07" + "Default" +
                         "\x0c" + std::string("\x2c\x01\0\0", 4) + std::string(300, 'x') + '\0' +
                         "\x07Visible\x08" + '\0' + '\0';
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeFormatFile(bytes), (Lines{"Default", std::string(300, 'x')}));
}

// The decoder must step over properties it does not use, of several value kinds, and still find
// Items.Strings; only its two items come back.
TEST(QzfStream, ReaderSkipsOtherPropertiesOfEveryKind) {
  std::string bytes = std::string("TPF0") + "\x08TListBox" + '\0' +
                      "\x04"
                      "Font\x06\x05"
                      "Arial" +  // short string
                      "\x04"
                      "Hint\x12" +
                      std::string("\x02\0\0\0h\0i\0", 8) +  // wide
                      "\x05"
                      "Extra" +
                      std::string("\x01\x02\x01\x04\x01\0\0\0\0", 9) +  // list of ints
                      "\x03"
                      "Set" +
                      std::string(
                          "\x0b\x02"
                          "ab\0",
                          5) +  // set
                      "\x04"
                      "Size\x05" +
                      std::string(10, '\0') +  // extended
                      "\x0dItems.Strings\x01\x06\x01"
                      "a\x06\x01"
                      "b" +
                      '\0' + "\x07Visible\x09" + '\0' + '\0';
  EXPECT_EQ(DecodeFormatFile(bytes), (Lines{"a", "b"}));
}

TEST(QzfStream, EveryTruncationFailsCleanly) {
  std::string bytes = EncodeFormatFile({"Default", "Init", "Currency=$"});
  // Every prefix shorter than the full size minus two is decoded, and each must fail rather than
  // give a partial list.
  for (size_t n = 0; n + 2 < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    // Cut before the property list ends: never a crash, never items read past the end.
    auto lines = DecodeFormatFile(std::string_view(bytes).substr(0, n));
    EXPECT_FALSE(lines.has_value());
  }
  // A stream whose signature is not TPF0 is refused.
  EXPECT_FALSE(DecodeFormatFile("TPF1xxxx").has_value());
}

TEST(QzfStream, DamagedBytesNeverCrashOrHang) {
  const std::string good = EncodeFormatFile({"Default", "Init", "Currency=$", "24Hour=0"});
  unsigned state = 12345;
  // A small linear congruential generator with a fixed start gives the same damage on every run,
  // so any failure can be repeated.
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = good;
    // One to four bytes after the 4-byte signature are overwritten; keeping the signature intact
    // makes the decoder go past it into the damaged data.
    for (int flips = 1 + next() % 4; flips > 0; --flips)
      bytes[4 + next() % (bytes.size() - 4)] = static_cast<char>(next());
    auto lines = DecodeFormatFile(bytes);
    // Only the absence of a crash or hang is tested; any lines that do decode are parsed too.
    if (lines) ParseFormatLines(*lines);
  }
}

TEST_F(QzfTest, SavedSetWith24HourFalseLoadsBackWithAllSevenSections) {
  WriteFormatSet(store, Sample("Euro"));
  Lines lines = FormatSetLines(store, "Euro");
  EXPECT_EQ(lines[0], "Euro");
  EXPECT_EQ(lines[1], "DateFormatStr");  // case-blind order of the subkeys
  auto init = std::find(lines.begin(), lines.end(), "Init");
  ASSERT_NE(init, lines.end());
  // Init is followed by its eight values, so 24Hour=0 is the eighth line after it.
  EXPECT_EQ(*(init + 8), "24Hour=0");

  std::string path = dir.File("euro.qzf");
  // The scripted input answers the file dialog with this path.
  prompter.inputs.push_back(path);
  ASSERT_TRUE(SaveFormatSetToFile(store, prompter, "Euro", dir.Path().string()));
  EXPECT_EQ(prompter.shown[0].text, "Save the Euro format to file?");

  // The set is deleted, so the load has to recreate all seven subkeys from the file alone.
  store.DeleteKey(FormatSetKey("Euro"));
  prompter.shown.clear();
  prompter.inputs.push_back(path);
  ASSERT_TRUE(LoadFormatSetFromFile(store, prompter, dir.Path().string()));
  EXPECT_EQ(prompter.LastText(), "Load the Euro format?");
  EXPECT_EQ(store.SubKeys(FormatSetKey("Euro")).size(), 7u);
  auto back = ReadFormatSet(store, "Euro");
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->init_24hour);
  EXPECT_EQ(back->decimal, ',');
  EXPECT_EQ(back->time_formats, Sample("Euro").time_formats);
  EXPECT_EQ(back->scientific_formats, Sample("Euro").scientific_formats);
}

TEST_F(QzfTest, LoadingOverAnExistingSetAsksFirst) {
  WriteFormatSet(store, Sample("Euro"));
  std::string path = dir.File("euro.qzf");
  test::WriteFile(path, EncodeFormatFile(FormatSetLines(store, "Euro")));
  prompter.inputs.push_back(path);
  // Answering No to the overwrite question makes the load return false, and the question beeps
  // once.
  prompter.answers.push_back(Answer::No);
  EXPECT_FALSE(LoadFormatSetFromFile(store, prompter, ""));
  EXPECT_EQ(prompter.LastText(), "The Euro already exists. Load anyway?");
  EXPECT_EQ(prompter.beeps, 1);
}

TEST_F(QzfTest, AFileNameThatLeavesTheFormatsKeyIsRefused) {
  std::string path = dir.File("bad.qzf");
  // The set name inside the file would climb out of the formats key, so the load is refused and no
  // Memory key is made.
  test::WriteFile(path, EncodeFormatFile({"..\\..\\Memory", "Init"}));
  prompter.inputs.push_back(path);
  EXPECT_FALSE(LoadFormatSetFromFile(store, prompter, ""));
  EXPECT_EQ(prompter.LastText(), "Error in loading format file " + path);
  EXPECT_FALSE(store.KeyExists(SettingsKey("Memory")));
}

// Files cut short or with a Count beyond the lines left: the complete sections load and
// nothing past the last line is read.
TEST(QzfSections, StopAtTheLastLineAndKeepWhatWasComplete) {
  // A complete Init section: the header line followed by eight name=value lines.
  Lines init = {"Init",      "Currency=$", "Date=/",    "Time=:",  "Thousand=,",
                "Decimal=.", "TimeAM=AM",  "TimePM=PM", "24Hour=0"};
  // Each case lists the sections expected back. A section counts only when all its lines are
  // present, so a count beyond the end drops MixedFormats but keeps the complete DateFormatStr
  // before it.
  struct Case {
    const char* what;
    Lines lines;
    std::vector<std::string> sections;
  } cases[] = {
      {"empty list", {"S", "DateFormatStr", "0"}, {"DateFormatStr"}},
      {"count beyond the end",
       {"S", "DateFormatStr", "1", "d/m", "MixedFormats", "5", "0.0"},
       {"DateFormatStr"}},
      {"count missing", {"S", "DateFormatStr"}, {}},
      {"count not a number", {"S", "DateFormatStr", "x1", "a"}, {}},
      {"init cut short", {"S", "Init", "Currency=$", "Date=/"}, {}},
      {"only the name", {"S"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormatFileContents got = ParseFormatLines(c.lines);
    EXPECT_EQ(got.name, "S");
    std::vector<std::string> names;
    for (const auto& s : got.sections) names.push_back(s.name);
    EXPECT_EQ(names, c.sections);
  }
  // A full Init followed by a two-item list parses into two sections: Init's values as name/value
  // pairs and the list as items.
  Lines full = {"S"};
  full.insert(full.end(), init.begin(), init.end());
  full.insert(full.end(), {"NumberFormats", "2", "0", "0.00"});
  FormatFileContents got = ParseFormatLines(full);
  ASSERT_EQ(got.sections.size(), 2u);
  // values[7] is the eighth pair, 24Hour.
  EXPECT_EQ(got.sections[0].values[7], std::make_pair(std::string("24Hour"), std::string("0")));
  EXPECT_EQ(got.sections[1].items, (Lines{"0", "0.00"}));
}

TEST(QzfSections, InitValueEndsAtTheNextEqualsSign) {
  // Date, which has no equals sign, still counts as a value line with an empty value, so the Init
  // section stays complete.
  FormatFileContents got =
      ParseFormatLines({"S", "Init", "Currency=kr=x", "Date", "Time=:", "Thousand=,", "Decimal=.",
                        "TimeAM=", "TimePM=", "24Hour=1"});
  ASSERT_EQ(got.sections.size(), 1u);
  EXPECT_EQ(got.sections[0].values[0].second, "kr");
  EXPECT_EQ(got.sections[0].values[1], std::make_pair(std::string("Date"), std::string()));
}

}  // namespace
}  // namespace qz
