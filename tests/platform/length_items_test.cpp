// The length-prefixed items of the binary files: the bytes they are written as, and the
// reader's refusal of anything cut short or out of its bounds.
#include "platform/length_items.h"

#include <gtest/gtest.h>

#include <string>

namespace qz::items {
namespace {

using namespace std::string_literals;

// A text, a negative number, a flag and a bare count, in the order the files use them.
std::string Sample() {
  std::string out;
  PutText(out, "abcdef", 4);  // cut to its capacity
  PutNumber(out, -2);
  PutFlag(out, true);
  PutU32(out, 0x01020304);
  return out;
}

bool ReadSample(std::string_view bytes, std::string& text, std::int32_t& number, bool& flag,
                std::uint32_t& count) {
  Reader in(bytes);
  return in.Text(text, 4) && in.Number(number) && in.Flag(flag) && in.U32(count) && in.Left() == 0;
}

TEST(LengthItems, WrittenLowByteFirstAndReadBack) {
  const std::string bytes = Sample();
  EXPECT_EQ(bytes,
            "\x05\0\0\0\x04"s
            "abcd"
            "\x04\0\0\0\xFE\xFF\xFF\xFF"s
            "\x01\0\0\0\x01"s
            "\x04\x03\x02\x01"s);
  std::string text;
  std::int32_t number = 0;
  bool flag = false;
  std::uint32_t count = 0;
  ASSERT_TRUE(ReadSample(bytes, text, number, flag, count));
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(number, -2);
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 0x01020304u);
  EXPECT_EQ(LoadU32("\xFF\x00\x00\x80"), 0x800000FFu);
}

TEST(LengthItems, TruncatedInputIsRefused) {
  const std::string bytes = Sample();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    std::string text;
    std::int32_t number = 0;
    bool flag = false;
    std::uint32_t count = 0;
    EXPECT_FALSE(ReadSample(std::string_view(bytes).substr(0, n), text, number, flag, count));
  }
}

TEST(LengthItems, ItemsOutOfTheirBoundsAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    int kind;  // 0 text of capacity 2, 1 number, 2 flag
  };
  const Case cases[] = {
      {"text over its capacity",
       "\x04\0\0\0\x03"s
       "abc",
       0},
      {"length and length byte disagree",
       "\x03\0\0\0\x01"s
       "ab",
       0},
      {"zero length", "\0\0\0\0"s, 0},
      {"length past the end",
       "\xFF\xFF\xFF\xFF\x01"s
       "a",
       0},
      {"number of length 2", "\x02\0\0\0\x01\0"s, 1},
      {"flag of value 2", "\x01\0\0\0\x02"s, 2},
      {"flag of length 4", "\x04\0\0\0\x01\0\0\0"s, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader in(c.bytes);
    std::string text;
    std::int32_t number = 0;
    bool flag = false;
    const bool ok = c.kind == 0   ? in.Text(text, 2)
                    : c.kind == 1 ? in.Number(number)
                                  : in.Flag(flag);
    EXPECT_FALSE(ok);
  }
}

}  // namespace
}  // namespace qz::items
