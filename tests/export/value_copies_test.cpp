// The writers copy values several bytes at a time; every text, whatever its length and
// wherever its quotes, separators and dropped characters fall, must come out as the plain
// one-character-at-a-time rules make it.
#include <gtest/gtest.h>

#include <random>

#include "export/reduce_number.h"
#include "export_test_support.h"

namespace qz {
namespace {

// Texts of every length up to 20 from an alphabet that mixes what is kept, what is dropped,
// quotes, signs and a high byte.
std::vector<std::string> MixedTexts() {
  const std::string alphabet = "0123456789././:,$ -()\"'AMPx\xE9";
  std::mt19937 rng(7);
  std::vector<std::string> texts = {
      "", "-", "()", "(1)", "-12345678", "12/12/2000", "10:30:15 PM", "95544.63", "$77,048.00"};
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
  for (ReduceChars chars : {ReduceChars{'.', '/', ':'}, ReduceChars{',', '.', ':'},
                            ReduceChars{'.', '-', ':'}, ReduceChars{'\0', '/', '\xE9'}}) {
    NumberReducer reducer(chars, false);
    for (const std::string& t : MixedTexts()) {
      std::string expected;
      ReduceNumberTo(t, chars, expected);
      std::string got(t.size() + 1, '\0');
      got.resize(reducer.Reduce(t, got.data()));
      ASSERT_EQ(got, expected) << "text \"" << t << "\" decimal " << chars.decimal;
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
