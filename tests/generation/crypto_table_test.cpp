/*
 * Tests CryptoTable building and the files and texts made from it. BuildCryptoTable fills numbered
 * rows of 256 cells from a RandomSource. The reference functions redraw each type's candidate list
 * with a test::ReferenceRandom on the same seed, shuffle it with Sattolo's rule and keep 256
 * entries, so they must draw in the same order as the builder. WriteKeyFile then draws separators
 * from the source where the build left it, and WriteKeyTable must give the same bytes from a seed
 * alone. The crypto start text, the seed box, CRC-32 against zlib and the demo lines are tested
 * too.
 */
#include "generation/crypto_table.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generation/crc32_calc.h"
#include "generation/crypto_demo.h"
#include "platform/byte_sink.h"
#include "support/reference_random.h"

namespace qz {
namespace {

using test::ReferenceRandom;

// Sattolo's shuffle written out again from its rule; returns the first 256 entries.
std::vector<std::string> ReferenceShuffle(ReferenceRandom& r, std::vector<std::string> list) {
  // For each i, the swap target lies in i+1..n-1, because it is i + 1 + Random(n - i - 1), so no
  // entry swaps with itself.
  const std::int64_t n = static_cast<std::int64_t>(list.size());
  for (std::int64_t i = 0; i <= n - 2; ++i) std::swap(list[i], list[i + 1 + r.Random(n - i - 1)]);
  // Every reference list has at least 257 entries, so this only drops the tail.
  list.resize(256);
  return list;
}

// Rows are numbered from 1, and the cell index is the byte value 0..255.
std::vector<std::string> RowOf(const CryptoTable& t, std::int64_t row) {
  std::vector<std::string> cells;
  for (int b = 0; b < 256; ++b) cells.emplace_back(t.Cell(row, b));
  return cells;
}

// Each call uses a fresh source with the given seed, so two builds with one seed draw the same
// numbers.
CryptoTable Build(CryptoDataType type, std::int64_t rows, std::uint32_t seed, char decimal = '.') {
  RandomSource random(seed);
  CryptoTable table;
  SilentProgress progress;
  EXPECT_TRUE(BuildCryptoTable(random, type, rows, decimal, table, progress));
  return table;
}

// The reference rows of the types whose lists are simplest to write out again.
std::vector<std::string> ReferenceHexCharRow(ReferenceRandom& r) {
  // Random(15) picks only among the first 15 digits, so 'F' never appears, as the test at the end
  // of EntriesHaveTheirTypesForm checks. The loop stops at 257 entries.
  std::vector<std::string> list;
  while (list.size() <= 256) list.emplace_back(1, "0123456789ABCDEF"[r.Random(15)]);
  return ReferenceShuffle(r, list);
}

std::vector<std::string> ReferenceAsciiRow(ReferenceRandom& r) {
  std::vector<std::string> list;
  // One pass adds 256 entries and still meets the loop condition, so two passes run and 512 bytes
  // are shuffled.
  while (list.size() <= 256) {
    // Each pass draws its own direction, either 0..255 or 255..0.
    bool down = r.Random(10) % 2 == 1;
    for (int i = 0; i < 256; ++i) list.emplace_back(1, static_cast<char>(down ? 255 - i : i));
  }
  return ReferenceShuffle(r, list);
}

// Integer entries are digits only, so case does not matter: a set of unique texts in byte order.
std::vector<std::string> ReferenceIntegerRow(ReferenceRandom& r) {
  const std::int64_t maxima[4] = {2147483646, 255, 65354, 32766};
  // The set removes repeats and keeps byte order. The index Random(4) is drawn before the value it
  // bounds.
  std::set<std::string> set;
  while (set.size() <= 256) set.insert(std::to_string(r.Random(maxima[r.Random(4)])));
  return ReferenceShuffle(r, {set.begin(), set.end()});
}

std::vector<std::string> ReferenceHexNumberRow(ReferenceRandom& r) {
  const std::int64_t maxima[6] = {255, 2147483646, 32767, 127, 65535, 4294967295};
  std::set<std::string> set;
  while (set.size() <= 256) {
    std::int64_t m = maxima[r.Random(6)];
    char buf[16];
    // Each value is padded to 8 upper-case hex digits.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(r.Random(m)));
    set.insert(buf);
  }
  return ReferenceShuffle(r, {set.begin(), set.end()});
}

TEST(CryptoTable, RowsFollowTheDrawRules) {
  struct Case {
    CryptoDataType type;
    std::vector<std::string> (*reference)(ReferenceRandom&);
  };
  const Case cases[] = {{CryptoDataType::HexChar, ReferenceHexCharRow},
                        {CryptoDataType::AsciiChar, ReferenceAsciiRow},
                        {CryptoDataType::Integer, ReferenceIntegerRow},
                        {CryptoDataType::HexNumber, ReferenceHexNumberRow}};
  for (const Case& c : cases) {
    CryptoTable table = Build(c.type, 3, 4242);
    ReferenceRandom r{4242};
    // Rows 1..3 use one continuing reference, so each row starts where the previous row's draws
    // ended.
    for (std::int64_t row = 1; row <= 3; ++row)
      EXPECT_EQ(RowOf(table, row), c.reference(r)) << static_cast<int>(c.type) << " row " << row;
  }
}

// The same seed must give the same table, and the next seed must change at least one of 20 rows
// for every type.
TEST(CryptoTable, SameChoicesSameTableForEveryType) {
  for (int t = 0; t < kCryptoDataTypeCount; ++t) {
    auto type = static_cast<CryptoDataType>(t);
    CryptoTable a = Build(type, 20, 777), b = Build(type, 20, 777), c = Build(type, 20, 778);
    bool differs = false;
    for (std::int64_t row = 1; row <= 20; ++row) {
      EXPECT_EQ(RowOf(a, row), RowOf(b, row)) << t;
      differs = differs || RowOf(a, row) != RowOf(c, row);
    }
    EXPECT_TRUE(differs) << "another seed, another table, type " << t;
  }
}

TEST(CryptoTable, SortedTypesNeverRepeatAnEntryInARow) {
  // Folding a..z to upper case makes entries that differ only in case count as repeats.
  auto folded = [](std::string s) {
    for (char& ch : s)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return s;
  };
  for (CryptoDataType type :
       {CryptoDataType::HexNumber, CryptoDataType::Integer, CryptoDataType::Number,
        CryptoDataType::Binary, CryptoDataType::Mixed}) {
    CryptoTable table = Build(type, 10, 99);
    for (std::int64_t row = 1; row <= 10; ++row) {
      std::set<std::string> seen;
      for (const std::string& cell : RowOf(table, row)) {
        EXPECT_FALSE(cell.empty());
        EXPECT_TRUE(seen.insert(folded(cell)).second) << static_cast<int>(type) << ": " << cell;
      }
    }
  }
}

TEST(CryptoTable, EntriesHaveTheirTypesForm) {
  CryptoTable binary = Build(CryptoDataType::Binary, 2, 5);
  CryptoTable number = Build(CryptoDataType::Number, 2, 5, ',');
  CryptoTable hexchar = Build(CryptoDataType::HexChar, 5, 5);
  for (int b = 0; b < 256; ++b) {
    std::string_view bin = binary.Cell(1, b);
    EXPECT_EQ(bin.find_first_not_of("01"), std::string_view::npos) << bin;
    // Binary entries have no leading zero except the entry "0" itself.
    EXPECT_TRUE(bin == "0" || bin[0] == '1') << bin;
    std::string num(number.Cell(2, b));
    EXPECT_EQ(num.find('.'), std::string::npos) << num;
    std::replace(num.begin(), num.end(), ',', '.');
    double v = std::stod(num);
    EXPECT_LE(v, 1.0) << num;
    EXPECT_GE(v, -2147483646.0) << num;
    // No row of HexChar may hold "F" (see ReferenceHexCharRow).
    for (std::int64_t row = 1; row <= 5; ++row) EXPECT_NE(hexchar.Cell(row, b), "F");
  }
}

TEST(CryptoTable, NumberEntryIsTheGeneralFormOfItsDraws) {
  // Worked out from the rules for seed 1: I = Random(2147483646) - 2147483645, D the
  // hexadecimal random size; the text I.D read back with at most 15 significant digits.
  ReferenceRandom r{31};
  const std::int64_t maxima[4] = {2147483646, 9999, 65355, 32767};
  std::set<std::string> set;
  while (set.size() <= 256) {
    std::int64_t i = r.Random(2147483646) - 2147483645;
    std::int64_t d = r.Random(maxima[r.Random(4)]);
    // The integer and fraction draws are joined as text. For example, I = -3 and D = 25 read back
    // as -3.25, which %.15g prints as "-3.25".
    double v = std::stod(std::to_string(i) + "." + std::to_string(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    set.insert(buf);
  }
  // Number texts all start with "-" or "0", so byte order is the case-blind order here.
  std::vector<std::string> want = ReferenceShuffle(r, {set.begin(), set.end()});
  CryptoTable table = Build(CryptoDataType::Number, 1, 31);
  EXPECT_EQ(RowOf(table, 1), want);
}

TEST(CryptoKeyFile, LinesHoldTheCellsAndTheirSeparators) {
  const std::string allowed = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14};
  for (CryptoDataType type : {CryptoDataType::Integer, CryptoDataType::Binary,
                              CryptoDataType::HexNumber, CryptoDataType::HexChar}) {
    CryptoTable table = Build(type, 4, 11);
    // Rebuilding with a second source on seed 11 leaves it in the state the build left, and Seed()
    // is read from that state so the reference can draw the separators.
    RandomSource random(11);
    // The separators are drawn after the build, from where it left the source.
    {
      CryptoTable again;
      SilentProgress p;
      BuildCryptoTable(random, type, 4, '.', again, p);
    }
    ReferenceRandom r{random.Seed()};
    std::string want;
    for (std::int64_t row = 1; row <= 4; ++row) {
      for (int b = 0; b < 256; ++b) {
        want += table.Cell(row, b);
        // Each separator follows its cell. A type without separators writes only the cells and
        // "\r\n".
        if (CryptoTypeUsesSeparator(type)) {
          char sep = allowed[r.Random(11)];
          want += sep;
        }
      }
      want += "\r\n";
    }
    MemorySink sink;
    SilentProgress progress;
    WriteKeyFile(sink, table, type, random, progress);
    EXPECT_EQ(sink.Bytes(), want) << static_cast<int>(type);
    // HexNumber lines have 256 cells of 8 digits plus "\r\n", which is 2050 bytes, with no
    // separators.
    if (type == CryptoDataType::HexNumber) EXPECT_EQ(want.size(), 4u * 2050u);
  }
}

TEST(CryptoKeyFile, AsciiLinesKeepEveryByteRaw) {
  CryptoTable table = Build(CryptoDataType::AsciiChar, 30, 3);
  RandomSource random(0);
  MemorySink sink;
  SilentProgress progress;
  WriteKeyFile(sink, table, CryptoDataType::AsciiChar, random, progress);
  const std::string& bytes = sink.Bytes();
  // Each line is 256 raw bytes plus "\r\n", which is 258 bytes.
  ASSERT_EQ(bytes.size(), 30u * 258u);
  std::set<unsigned char> seen;
  for (std::size_t line = 0; line < 30; ++line) {
    EXPECT_EQ(bytes.substr(line * 258 + 256, 2), "\r\n");
    for (std::size_t i = 0; i < 256; ++i)
      seen.insert(static_cast<unsigned char>(bytes[line * 258 + i]));
  }
  // These byte values must reach the file as they are, line-end bytes included.
  for (unsigned char c : {0, 10, 13, 255}) EXPECT_TRUE(seen.count(c)) << int(c);
}

TEST(CryptoKeyFile, StreamedTableEqualsBuildThenSave) {
  for (int t = 0; t < kCryptoDataTypeCount; ++t) {
    auto type = static_cast<CryptoDataType>(t);
    RandomSource random(2024);
    CryptoTable table;
    SilentProgress progress;
    BuildCryptoTable(random, type, 7, '.', table, progress);
    MemorySink saved, streamed;
    WriteKeyFile(saved, table, type, random, progress);
    // WriteKeyTable takes only the row count and seed, so it must draw the same cells and then the
    // same separators as building and saving.
    ASSERT_TRUE(WriteKeyTable(streamed, 7, type, 2024, '.', progress));
    EXPECT_EQ(saved.Bytes(), streamed.Bytes()) << t;
  }
}

// Cancel in the progress window: the rows built so far stay and the build says it stopped.
TEST(CryptoTable, AStoppedBuildKeepsTheRowsMadeSoFar) {
  // With a 0 ms interval and Start in the constructor, DoPump is called on each pump, and the
  // third call stops the progress.
  class StopAfter : public Progress {
   public:
    explicit StopAfter(int pumps) : Progress(std::chrono::milliseconds(0)), left_(pumps) {
      Start();
    }

   protected:
    void DoPump() override {
      if (--left_ == 0) Stop();
    }

   private:
    int left_;
  };
  StopAfter progress(3);
  RandomSource random(1);
  CryptoTable table;
  EXPECT_FALSE(BuildCryptoTable(random, CryptoDataType::HexChar, 1000, '.', table, progress));
  // The build returns false, but the rows it made stay in the table.
  EXPECT_EQ(table.Rows(), 4);
  EXPECT_EQ(progress.ColumnBar(), 0);  // Trunc(4 * 100 / 1000)
}

TEST(CryptoTable, MemoryNeedGrowsWithTheKeySize) {
  EXPECT_GT(CryptoTableBytes(kCryptoMaxKeySize, CryptoDataType::AsciiChar),
            std::uint64_t{1} << 40);  // far beyond any machine: the window refuses it
  EXPECT_GE(CryptoTableBytes(1000, CryptoDataType::HexNumber), 1000u * 2048u);
}

TEST(CryptoStart, EncodesAndDecodesTheChoices) {
  struct Case {
    CryptoChoice choice;
    std::string start;
  };
  // Key index 4 adds other_size as the second field, and other keys leave it out. "0|5|" decodes
  // with an empty seed text.
  const Case cases[] = {{{0, 0, 2, "12345"}, "0|2|12345"},
                        {{4, 10000, 6, "777"}, "4|10000|6|777"},
                        {{4, 250, 3, "9"}, "4|250|3|9"},
                        {{0, 0, 5, ""}, "0|5|"}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeCryptoStart(c.choice), c.start);
    auto back = DecodeCryptoStart(c.start);
    ASSERT_TRUE(back) << c.start;
    EXPECT_EQ(back->key_index, c.choice.key_index);
    EXPECT_EQ(back->other_size, c.choice.other_size);
    EXPECT_EQ(back->data_type, c.choice.data_type);
    EXPECT_EQ(back->seed, c.choice.seed);
  }
  auto short_start = DecodeCryptoStart("0|5|");
  ASSERT_TRUE(short_start);
  EXPECT_EQ(short_start->data_type, 5);
  // Rejected inputs: too few fields, a non-number, key index 5, size 0 for key 4, and data type 9.
  for (const char* bad : {"", "12345", "x|1|2", "5|1|2", "4|0|1|2", "0|9|1", "4|12"})
    EXPECT_FALSE(DecodeCryptoStart(bad)) << bad;
}

TEST(CryptoStart, SeedBoxReadsAWholeNumber) {
  // Only whole numbers in 0..2147483647 are accepted, and signs or trailing letters are refused.
  EXPECT_EQ(ReadCryptoSeed("0"), 0u);
  EXPECT_EQ(ReadCryptoSeed("2147483647"), 2147483647u);
  for (const char* bad : {"", "2147483648", "99999999999", "-1", "12a"})
    EXPECT_FALSE(ReadCryptoSeed(bad)) << bad;
}

TEST(Crc32Calc, KnownValues) {
  // Standard must match zlib's crc32 and its check values.
  const TCRC32Calc standard = TCRC32Calc::Standard();
  EXPECT_EQ(standard.Calc("123456789"), 0xCBF43926u);
  EXPECT_EQ(standard.Calc(""), 0u);
  EXPECT_EQ(standard.Calc("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  // The unreflected form with the same settings is CRC-32/BZIP2.
  EXPECT_EQ(TCRC32Calc(0x04C11DB7u, true, 0xFFFFFFFFu, false).Calc("123456789"), 0xFC891918u);
  for (const char* s : {"L2RSTEP", "a", "Generate"}) {
    uLong z = crc32(0, reinterpret_cast<const Bytef*>(s), static_cast<uInt>(std::strlen(s)));
    EXPECT_EQ(standard.Calc(s), static_cast<std::uint32_t>(z)) << s;
  }
}

TEST(Crc32Calc, ToolLine) {
  uLong z = crc32(0, reinterpret_cast<const Bytef*>("L2RSTEP"), 7);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lX", z);
  // The name is left-justified in 12 columns, followed by '$' and 8 hex digits. Empty names and
  // names longer than 10 characters are refused.
  EXPECT_EQ(CrcToolLine("L2RSTEP"), std::string("L2RSTEP     $") + hex);
  EXPECT_EQ(CrcToolLine("ABCDEFGHIJ")->substr(0, 13), "ABCDEFGHIJ  $");
  // The hex digits are right-justified in 8 columns padded with spaces.
  EXPECT_EQ(CrcDollarText(0xABC), "$     ABC");
  EXPECT_EQ(CrcDollarText(0xCBF43926u), "$CBF43926");
  EXPECT_FALSE(CrcToolLine(""));
  EXPECT_FALSE(CrcToolLine("ABCDEFGHIJK"));
  EXPECT_EQ(CrcInvalidMessage("ABCDEFGHIJK"), "ABCDEFGHIJK is an invalid value for a CRC value");
}

TEST(CryptoDemo, ReadsOneRowPerCharacter) {
  CryptoTable table = Build(CryptoDataType::Integer, 100, 8);
  // Sample character p is looked up in row p + 1 by its byte value, so 99 rows are too few for the
  // demo.
  ASSERT_TRUE(CanRunCryptoDemo(table));
  EXPECT_FALSE(CanRunCryptoDemo(Build(CryptoDataType::Integer, 99, 8)));
  const std::string sample = kCryptoCaption;
  std::string want;
  // The expected text joins, for each sample character, the cell in row p + 1 at that character's
  // byte value.
  for (std::size_t p = 0; p < sample.size(); ++p)
    want += table.Cell(static_cast<std::int64_t>(p + 1), static_cast<unsigned char>(sample[p]));
  EXPECT_EQ(ConvertL2RStep(table, sample), want);

  std::vector<std::string> lines = CryptoDemoLines(table, sample);
  // Lines from index 17 on hold the converted text in 50-character pieces, with only the last
  // piece allowed to be shorter.
  ASSERT_GE(lines.size(), 18u);
  EXPECT_EQ(lines[0], "The text");
  EXPECT_EQ(lines[2], "\"Ascii Cryptography Data Table\"");
  EXPECT_EQ(lines[7], "L2RSTEP having a CRC value of " +
                          CrcDollarText(TCRC32Calc::Standard().Calc("L2RSTEP")));
  EXPECT_EQ(lines[15], "was converted to:");
  std::string joined;
  for (std::size_t i = 17; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 50u);
    if (i + 1 < lines.size()) EXPECT_EQ(lines[i].size(), 50u);
    joined += lines[i];
  }
  EXPECT_EQ(joined, want);
  // A short conversion stays one line.
  CryptoTable chars = Build(CryptoDataType::HexChar, 100, 8);
  EXPECT_EQ(CryptoDemoLines(chars, sample).size(), 18u);
}

}  // namespace
}  // namespace qz
