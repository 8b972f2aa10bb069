// The writers copy values several bytes at a time; every text, whatever its length and
// wherever its quotes, separators and dropped characters fall, must come out as the plain
// one-character-at-a-time rules make it.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "export/reduce_number.h"
#include "export_test_support.h"

namespace qz {
namespace {

// Texts of every length up to 20 from an alphabet that mixes what is kept, what is dropped,
// what cannot be reduced, quotes, signs, exponent letters and a high byte.
std::vector<std::string> MixedTexts() {
  const std::string alphabet = "0123456789././:,$ -+()\"'AMPxEeD\xE9";
  std::mt19937 rng(7);
  std::vector<std::string> texts = {"",           "-",           "()",       "(1)",
                                    "-12345678",  "12/12/2000",  "10:30:15 PM", "95544.63",
                                    "$77,048.00", "1.2345678e+04", "123456789E-05"};
  for (int i = 0; i < 20000; ++i) {
    std::string t(rng() % 21, ' ');
    // Mostly digits, so the quick paths are taken as often as the slow ones.
    for (char& c : t)
      c = rng() % 3 ? static_cast<char>('0' + rng() % 10) : alphabet[rng() % alphabet.size()];
    texts.push_back(std::move(t));
  }
  return texts;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reduction rule, one character at a time.
std::optional<std::string> ReduceByTheRule(std::string_view t, const ReduceChars& ch,
                                           bool digits_only) {
  auto is = [](char c, char sep) { return sep != '\0' && c == sep; };
  std::string body;
  bool negative = false, plus = false, exponent = false;
  std::size_t i = 0, end = t.size();
  if (!t.empty() && t[0] == '-') {
    negative = true;
    i = 1;
  } else if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    i = 1;
    --end;
  }
  const std::size_t begin = i;
  while (i < end) {
    const std::string_view rest = t.substr(i, end - i);
    if (!ch.currency.empty() && rest.starts_with(ch.currency)) {
      i += ch.currency.size();
      continue;
    }
    const char c = t[i];
    if (IsDigit(c) || is(c, ch.decimal)) {
      body += c;
    } else if (is(c, ch.date_separator) || is(c, ch.time_separator) ||
               (c == ' ' && digits_only)) {
      if (!digits_only) body += c;
    } else if (!digits_only && std::string_view(" AMPamp").find(c) != std::string_view::npos) {
      body += c;
    } else if (is(c, ch.thousands)) {
    } else if (c == '-' || c == '+') {
      if (negative || plus) return std::nullopt;
      (c == '-' ? negative : plus) = true;
    } else if (c == 'E' || c == 'e') {
      std::size_t d = i + 1;
      if (d < end && (t[d] == '+' || t[d] == '-')) ++d;
      if (exponent || i == begin || !IsDigit(t[i - 1]) || d >= end || !IsDigit(t[d]))
        return std::nullopt;
      exponent = true;
      body += t.substr(i, d - i);
      i = d;
      continue;
    } else {
      return std::nullopt;
    }
    ++i;
  }
  return (negative ? "-" : "") + body;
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
        const auto expected = ReduceByTheRule(t, chars, digits_only);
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
