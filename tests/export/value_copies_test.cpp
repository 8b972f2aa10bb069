// The writers copy values several bytes at a time; every text, whatever its length and
// wherever its quotes, separators and dropped characters fall, must come out as the plain
// one-character-at-a-time rules make it.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "export/reduce_number.h"
#include "export_test_support.h"
#include "support/reference_reduce.h"

namespace qz {
namespace {

// Texts of every length up to 20 from an alphabet that mixes what is kept, what is dropped,
// what cannot be reduced, quotes, signs, exponent letters and a high byte.
std::vector<std::string> MixedTexts() {
  const std::string alphabet = "0123456789././:,$ -+()\"'AMPxEeD\xE9";
  std::mt19937 rng(7);
  std::vector<std::string> texts = {"",
                                    "-",
                                    "()",
                                    "(1)",
                                    "-12345678",
                                    "12/12/2000",
                                    "10:30:15 PM",
                                    "95544.63",
                                    "$77,048.00",
                                    "1.2345678e+04",
                                    "123456789E-05"};
  for (int i = 0; i < 20000; ++i) {
    std::string t(rng() % 21, ' ');
    // Mostly digits, so the quick paths are taken as often as the slow ones.
    for (char& c : t)
      c = rng() % 3 ? static_cast<char>('0' + rng() % 10) : alphabet[rng() % alphabet.size()];
    texts.push_back(std::move(t));
  }
  return texts;
}

TEST(ValueCopies, NumberReductionMatchesTheCharacterRule) {
  for (ReduceChars chars : {ReduceChars{'.', '/', ':'}, ReduceChars{',', '.', ':', '.'},
                            ReduceChars{'.', '-', ':'}, ReduceChars{'\0', '/', '\xE9'}}) {
    chars.am = chars.pm = "";  // the single letters A M P a m p stand for them here
    for (bool digits_only : {false, true}) {
      NumberReducer reducer(chars, digits_only);
      for (const std::string& t : MixedTexts()) {
        std::string got(t.size() + 1, '\0');
        const std::size_t n = reducer.Reduce(t, got.data());
        const auto expected = test::ReduceByTheRule(t, chars, digits_only);
        ASSERT_EQ(n == NumberReducer::kNotReducible, !expected.has_value())
            << "text \"" << t << "\" decimal " << chars.decimal << " digits " << digits_only;
        if (expected) {
          got.resize(n);
          ASSERT_EQ(got, *expected) << "text \"" << t << "\" decimal " << chars.decimal;
        }
      }
    }
  }
}

TEST(ValueCopies, CsvTextDoublesEveryQuote) {
  DataProfile p;
  test::Fill(p, {{"A", "Characters", "x"}});
  for (const char* quote : {"\"", "'"}) {
    ExportSettings s;
    s.header = false;
    s.text_delimiter = quote;
    MemorySink sink;
    std::vector<ExportColumn> columns = ExportColumns(p);
    auto writer = MakeDelimWriter({p, columns, s, {}}, true);
    std::string expected;
    std::vector<std::string> row(1);
    for (const std::string& t : MixedTexts()) {
      row[0] = t;
      writer->WriteRow(sink, 1, row);
      expected += quote;
      for (char c : t) {
        expected += c;
        if (c == *quote) expected += c;
      }
      expected += quote;
      expected += "\r\n";
    }
    ASSERT_EQ(sink.Bytes(), expected) << quote;
  }
}

}  // namespace
}  // namespace qz
