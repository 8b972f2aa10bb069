// A ten-column profile exported with the real generators and a fixed seed: every row of the
// delimited, CSV, fixed-width and SQL layouts must be what the rules make of the values the
// rules draw (both written out again in the tests' support), and a hash of each layout's
// bytes guards work on the export's speed; its failure names the first row that differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "export_test_support.h"
#include "support/reference_reduce.h"
#include "support/rule_values.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;

// Hashes the whole export with 64-bit FNV-1a. It starts from the offset basis, then for each byte
// xors it in and multiplies by the FNV prime, wrapping modulo 2^64. A byte that changes, is added
// or is dropped anywhere in the output almost surely changes the pinned hash.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Returns line n, counting from 0, by stepping past n newlines, and drops a trailing carriage
// return. Line(bytes, 1) is therefore the second line: the first data row after a header or an
// "INSERT INTO" line.
std::string Line(const std::string& bytes, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n && at != std::string::npos; ++i) at = bytes.find('\n', at) + 1;
  std::string line = bytes.substr(at, bytes.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Splits on CRLF only and keeps lines without their terminator. A last piece with no CRLF after it
// is not kept, so "a\r\nb\r\nc" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  return lines;
}

// Wraps v in the quote and doubles each quote inside it. With '"', the Company value AB"C becomes
// "AB""C".
std::string Quoted(const std::string& v, char quote) {
  std::string out(1, quote);
  for (char c : v) {
    out += c;
    if (c == quote) out += quote;
  }
  return out + quote;
}

// A plain SQL numeric literal: -digits[.digits][e[+-]digits].
bool SqlNumber(const std::string& v) {
  // Shared cursor: the optional minus, the digits, the fraction and the exponent each advance i in
  // turn, and the final check needs i to reach the end. So "-1.5e+03" passes, while "+7", "1.",
  // "1e" and "" fail.
  std::size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
  // Consumes a run of digits at i and reports whether it moved, so one call both checks and
  // advances.
  auto digits = [&] {
    const std::size_t from = i;
    while (i < v.size() && test::IsDigit(v[i])) ++i;
    return i > from;
  };
  if (!digits()) return false;
  // The comma expression steps over the dot before requiring digits, so a dot with nothing after
  // it fails.
  if (i < v.size() && v[i] == '.' && (++i, !digits())) return false;
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == v.size();
}

// One row of a layout made from the row's values by the layouts' rules.
struct Layout {
  ExportLayout layout;
  // Builds the exact text a data row must have, from the values the reference rules drew for that
  // row.
  std::function<std::string(const std::vector<std::string>&)> row;
  int first_row_line;  // the line of the first row (after a header line or "INSERT INTO")
  // Data row r sits at line first_row_line + r * lines_per_row. SQL uses 2 because each VALUES
  // line follows its own INSERT line.
  int lines_per_row;
};

// Exports 20000 rows with seed 4711, then rebuilds every row independently from reference draws
// with the same seed. The test checks each row, the literal first data line and the hash of all
// bytes.
TEST(PinnedOutput, EveryLayoutFollowsTheRulesForASeed) {
  DataProfile profile;
  // clang-format off
  Fill(profile, {
      {"Id", "LongInteger", "Long Integer", "11", "G", "Sequ0", "1", "2147483646", "LH"},
      {"Quantity", "Integers", "Integer", "6", "G", "Rand2", "0", "32767"},
      {"Ratio", "Number", "0.00", "8", "G", "Rand", "-50.5", "99999.99"},
      {"Born", "Dates", "dd/mm/yyyy", "10", "G", "Rand", "01/01/1950", "31/12/2025"},
      {"First Name", "Mixed", "Multi", "10", "G", "0", "aeilnorst", "1|9"},
      {"Company", "Mixed", "Multi", "20", "G", "0", "AB\"CDEFGHIJKLMNOPQR", "10|99"},
      {"Active", "Logical", "True,False", "5", "G", "Rand"},
      {"Balance", "Currencies", "$#,##0.00;($#,##0.00)", "12", "G", "Rand", "-2000", "100000"},
      {"Code", "Mixed", "Multi", "7", "G", "1", "XQ", "1000|9999"},
      {"Seen", "DateTimes", "yyyy-mm-dd hh:nn:ss", "19", "G", "Rand", "2000-01-01 00:00:00",
       "2030-12-31 23:59:59"},
  });
  // clang-format on
  constexpr std::int64_t kRows = 20000;
  // Shared by the reference rules and the export's generation context, so both sides format values
  // the same way.
  const FormatSet formats;
  const ReduceChars chars;  // the reductions' characters of the default set
  // The values of every row, drawn by the rules from one random sequence, column by column.
  const std::vector<ExportColumn> columns = ExportColumns(profile);
  // Rows are filled one at a time, one value per column in column order. For the rows to agree,
  // this order of draws must match the order in which the export consumes its seeded source.
  std::vector<std::vector<std::string>> rows(kRows);
  {
    std::vector<test::RuleValues> rules;
    for (const auto& col : columns)
      rules.push_back(test::RuleValuesOf(*col.type, col.rule, formats));
    // Must equal the seed given to RandomSource below, or every row differs.
    test::ReferenceRandom reference{4711};
    for (auto& row : rows)
      for (auto& rule : rules) row.push_back(rule(reference));
  }
  // Only Number-class columns are tried for reduction; every other column goes out as text.
  auto is_number = [&](std::size_t i) { return columns[i].value_class == ValueClass::Number; };
  // Returns a row builder for one separator and quote. A number that reduces is written bare;
  // everything else, including a number the rule cannot reduce (nullopt), is quoted with its inner
  // quotes doubled.
  auto delimited = [&](char sep, char quote) {
    return [&, sep, quote](const std::vector<std::string>& values) {
      std::string line;
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line += sep;
        const auto reduced =
            is_number(i) ? test::ReduceByTheRule(values[i], chars, false) : std::nullopt;
        line += reduced ? *reduced : Quoted(values[i], quote);
      }
      return line;
    };
  };
  // Xml has no entry, so its rows are guarded only by its first line and its hash.
  const Layout layouts[] = {
      {ExportLayout::Csv, delimited(',', '"'), 1, 1},
      {ExportLayout::Delimited, delimited('\t', '\''), 1, 1},
      {ExportLayout::FixedWidth,
       [&](const std::vector<std::string>& values) {
         std::string line;
         for (std::size_t i = 0; i < values.size(); ++i) {
           const auto reduced =
               is_number(i) ? test::ReduceByTheRule(values[i], chars, true) : std::nullopt;
           // Cuts each value to its column width, then pads it with spaces. Company (width 20)
           // turns GQOKCDOGPPEIAAJGMFF38 into GQOKCDOGPPEIAAJGMFF3. With true, Born 04/10/1993
           // becomes 04101993 and is padded to 10, as the pinned fixed line shows.
           std::string v = (reduced ? *reduced : values[i]).substr(0, columns[i].width);
           // v is never longer than the width after the cut, so the padding count cannot wrap.
           line += v + std::string(columns[i].width - v.size(), ' ');
         }
         return line;
       },
       1, 1},
      {ExportLayout::Sql,
       [&](const std::vector<std::string>& values) {
         std::string line = "VALUES(";
         for (std::size_t i = 0; i < values.size(); ++i) {
           if (i) line += ',';
           std::string v = values[i];
           // A number the rule cannot reduce keeps its original text here instead of failing.
           if (is_number(i)) v = test::ReduceByTheRule(values[i], chars, false).value_or(values[i]);
           // A logical column goes bare when it is True, False or a plain number. A number column
           // goes bare only when its reduced text is a plain SQL number. So Active's True is bare,
           // while Born's date is quoted.
           const bool bare = columns[i].logical ? v == "True" || v == "False" || SqlNumber(v)
                                                : is_number(i) && SqlNumber(v);
           line += bare ? v : Quoted(v, '\'');
         }
         return line + ")";
       },
       1, 2},
  };
  // Pins the first data line and the hash of every layout, including Xml, whose second line only
  // has to start a comment.
  struct Case {
    ExportLayout layout;
    const char* line;  // the second line: the first data row (a comment in XML)
    std::uint64_t hash;
  } cases[] = {
      {ExportLayout::Csv,
       "1,27225,59960.82,04/10/"
       "1993,\"rseoalnes9\",\"GQOKCDOGPPEIAAJGMFF38\",\"True\",15673.00,\"9999XX\",\"2020-11-18 "
       "09:36:36\"",
       0x2c7ef16bfa1fc61aull},
      {ExportLayout::Delimited,
       "1\t27225\t59960.82\t04/10/"
       "1993\t\'rseoalnes9\'\t\'GQOKCDOGPPEIAAJGMFF38\'\t\'True\'\t15673.00\t\'9999XX\'\t\'2020-11-"
       "18 "
       "09:36:36\'",
       0x7626efbea26fa21full},
      {ExportLayout::FixedWidth,
       "1          27225 59960.8204101993  rseoalnes9GQOKCDOGPPEIAAJGMFF3True 15673.00    9999XX "
       "2020-11-18 09:36:36",
       0xe50ad4309bbcf9b2ull},
      {ExportLayout::Sql,
       "VALUES(1,27225,59960.82,\'04/10/"
       "1993\',\'rseoalnes9\',\'GQOKCDOGPPEIAAJGMFF38\',True,15673.00,\'9999XX\',\'2020-11-18 "
       "09:36:36\')",
       0xa4584d01b09a7d2bull},
      {ExportLayout::Xml, "<!--", 0x46ed726bde229ebeull},
  };
  // Each layout gets a fresh export seeded with 4711, so all layouts are checked against the same
  // drawn rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(LayoutOf(c.layout).key);
    ExportSettings s;
    s.layout = c.layout;
    s.rows = kRows;
    // Matches the tab and single quote of the Delimited builder above. CSV keeps the default
    // settings, and its builder expects a comma and a double quote.
    if (c.layout == ExportLayout::Delimited) {
      s.separator = "\t";
      s.text_delimiter = "'";
    }
    s.table = "People";
    RandomSource random;
    random.SetSeed(4711);
    ErrorLog log;
    MemorySink sink;
    SilentProgress progress;
    ExportEnvironment env;
    DateOrder date_order = DateOrder::MonthDayYear;
    env.context.emplace(GenerationContext{random, formats, date_order});
    env.log = &log;
    ExportResult result = RunExport(profile, s, sink, progress, env);
    ASSERT_TRUE(result.written);
    // Fixed width may cut the longer names, and says so; nothing else goes to the log.
    for (const auto& line : log.Lines())
      EXPECT_EQ(
          line.rfind("Error in Setting fixed display text export conversion Values longer", 0), 0u)
          << line;
    const std::string& bytes = sink.Bytes();
    std::string differs;
    for (const Layout& l : layouts) {
      if (l.layout != c.layout) continue;
      const std::vector<std::string> lines = Lines(bytes);
      // Ensures the last row's line exists. For SQL this is 1 + 19999 * 2 = 39999, so more than
      // 39999 lines are needed.
      ASSERT_GT(lines.size(),
                static_cast<std::size_t>(l.first_row_line + (kRows - 1) * l.lines_per_row));
      // Stops at the first mismatch, so the message names a single 1-based row.
      for (std::int64_t r = 0; r < kRows && differs.empty(); ++r) {
        const std::string expected = l.row(rows[static_cast<std::size_t>(r)]);
        const std::string& got =
            lines[static_cast<std::size_t>(l.first_row_line + r * l.lines_per_row)];
        if (got != expected)
          differs = "row " + std::to_string(r + 1) + " is \"" + got + "\", the rules give \"" +
                    expected + "\"";
      }
    }
    EXPECT_EQ(differs, "");
    EXPECT_EQ(Line(bytes, 1), c.line);
    // On a mismatch, prints the actual hash as a ready-to-paste literal, plus the first row that
    // differs if there is one.
    EXPECT_EQ(Fnv1a(bytes), c.hash)
        << std::hex << "0x" << Fnv1a(bytes) << "ull" << (differs.empty() ? "" : "; " + differs);
  }
}

}  // namespace
}  // namespace qz
