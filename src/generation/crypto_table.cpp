/*
 * Builds crypto tables row by row from a seeded RandomSource, stores them compactly, writes them
 * as key files, and reads and writes the profile's Start text. Each row comes from BuildCryptoRow,
 * which fills a candidate list for the data type, shuffles it and keeps the first 256 entries.
 * CryptoTable::AddRow then joins those texts into one string with cumulative end offsets, and Cell
 * slices them out again. Every step draws from the source in a fixed order, so WriteKeyTable can
 * replay a build from the seed and emit key-file lines without holding the whole table.
 */
#include "generation/crypto_table.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "generation/random_helpers.h"
#include "platform/byte_sink.h"

namespace qz {

const char* const kCryptoDataTypeNames[kCryptoDataTypeCount] = {
    "Hex Number", "Ascii Char", "Integer", "Number", "Binary", "Hex Char", "Mixed"};

// Hex Number, Ascii Char and Hex Char cells are written back to back with nothing between them;
// the other four types get a separator after each cell.
bool CryptoTypeUsesSeparator(CryptoDataType type) {
  return type == CryptoDataType::Integer || type == CryptoDataType::Number ||
         type == CryptoDataType::Binary || type == CryptoDataType::Mixed;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Eight uppercase hex digits, most significant first and zero-padded: 255 gives 000000FF.
std::string Hex8(std::uint32_t v) {
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[i] = kHexDigits[v & 15];
  return s;
}

// Plain base-2 digits without leading zeros, built from the right end of the buffer: 5 gives 101,
// and zero or any negative value gives 0. Sixty-four characters hold the 63 bits of any positive
// int64.
std::string BinaryText(std::int64_t v) {
  if (v <= 0) return "0";
  char buf[64];
  char* p = buf + sizeof buf;
  for (; v > 0; v >>= 1) *--p = static_cast<char>('0' + (v & 1));
  return std::string(p, buf + sizeof buf);
}

std::string IntegerEntry(RandomSource& random) {
  return std::to_string(RandomSized(random, kBinaryMaxima));
}

// I "." D read as a number and written back in the general form (15 significant digits).
std::string NumberEntry(RandomSource& random, char decimal) {
  // from_chars and to_chars always use '.', whatever the locale, so the regional separator goes in
  // only at the end. For example, I = -7 and D = 50 read as -7.50, come back as -7.5 because
  // general form drops trailing zeros, and become -7,5 with a comma separator.
  std::int64_t whole = random.Random(2147483646) - 2147483645;
  std::int64_t digits = RandomSized(random, kHexMaxima);
  std::string text = std::to_string(whole) + "." + std::to_string(digits);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string out(buf, end);
  std::replace(out.begin(), out.end(), '.', decimal);
  return out;
}

std::string BinaryEntry(RandomSource& random) {
  return BinaryText(RandomSized(random, kBinaryMaxima));
}

std::string HexCharEntry(RandomSource& random) {
  return std::string(1, kHexDigits[random.Random(15)]);
}

std::string HexNumberEntry(RandomSource& random) {
  // The upper bound is drawn first and then the value below it, so each entry takes two draws.
  static constexpr std::int64_t kMaxima[6] = {255, 2147483646, 32767, 127, 65535, 4294967295};
  std::int64_t m = kMaxima[random.Random(6)];
  return Hex8(static_cast<std::uint32_t>(random.Random(m)));
}

std::string MixedEntry(RandomSource& random, char decimal) {
  // Case 1 gives one raw byte, so Mixed rows can hold control characters beside hex, decimal and
  // binary texts. The number of draws after the selector depends on the case chosen.
  switch (random.Random(6)) {
    case 0:
      return Hex8(static_cast<std::uint32_t>(random.Random(4294967295)));
    case 1:
      return std::string(1, static_cast<char>(random.Random(255)));
    case 2:
      return IntegerEntry(random);
    case 3:
      return NumberEntry(random, decimal);
    case 4:
      return BinaryEntry(random);
    default:
      return HexCharEntry(random);
  }
}

// Sorted types compare ASCII letters without regard to case and every other byte by its
// value, so a table is the same on every machine whatever its locale.
int CompareNoCase(std::string_view a, std::string_view b) {
  // Only a-z are folded, to uppercase, so 'a' and 'A' tie while '_' (0x5F) sorts after both. When
  // one text is a prefix of the other, the shorter sorts first, so ab comes before ABC.
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Adds to a sorted list unless an equal entry is already there.
void AddSorted(std::vector<std::string>& list, std::string entry) {
  // lower_bound uses the same case-blind order that keeps the list sorted. A tie at the found
  // place means the entry is already there, so a Mixed row never holds both a and A.
  auto it = std::lower_bound(
      list.begin(), list.end(), entry,
      [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  if (it != list.end() && CompareNoCase(*it, entry) == 0) return;
  list.insert(it, std::move(entry));
}

void FillList(RandomSource& random, CryptoDataType type, char decimal,
              std::vector<std::string>& list) {
  // Runs until the list holds more than 256 entries, so BuildCryptoRow's resize only drops
  // entries. The sorted types add at most one distinct entry per pass and stop at 257, and Hex
  // Char appends repeats freely and also stops at 257. Ascii Char adds all 256 byte values per
  // pass, so it needs two passes and ends with 512 entries, every byte twice, each pass ascending
  // or descending by its own draw.
  while (list.size() <= 256) {
    switch (type) {
      case CryptoDataType::AsciiChar: {
        bool down = random.Random(10) % 2 == 1;
        for (int i = 0; i < 256; ++i) list.emplace_back(1, static_cast<char>(down ? 255 - i : i));
        break;
      }
      case CryptoDataType::HexChar:
        list.push_back(HexCharEntry(random));
        break;
      case CryptoDataType::HexNumber:
        AddSorted(list, HexNumberEntry(random));
        break;
      case CryptoDataType::Integer:
        AddSorted(list, IntegerEntry(random));
        break;
      case CryptoDataType::Number:
        AddSorted(list, NumberEntry(random, decimal));
        break;
      case CryptoDataType::Binary:
        AddSorted(list, BinaryEntry(random));
        break;
      case CryptoDataType::Mixed:
        AddSorted(list, MixedEntry(random, decimal));
        break;
    }
  }
}

// Sattolo's shuffle: every entry leaves its place.
void Shuffle(RandomSource& random, std::vector<std::string>& list) {
  // Makes n - 1 draws for a list of n entries, so the draws a row uses depend on how long FillList
  // made its list.
  const std::int64_t n = static_cast<std::int64_t>(list.size());
  for (std::int64_t i = 0; i + 1 < n; ++i)
    std::swap(list[i], list[i + 1 + random.Random(n - i - 1)]);
}

}  // namespace

void BuildCryptoRow(RandomSource& random, CryptoDataType type, char decimal,
                    std::vector<std::string>& cells) {
  // The list must start empty, or FillList's size test would count leftover cells from the
  // previous row. The order of fill and shuffle fixes the sequence of draws that WriteKeyTable
  // replays from the seed.
  cells.clear();
  FillList(random, type, decimal, cells);
  Shuffle(random, cells);
  cells.resize(kCryptoCells);
}

void CryptoTable::Reserve(std::int64_t rows) {
  // ends_ gets 256 offsets per row, matching what AddRow pushes.
  texts_.reserve(static_cast<std::size_t>(rows));
  ends_.reserve(static_cast<std::size_t>(rows) * kCryptoCells);
}

void CryptoTable::AddRow(const std::vector<std::string>& cells) {
  // Cells are joined into one string and each cell's end offset is stored, so cell b spans
  // ends[b-1] to ends[b]. With cells A, BC and D the text is ABCD and the ends are 1, 3 and 4.
  // cells must hold at least 256 entries, and a row's text must stay under 65536 bytes for the
  // 16-bit offsets.
  std::string text;
  for (int b = 0; b < kCryptoCells; ++b) {
    text += cells[b];
    ends_.push_back(static_cast<std::uint16_t>(text.size()));
  }
  texts_.push_back(std::move(text));
}

void CryptoTable::Clear() {
  // shrink_to_fit gives back the memory of a large previous table before a new one is reserved.
  texts_.clear();
  texts_.shrink_to_fit();
  ends_.clear();
  ends_.shrink_to_fit();
}

std::string_view CryptoTable::Cell(std::int64_t row, int byte) const {
  // Rows are numbered from 1, and any row or byte out of range gives an empty view instead of
  // throwing. The view points into texts_ and holds only until the table changes.
  if (row < 1 || row > Rows() || byte < 0 || byte >= kCryptoCells) return {};
  const std::uint16_t* ends = &ends_[static_cast<std::size_t>(row - 1) * kCryptoCells];
  // Byte 0 starts at offset 0. With ends 1, 3 and 4, byte 1 is substr(1, 2).
  std::size_t begin = byte == 0 ? 0 : ends[byte - 1];
  return std::string_view(texts_[static_cast<std::size_t>(row - 1)])
      .substr(begin, ends[byte] - begin);
}

std::uint64_t CryptoTableBytes(std::int64_t rows, CryptoDataType type) {
  // The longest entry each type can give: 8 hex digits, one character, 10 decimal digits,
  // a 15-digit number with sign and separator, 31 binary digits.
  static constexpr std::uint64_t kLongest[kCryptoDataTypeCount] = {8, 1, 10, 17, 31, 1, 31};
  // Each row counts the string object, two bytes for each of the 256 offsets, 16 more bytes, and
  // the type's longest text for every cell. With S = sizeof(std::string), a Binary row counts S +
  // 512 + 16 + 7936 bytes. A negative row count gives 0.
  const std::uint64_t per_row =
      sizeof(std::string) + 2 * kCryptoCells + 16 + kLongest[static_cast<int>(type)] * kCryptoCells;
  return static_cast<std::uint64_t>(std::max<std::int64_t>(rows, 0)) * per_row;
}

bool BuildCryptoTable(RandomSource& random, CryptoDataType type, std::int64_t rows, char decimal,
                      CryptoTable& table, Progress& progress) {
  // Any earlier table is dropped first. With rows of 0 or less the loop never runs, so there is no
  // division by zero and the result is true with an empty table. The run flag is read after each
  // row is added, so a stopped build keeps the rows made so far and returns false.
  table.Clear();
  table.Reserve(rows);
  std::vector<std::string> cells;
  for (std::int64_t r = 1; r <= rows; ++r) {
    BuildCryptoRow(random, type, decimal, cells);
    table.AddRow(cells);
    progress.SetColumnBar(static_cast<int>(r * 100 / rows));
    if (!progress.Running()) return false;
    progress.Pump();
  }
  return true;
}

void AppendKeyLine(std::string& out, const CryptoTable& table, std::int64_t row,
                   CryptoDataType type, RandomSource& random) {
  const bool separated = CryptoTypeUsesSeparator(type);
  for (int b = 0; b < kCryptoCells; ++b) {
    // Separators are drawn only for the separated types, so for the others this line takes nothing
    // from random.
    out += table.Cell(row, b);
    if (separated) out += kCryptoSeparators[random.Random(11)];
  }
  out += "\r\n";
}

void WriteKeyFile(ByteSink& sink, const CryptoTable& table, CryptoDataType type,
                  RandomSource& random, Progress& progress) {
  std::string line;
  // Separator draws continue from wherever the caller left random. The run flag is not read here,
  // so every row is written before the flush.
  const std::int64_t rows = table.Rows();
  for (std::int64_t r = 1; r <= rows; ++r) {
    line.clear();
    AppendKeyLine(line, table, r, type, random);
    sink.Append(line);
    progress.SetColumnBar(static_cast<int>(r * 100 / rows));
    progress.Pump();
  }
  sink.Flush();
}

bool WriteKeyTable(ByteSink& sink, std::int64_t rows, CryptoDataType type, std::uint32_t seed,
                   char decimal, Progress& progress) {
  // The first pass only advances build exactly as BuildCryptoTable would, discarding each row. It
  // costs a whole build in time but not the memory of a table.
  RandomSource build(seed);
  std::vector<std::string> cells;
  for (std::int64_t r = 1; r <= rows; ++r) {
    BuildCryptoRow(build, type, decimal, cells);
    if (!progress.Running()) return false;
    progress.Pump();
  }
  // The separator source is seeded from what build.Seed() reports after every row was drawn, while
  // rebuild replays the same rows from the original seed.
  RandomSource separators(build.Seed());
  RandomSource rebuild(seed);
  // row_table holds one row at a time, always as row 1, so memory stays at one row whatever the
  // key size.
  CryptoTable row_table;
  std::string line;
  for (std::int64_t r = 1; r <= rows; ++r) {
    BuildCryptoRow(rebuild, type, decimal, cells);
    row_table.Clear();
    row_table.AddRow(cells);
    line.clear();
    AppendKeyLine(line, row_table, 1, type, separators);
    sink.Append(line);
    progress.SetColumnBar(static_cast<int>(r * 100 / rows));
    // Stopping here returns without Flush, so the sink may hold only some of the lines.
    if (!progress.Running()) return false;
    progress.Pump();
  }
  sink.Flush();
  return true;
}

std::string EncodeCryptoStart(const CryptoChoice& choice) {
  // Key 4, other size 250, type 3 and seed 42 give 4|250|3|42. With key 1 the size is left out:
  // 1|3|42.
  std::string s = std::to_string(choice.key_index) + "|";
  if (choice.key_index == kCryptoOtherKeySize) s += std::to_string(choice.other_size) + "|";
  return s + std::to_string(choice.data_type) + "|" + choice.seed;
}

namespace {
std::optional<std::int64_t> ReadWhole(std::string_view text) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars must use every character: empty text, a leading + or space, and trailing characters
  // as in 12x all fail. So does a value outside int64.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<CryptoChoice> DecodeCryptoStart(const std::string& start) {
  // Splits on every bar and keeps empty fields, so 1||5 gives the fields 1, empty and 5, and then
  // fails on the empty type.
  if (start.find('|') == std::string::npos) return std::nullopt;
  std::vector<std::string_view> fields;
  std::string_view rest(start);
  while (true) {
    std::size_t bar = rest.find('|');
    fields.push_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  CryptoChoice choice;
  // Fields are read by position, and the size field exists only after key index 4. The seed is
  // optional and stays empty when missing. Only the field right after the type is kept, so
  // 0|2|12|x gives seed 12.
  auto key = ReadWhole(fields[0]);
  if (!key || *key < 0 || *key > kCryptoOtherKeySize) return std::nullopt;
  choice.key_index = static_cast<int>(*key);
  std::size_t next = 1;
  if (choice.key_index == kCryptoOtherKeySize) {
    auto size = next < fields.size() ? ReadWhole(fields[next]) : std::nullopt;
    if (!size || *size < 1 || *size > kCryptoMaxKeySize) return std::nullopt;
    choice.other_size = *size;
    ++next;
  }
  auto type = next < fields.size() ? ReadWhole(fields[next]) : std::nullopt;
  if (!type || *type < 0 || *type >= kCryptoDataTypeCount) return std::nullopt;
  choice.data_type = static_cast<int>(*type);
  ++next;
  if (next < fields.size()) choice.seed = std::string(fields[next]);
  return choice;
}

std::optional<std::uint32_t> ReadCryptoSeed(std::string_view text) {
  // Only plain digits are accepted, at most ten, so no sign or spaces; leading zeros pass, and 007
  // gives 7. Ten digits always fit in int64, and the bound check then rejects values such as
  // 4294967295.
  if (text.empty() || text.size() > 10) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  auto v = ReadWhole(text);
  if (!v || *v > 2147483647) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

}  // namespace qz
