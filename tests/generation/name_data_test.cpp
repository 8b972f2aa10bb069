/*
 * Checks the shipped name files byte by byte against record layouts written out in the test, then
 * checks the NameData class. For NameData it covers field widths by number and kind, how each
 * field class renders from a hand-built People buffer, and load errors. It also checks the General
 * tree's default types and category indices against the shipped tree. Finally it runs the tree
 * file reader and writer on a small text and on the shipped trees.
 */
#include "generation/name_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "generation/date_format.h"
#include "generation/general_types.h"
#include "generation/masks.h"
#include "generation/tree_file.h"

namespace qz {
namespace {

std::string ShippedData() {
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  return dir ? dir : "data";
}

// A missing file yields an empty string, which then fails the size check.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record layouts, written out again from the file descriptions: offset and capacity of
// every text field.
struct TextField {
  int offset;
  int capacity;
};
// Each field is a length byte at its offset followed by up to capacity characters, so the next
// field starts at offset + 1 + capacity or later: 4 + 1 + 30 = 35.
constexpr TextField kBusinessTexts[] = {{4, 30},   {35, 22},  {58, 33},  {92, 34},
                                        {127, 17}, {145, 22}, {168, 12}, {181, 22},
                                        {204, 15}, {220, 15}, {236, 25}, {262, 30}};
constexpr TextField kPeopleTexts[] = {
    {4, 3},    {8, 15},   {24, 20},  {45, 1},   {47, 24},  {72, 9},   {112, 20},
    {133, 1},  {144, 15}, {160, 10}, {171, 8},  {180, 17}, {198, 10}, {209, 16},
    {226, 20}, {247, 20}, {268, 20}, {289, 4},  {294, 3},  {298, 15}, {314, 12},
    {327, 12}, {340, 12}, {353, 12}, {366, 14}, {392, 32}};

template <std::size_t N>
void ExpectTextsWithinCapacity(const std::string& bytes, int records, int size,
                               const TextField (&fields)[N]) {
  // The file must hold exactly records times size bytes, so a truncated or padded file fails here
  // first.
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(records) * size);
  for (int r = 0; r < records; ++r)
    for (const TextField& f : fields) {
      const char* p = bytes.data() + static_cast<std::size_t>(r) * size + f.offset;
      // The length byte is read unsigned, and each counted character must be printable ASCII, 32
      // to 126.
      const int length = static_cast<unsigned char>(*p);
      ASSERT_LE(length, f.capacity) << "record " << r + 1 << " offset " << f.offset;
      for (int k = 1; k <= length; ++k) ASSERT_TRUE(p[k] >= 32 && p[k] < 127);
    }
}

TEST(NameData, ShippedFilesFollowTheirRecordLayouts) {
  ExpectTextsWithinCapacity(ReadAll(ShippedData() + "/Business.dat"), 3644, 296, kBusinessTexts);
  const std::string people = ReadAll(ShippedData() + "/People.dat");
  ExpectTextsWithinCapacity(people, 1000, 432, kPeopleTexts);
  for (int r = 0; r < 1000; ++r) {
    // The doubles at offsets 88 and 104 lie in a gap between text fields and are copied out in
    // host byte order.
    const char* rec = people.data() + r * 432;
    double born, joined;
    std::memcpy(&born, rec + 88, 8);
    std::memcpy(&joined, rec + 104, 8);
    EXPECT_GT(born, 14611.0);  // after 1940
    EXPECT_LT(born, 39448.0);  // before 2008
    EXPECT_GT(joined, born);
    // The e-mail address starts with the person's first name.
    std::string first(rec + 9, static_cast<unsigned char>(rec[8]));
    std::string mail(rec + 393, static_cast<unsigned char>(rec[392]));
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // rfind at position 0 tests that the mail starts with the lowercased first name and a dot.
    EXPECT_EQ(mail.rfind(first + ".", 0), 0u) << mail;
    EXPECT_NE(mail.find('@'), std::string::npos);
  }
}

TEST(NameData, FieldWidthsFollowTheTable) {
  struct Case {
    int field;
    char kind;
    int width;
  } cases[] = {{1, 'B', 4},   {2, 'B', 30},   {13, 'B', 30}, {14, 'B', 254}, {0, 'B', 254},
               {1, 'P', 4},   {8, 'P', 10},   {9, 'P', 8},   {10, 'P', 22},  {13, 'P', 16},
               {14, 'P', 3},  {32, 'P', 5},   {34, 'P', 6},  {35, 'P', 32},  {36, 'P', 254},
               {0, 'P', 254}, {-1, 'P', 254}, {3, 'X', 254}};
  // A field number outside a kind's table, such as 0 or a negative number, gives 254, and so does
  // an unknown kind.
  for (const Case& c : cases)
    EXPECT_EQ(DataFieldWidth(c.field, c.kind), c.width) << c.kind << c.field;
}

TEST(NameData, FieldsRenderByTheirClass) {
  // A zeroed buffer of 1000 People records. Records are numbered from 1, so record 2 starts at
  // byte 432.
  std::string bytes(1000 * 432, '\0');
  char* rec = bytes.data() + 432;  // record 2
  const std::int32_t number = -42;
  // Field 1 is the 4-byte integer at offset 0, and field 3 is the text at 8.
  std::memcpy(rec, &number, 4);
  rec[8] = 3;
  std::memcpy(rec + 9, "Ann", 3);
  rec[45] = 9;  // a length byte past its capacity of 1
  // Field 5's text is clipped to its capacity, so it renders as "Q".
  std::memcpy(rec + 46, "QR", 2);
  // 0.5 is half a day, which is noon, and the extra .75 is three quarters of a day, which is 6 PM.
  const double day = 36526.0, half = 0.5, evening = 36526.75;  // 1 January 2000
  std::memcpy(rec + 88, &day, 8);
  std::memcpy(rec + 96, &half, 8);
  std::memcpy(rec + 104, &evening, 8);
  const float weight = 72.5f;
  std::memcpy(rec + 388, &weight, 4);
  rec[381] = 1;
  NameData people(NameKind::People);
  ASSERT_TRUE(people.Assign(bytes));
  FormatSet formats;
  formats.decimal = ',';
  formats.date_separator = '.';
  // Day-month-year order with a '.' separator and a ',' decimal shape the date and weight texts.
  const DateOrder order = DateOrder::DayMonthYear;
  struct Case {
    int field;
    const char* text;
  } cases[] = {{1, "-42"},        {3, "Ann"},         {5, "Q"},
               {8, "01.01.2000"}, {9, "12:00:00 PM"}, {10, "01.01.2000 6:00:00 PM"},
               {32, "True"},      {34, "72,5"},       {36, ""}};
  std::string out;
  for (const Case& c : cases) {
    people.FieldText(2, c.field, out, formats, order);
    EXPECT_EQ(out, c.text) << c.field;
  }
  // Record 1 is all zeros, so its logical byte reads False. Record 1001 lies past the end and
  // gives empty text.
  people.FieldText(1, 32, out, formats, order);
  EXPECT_EQ(out, "False");
  people.FieldText(1001, 3, out, formats, order);
  EXPECT_EQ(out, "");
}

TEST(NameData, LoadingNamesWhatIsMissingOrShort) {
  const std::string dir = ::testing::TempDir() + "/name_data_load";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  NameData business(NameKind::Business);
  std::string error;
  // Load names the missing file in its error. A file of ten 'x' records also fails and leaves
  // nothing loaded, and the shipped folder then loads all 3644 records.
  EXPECT_FALSE(business.Load(dir, error));
  EXPECT_EQ(error, "File access error loading " + dir + "/Business.dat");
  std::ofstream(dir + "/Business.dat", std::ios::binary) << std::string(296 * 10, 'x');
  EXPECT_FALSE(business.Load(dir, error));
  EXPECT_FALSE(business.Loaded());
  EXPECT_TRUE(business.Load(ShippedData(), error)) << error;
  EXPECT_EQ(business.Records(), 3644);
}

TEST(GeneralTree, DefaultTypesByIndex) {
  using T = TSelectTypez;
  struct Case {
    int index;
    std::optional<T> type;
  } cases[] = {{0, std::nullopt},     {16, std::nullopt},   {433, std::nullopt}, {1, T::Mixed},
               {2, T::TextObject},    {3, T::Integers},     {5, T::Number},      {8, T::Dates},
               {14, T::Logical},      {17, T::Characters},  {60, T::DateTimes},  {73, T::Times},
               {418, T::Times},       {422, T::Times},      {302, T::Binary},    {303, T::Bits},
               {309, T::Hexdecimals}, {312, T::Scientific}, {442, T::Integers},  {445, T::Mixed},
               {446, T::TextObject},  {447, std::nullopt},  {-1, std::nullopt}};
  // Category indices and indices outside 0..446 have no default type.
  for (const Case& c : cases) EXPECT_EQ(GeneralDefaultType(c.index), c.type) << c.index;
}

TEST(GeneralTree, ShippedTreeHasACategoryAtEveryCategoryIndex) {
  std::string error;
  const auto nodes = ReadTreeFile(ShippedData() + "/t52.dst", error);
  ASSERT_TRUE(nodes) << error;
  ASSERT_EQ(nodes->size(), 447u);
  int categories = 0;
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    // A node is a category exactly when the next node is deeper.
    const bool has_children = i + 1 < nodes->size() && (*nodes)[i + 1].depth > (*nodes)[i].depth;
    EXPECT_EQ(IsGeneralCategory(static_cast<int>(i)), has_children)
        << i << " " << (*nodes)[i].caption;
    categories += has_children;
  }
  EXPECT_EQ(categories, 47);
  EXPECT_NE((*nodes)[418].caption.find("Time"), std::string::npos);
}

TEST(TreeFile, ReadsDepthsAndWritesThemBack) {
  // Leading tabs give the depth, but a jump of several levels is held to one below the previous
  // node. Blank lines are dropped, and both "\r\n" and "\n" end lines.
  const TreeNodes nodes = ParseTree("Root\r\n\tA\r\n\t\t\t\tdeep\r\n\r\n\tB\n\t\tb1\n");
  const TreeNodes expected = {{0, "Root"}, {1, "A"}, {2, "deep"}, {1, "B"}, {2, "b1"}};
  EXPECT_EQ(nodes, expected);
  // TreeText writes every line with tab indents and "\r\n".
  EXPECT_EQ(TreeText(expected), "Root\r\n\tA\r\n\t\tdeep\r\n\tB\r\n\t\tb1\r\n");
  // SubtreeEnd gives the index after a node's last descendant. "A" at 1 owns only "deep", so 3,
  // and the root owns everything, so 5.
  EXPECT_EQ(SubtreeEnd(expected, 1), 3u);
  EXPECT_EQ(SubtreeEnd(expected, 0), 5u);

  const std::string path = ::testing::TempDir() + "/tree_round_trip.dst";
  std::string error;
  ASSERT_TRUE(WriteTreeFile(path, expected, error)) << error;
  EXPECT_EQ(ReadTreeFile(path, error), expected);
  // Reading a folder or a missing path fails.
  EXPECT_FALSE(ReadTreeFile(::testing::TempDir(), error));  // a folder
  EXPECT_FALSE(ReadTreeFile(path + ".missing", error));
}

TEST(TreeFile, ShippedTreesHoldTheirFieldsAndMasks) {
  std::string error;
  EXPECT_EQ(ReadTreeFile(ShippedData() + "/t51.dst", error)->size(), 14u);
  EXPECT_EQ(ReadTreeFile(ShippedData() + "/t53.dst", error)->size(), 36u);
  const auto country = ReadTreeFile(ShippedData() + "/t54.dst", error);
  ASSERT_TRUE(country) << error;
  std::string previous;
  bool escaped_telephone = false;
  // Countries at depth 1 must rise strictly by caption. Some mask must be a telephone mask that
  // starts with an escaped '(' and has 14 data positions.
  for (const TreeNode& n : *country) {
    EXPECT_LE(n.depth, 4);
    if (n.depth == 1) {
      EXPECT_LT(previous, n.caption);  // countries sorted by caption
      previous = n.caption;
    }
    if (n.depth == 3 && n.caption.rfind("\\(", 0) == 0 && MaskDataSize(n.caption) == 14)
      escaped_telephone = true;
  }
  EXPECT_TRUE(escaped_telephone);
}

}  // namespace
}  // namespace qz
