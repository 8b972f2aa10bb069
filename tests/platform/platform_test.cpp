#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/byte_sink.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "platform/split_text.h"
#include "platform/system_facts.h"
#include "support/test_support.h"

namespace qz {
namespace {

constexpr const char* kMemoryKey = "Software\\Bellvane\\Quintara\\Settings\\Memory";

// A sink whose backend refuses the first block it is given and takes the rest (a disk that was
// full for a moment).
class OnceFullSink : public ByteSink {
 public:
  OnceFullSink() : ByteSink(16) {}
  std::string taken;

 protected:
  void WriteOut(const char* data, std::size_t size) override {
    if (!refused_) {
      refused_ = true;
      throw SinkWriteError("Cannot write \"x\": No space left on device");
    }
    taken.append(data, size);
  }

 private:
  bool refused_ = false;
};

// Bytes a sink lost can never come back: once a write failed, every later flush fails too, so
// a caller that goes on after the error cannot put a file with a hole in it in place.
TEST(ByteSink, AFailedWriteFailsEveryLaterFlush) {
  OnceFullSink sink;
  // Larger than the buffer: handed over at once, and refused.
  EXPECT_THROW(sink.Append(std::string(20, 'a')), SinkWriteError);
  EXPECT_THROW(sink.Flush(), SinkWriteError);
  sink.Append("more");
  EXPECT_THROW(sink.Flush(), SinkWriteError);
  EXPECT_THROW(sink.Append(std::string(40, 'b')), SinkWriteError);
  EXPECT_EQ(sink.taken, "");
}

// Empty values reach the sink as views without bytes, some with no data pointer at all; they
// add nothing and read no memory (the sanitizer builds stop at a copy from a null pointer).
TEST(ByteSink, EmptyValuesAppendNothing) {
  MemorySink sink;
  sink.Append("a");
  sink.Append(std::string_view());
  sink.Append(std::string());
  sink.Append("");
  sink.Append("b");
  EXPECT_EQ(sink.Written(), 2u);
  EXPECT_EQ(sink.Bytes(), "ab");
}

TEST(SettingsStore, TypedValuesRoundTripThroughTheFile) {
  test::TempDir dir;
  std::string file = dir.File("q.conf");
  {
    SettingsStore s(file);
    EXPECT_FALSE(s.KeyExists(kMemoryKey));
    s.WriteInteger(kMemoryKey, "Below", 15);
    s.WriteBool(kMemoryKey, "CheckMemory", true);
    s.WriteText(kMemoryKey, "Note", "12");  // digits as text stay text
    s.WriteText(kMemoryKey, "Path", "C:\\data\\out.txt");
  }
  SettingsStore s(file);
  EXPECT_TRUE(s.KeyExists(kMemoryKey));
  EXPECT_TRUE(s.KeyExists("Software\\Bellvane"));
  EXPECT_EQ(s.ReadInteger(kMemoryKey, "Below"), 15);
  EXPECT_TRUE(s.ReadBool(kMemoryKey, "CheckMemory"));
  EXPECT_EQ(s.ReadText(kMemoryKey, "Note"), "12");
  EXPECT_EQ(s.ReadText(kMemoryKey, "Path"), "C:\\data\\out.txt");
  auto names = s.ValueNames(kMemoryKey);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_EQ(s.SubKeys("Software\\Bellvane\\Quintara\\Settings"),
            std::vector<std::string>{"Memory"});
}

TEST(SettingsStore, UnusualTextsAndNumbersComeBackAsTheyWere) {
  test::TempDir dir;
  const std::string file = dir.File("q.conf");
  const std::vector<std::string> texts = {
      "",
      "  spaces around  ",
      "a=b;c#d",
      "line1\r\nline2\n",
      "\"quoted\" and 'single'",
      "tab\there",
      "a,b, c",
      "\\\\server\\share\\",
      "caf\xE9 \x80\x9F \xFF",  // one byte a character
      "s:prefix",
      "%U %1 $HOME",
      "[General]",
      "@Variant(x)",
      std::string(10000, 'x'),
  };
  const std::vector<int> numbers = {0, -1, 2147483647, -2147483647 - 1};
  {
    SettingsStore s(file);
    for (std::size_t i = 0; i < texts.size(); ++i)
      s.WriteText(kMemoryKey, "T" + std::to_string(i), texts[i]);
    for (std::size_t i = 0; i < numbers.size(); ++i)
      s.WriteInteger(kMemoryKey, "N" + std::to_string(i), numbers[i]);
  }
  SettingsStore s(file);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(s.ReadText(kMemoryKey, "T" + std::to_string(i)), texts[i]) << i;
  for (std::size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(s.ReadInteger(kMemoryKey, "N" + std::to_string(i)), numbers[i]) << i;
}

// A settings path naming a pipe (or a device such as /dev/null) is neither read, which would
// block, nor replaced by a file: the values hold for the session and Sync says they were not
// written.
TEST(SettingsStore, APathThatIsNoRegularFileIsLeftAlone) {
  test::TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  {
    SettingsStore s(pipe);
    s.WriteInteger(kMemoryKey, "Below", 7);
    EXPECT_EQ(s.ReadInteger(kMemoryKey, "Below"), 7);
    EXPECT_FALSE(s.Sync());
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));

  SettingsStore folder(dir.Path().string());
  folder.WriteInteger(kMemoryKey, "Below", 8);
  EXPECT_FALSE(folder.Sync());
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}

TEST(SettingsStore, WrongTypeAndMissingValuesRaiseTheirMessage) {
  test::TempDir dir;
  SettingsStore s(dir.File("q.conf"));
  s.WriteText(kMemoryKey, "Below", "lots");
  try {
    s.ReadInteger(kMemoryKey, "Below");
    FAIL();
  } catch (const SettingsError& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'Below'");
  }
  s.WriteInteger(kMemoryKey, "Count", 3);
  EXPECT_THROW(s.ReadText(kMemoryKey, "Count"), SettingsError);
  EXPECT_THROW(s.ReadInteger(kMemoryKey, "Missing"), SettingsError);
}

TEST(SettingsStore, EmptyKeysExistUntilDeleted) {
  test::TempDir dir;
  std::string file = dir.File("q.conf");
  {
    SettingsStore s(file);
    s.CreateKey("Software\\Bellvane\\Quintara\\Settings\\BuildScreen");
  }
  SettingsStore s(file);
  EXPECT_TRUE(s.KeyExists("Software\\Bellvane\\Quintara\\Settings\\BuildScreen"));
  EXPECT_TRUE(s.ValueNames("Software\\Bellvane\\Quintara\\Settings\\BuildScreen").empty());
  s.DeleteKey("Software\\Bellvane\\Quintara\\Settings\\BuildScreen");
  EXPECT_FALSE(s.KeyExists("Software\\Bellvane\\Quintara\\Settings\\BuildScreen"));
}

TEST(SettingsStore, PathFromOptionThenEnvironment) {
  EXPECT_EQ(SettingsStore::ResolvePath("/tmp/a.conf"), "/tmp/a.conf");
  setenv("QUINTARA_SETTINGS", "/tmp/b.conf", 1);
  EXPECT_EQ(SettingsStore::ResolvePath(), "/tmp/b.conf");
}

TEST(SplitText, PiecesByTheSplittingRule) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitText("a,b,c", ","), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitText("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(SplitText("a,b,", ","), (V{"a", "b", ""}));
  EXPECT_EQ(SplitText("", ","), (V{""}));
  EXPECT_EQ(SplitText("x||y||z", "||"), (V{"x", "y", "z"}));
  EXPECT_EQ(SplitText("abc", "|"), (V{"abc"}));
}

TEST(ScriptedPrompter, RecordsTextsAndAnswersFromTheQueue) {
  ScriptedPrompter p;
  p.answers.push_back(Answer::No);
  EXPECT_FALSE(p.AskYesNo("Save the current Profile?"));
  EXPECT_TRUE(p.AskYesNo("Again?"));  // empty queue: the default answer
  p.Warn("No Format specified!");
  EXPECT_EQ(p.Message(MessageKind::Warning, "low", Buttons::AbortIgnore, "Quintara"),
            Answer::Ignore);
  ASSERT_EQ(p.shown.size(), 4u);
  EXPECT_EQ(p.shown[2].text, "No Format specified!");
  EXPECT_EQ(p.shown[2].kind, MessageKind::Warning);
  p.choices.push_back(2);
  EXPECT_EQ(p.Choice("Bulk", "Which?", {"bcp", "SQL*Loader"}, {}), 2);
  EXPECT_EQ(p.Choice("Bulk", "Which?", {"bcp", "SQL*Loader"}, {}), 0);
}

TEST(SystemFacts, ParsesMeminfo) {
  MemoryStatus m = ParseMeminfo(
      "MemTotal:       16000000 kB\nMemFree:         1000 kB\nMemAvailable:    8000000 kB\n"
      "SwapTotal:             0 kB\nSwapFree:              0 kB\n");
  EXPECT_EQ(m.total_physical, 16000000ull * 1024);
  EXPECT_EQ(m.available_physical, 8000000ull * 1024);
  EXPECT_EQ(m.total_page_file, 0u);
  HostSystemFacts host;
  EXPECT_GT(host.Memory().total_physical, 0u);
  EXPECT_FALSE(host.Drives().empty());
}

}  // namespace
}  // namespace qz
