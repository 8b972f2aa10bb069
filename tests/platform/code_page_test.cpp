// Names between the servers' UTF-8 and the program's Windows-1252.
#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(CodePage, NamesThatReadAsUtf8TakeTheirWindows1252Form) {
  struct Case {
    std::string given, want;
  };
  const Case cases[] = {
      {"plain_name", "plain_name"},
      {"\xc3\xb1"
       "ame",
       "\xf1"
       "ame"},  // ñ
      {"gr\xc3\xb6\xc3\x9f"
       "e",
       "gr\xf6\xdf"
       "e"},  // ö ß
      {"\xe2\x82\xac"
       "uro \xe2\x84\xa2",
       "\x80"
       "uro \x99"},  // € ™ from the 0x80..0x9F row
      // Already Windows-1252 (not UTF-8): kept as it is.
      {"\xf1"
       "ame",
       "\xf1"
       "ame"},
      {"caf\xe9", "caf\xe9"},
      // UTF-8 of a character Windows-1252 lacks (Greek alpha): kept as the server gave it.
      {"\xce\xb1lpha", "\xce\xb1lpha"},
      // A cut sequence and an overlong form are not UTF-8.
      {"x\xc3", "x\xc3"},
      {"\xe0\x81\xb1", "\xe0\x81\xb1"}};
  for (const Case& c : cases) EXPECT_EQ(Cp1252Name(c.given), c.want) << c.given;
  // Every Windows-1252 text goes to UTF-8 and back unchanged.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8;
  AppendCp1252AsUtf8(utf8, all);
  EXPECT_EQ(Utf8AsCp1252(utf8), all);
}

}  // namespace
}  // namespace qz
