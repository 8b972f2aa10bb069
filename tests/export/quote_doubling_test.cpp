#include "export/quote_doubling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qz {
namespace {

std::string Doubled(const std::string& text, char quote) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out;
}

// Every length around the eight-byte steps, with the quote nowhere, first, last and
// in the middle: the result is the text with each quote written twice and nothing past it.
TEST(CopyDoublingQuotes, DoublesEachQuoteAtEveryLengthAndPlace) {
  for (std::size_t n = 0; n <= 25; ++n) {
    std::string plain;
    for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
    std::vector<std::string> texts = {plain};
    if (n > 0) {
      for (std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
        std::string t = plain;
        t[at] = '"';
        texts.push_back(t);
      }
      texts.push_back(std::string(n, '"'));
    }
    for (const auto& text : texts) {
      SCOPED_TRACE(text);
      std::string buffer(2 * n + 16, '#');
      char* end = CopyDoublingQuotes(buffer.data(), text, '"');
      const std::string expected = Doubled(text, '"');
      EXPECT_EQ(std::string(buffer.data(), end), expected);
      EXPECT_EQ(buffer.substr(expected.size()), std::string(buffer.size() - expected.size(), '#'));
    }
  }
}

}  // namespace
}  // namespace qz
