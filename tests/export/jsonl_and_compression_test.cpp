// The JSON Lines layout read back by Python's json module, and compressed outputs checked by
// gzip and zstd themselves and compared, decompressed, with the plain export.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "export/compressed_sink.h"
#include "export_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Fill;

std::optional<std::string> Shell(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Text items, with the UTF-8 JSON must hold for each (worked out by hand from the code page:
// E9 is U+00E9, 80 the euro sign U+20AC, 93/94 the curly quotes U+201C/U+201D).
const std::vector<std::pair<std::string, std::string>> kTexts = {
    {"He said \"hi\", then left", "He said \"hi\", then left"},
    {"back\\slash", "back\\slash"},
    {"tab\there", "tab\there"},
    {"Caf\xE9 \x80"
     "5",
     "Caf\xC3\xA9 \xE2\x82\xAC"
     "5"},
    {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
    {"ctl\x01"
     "x",
     "ctl\x01"
     "x"},
};

// Number-class items and what JSON must read: a number when the reduced value is a JSON
// number, the unchanged text otherwise (a leading zero, a bare decimal point, words).
const std::vector<std::pair<std::string, std::string>> kAmounts = {
    {"$1,234.50", "float:1234.5"}, {"($7.25)", "float:-7.25"}, {"007", "str:007"}, {"0", "int:0"},
    {"1e5", "float:100000.0"},     {"1.", "str:1."},
};

const std::vector<std::pair<std::string, std::string>> kFlags = {
    {"True", "bool:True"}, {"false", "bool:False"}, {"Yes", "str:Yes"},
    {"1", "int:1"},        {"TRUE", "bool:True"},   {"0", "int:0"},
};

std::string Items(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string s;
  for (const auto& [item, expected] : items) s += (s.empty() ? "" : "|") + item;
  return s;
}

class JsonlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(profile, {{"Text \"Value\"", "Characters", Items(kTexts)},
                   {"Amount", "Currencies", Items(kAmounts)},
                   {"Flag", "Logical", Items(kFlags)}});
  }
  DataProfile profile;
  test::TempDir dir;
};

TEST_F(JsonlTest, PythonJsonReadsEachLineAsOneObjectWithTypedValues) {
  ExportSettings s;
  s.layout = ExportLayout::Jsonl;
  s.rows = static_cast<std::int64_t>(kTexts.size());
  const test::MemoryRun run = test::RunToMemory(profile, s);
  ASSERT_TRUE(run.result.written);
  test::WriteFile(dir.File("out.jsonl"), run.bytes);
  // Strict UTF-8 decoding and one object per line; prints the keys once, then per row the
  // text as UTF-8 hex and the other values with their JSON types.
  auto out = Shell(
      "python3 -c \"import json,sys\n"
      "data = open(sys.argv[1], 'rb').read().decode('utf-8')\n"
      "assert data.endswith('\\n')\n"
      "for i, line in enumerate(data[:-1].split('\\n')):\n"
      "  o = json.loads(line)\n"
      "  assert type(o) is dict\n"
      "  k = list(o)\n"
      "  if i == 0: print('|'.join(k))\n"
      "  t = lambda v: type(v).__name__ + ':' + str(v)\n"
      "  print(o[k[0]].encode('utf-8').hex(), t(o[k[1]]), t(o[k[2]]))\" " +
      dir.File("out.jsonl"));
  ASSERT_TRUE(out) << run.bytes;
  std::string expected = "Text \"Value\"|Amount|Flag\n";
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    expected += Hex(kTexts[i].second) + " " + kAmounts[i].second + " " + kFlags[i].second + "\n";
  EXPECT_EQ(*out, expected) << run.bytes;
}

TEST(CompressionOfTarget, FollowsTheExtensionInAnyCase) {
  const std::vector<std::pair<std::string, Compression>> cases = {
      {"a.csv.gz", Compression::Gzip}, {"A.JSONL.GZ", Compression::Gzip},
      {"b.zst", Compression::Zstd},    {"c.csv", Compression::None},
      {"gz", Compression::None},       {"d.tgz", Compression::None},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(CompressionOf(name), kind) << name;
}

// Export into a file through ExportToFile with the list registry.
ExportResult ExportFile(const DataProfile& p, const ExportSettings& s, const std::string& path) {
  static RandomSource random;
  static FormatSet formats;
  static DateOrder date_order = DateOrder::MonthDayYear;
  static ErrorLog quiet;
  SilentProgress progress;
  ExportEnvironment env;
  env.registry = &test::ListRegistry();
  env.context.emplace(GenerationContext{random, formats, date_order});
  env.log = &quiet;
  return ExportToFile(p, s, path, progress, env);
}

TEST_F(JsonlTest, CompressedTargetsAreWholeStreamsOfThePlainExport) {
  // Enough rows for many compression buffers, so the streaming path is the one tested.
  for (ExportLayout layout : {ExportLayout::Csv, ExportLayout::Jsonl}) {
    ExportSettings s;
    s.layout = layout;
    s.rows = 60000;
    ASSERT_TRUE(ExportFile(profile, s, dir.File("plain")).written);
    ASSERT_TRUE(ExportFile(profile, s, dir.File("out.gz")).written);
    ASSERT_TRUE(ExportFile(profile, s, dir.File("out.ZST")).written);
    const std::string plain = test::ReadFile(dir.File("plain"));
    ASSERT_GT(plain.size(), 1u << 20);
    EXPECT_TRUE(Shell("gzip -t " + dir.File("out.gz")));
    EXPECT_TRUE(Shell("zstd -q -t " + dir.File("out.ZST")));
    EXPECT_EQ(Shell("gzip -dc " + dir.File("out.gz")), plain);
    EXPECT_EQ(Shell("zstd -q -dc " + dir.File("out.ZST")), plain);
    EXPECT_LT(test::ReadFile(dir.File("out.gz")).size(), plain.size() / 4);
  }
}

TEST_F(JsonlTest, AFailingRunKeepsItsRowsAsAWholeCompressedStream) {
  profile.SetCell(Col::Stop, 2, "fail5");  // the fifth Amount fails: the rows up to it stay
  ExportSettings s;
  s.layout = ExportLayout::Jsonl;
  s.rows = 10;
  ExportFile(profile, s, dir.File("plain"));
  ExportFile(profile, s, dir.File("kept.gz"));
  const std::string plain = test::ReadFile(dir.File("plain"));
  const auto lines = std::count(plain.begin(), plain.end(), '\n');
  EXPECT_TRUE(lines > 0 && lines < 10) << plain;
  EXPECT_TRUE(Shell("gzip -t " + dir.File("kept.gz")));
  EXPECT_EQ(Shell("gzip -dc " + dir.File("kept.gz")), plain);
}

}  // namespace
}  // namespace qz
