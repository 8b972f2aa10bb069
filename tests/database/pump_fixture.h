#pragma once
// Helpers for pumping tests: automation sources written by hand, and the comparison of a
// table's rows with the source values they came from.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "platform/progress.h"
#include "profile/automation_source.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "profile/profile_row.h"

namespace qz::test {

// A source with the warning line, the type line, a kind line and the rows (values joined
// by tabs, lines ended by CR LF).
inline void WriteSource(const std::string& path, const std::vector<std::string>& types,
                        const std::vector<std::vector<std::string>>& rows) {
  std::ofstream out(path, std::ios::binary);
  out << kDataFileWarning << "\r\n" << DataFileTypeLine(types, "\t") << "\r\n" << kKindLineStart;
  for (std::size_t i = 0; i < types.size(); ++i) out << (i ? "\t0" : "0");
  out << "\r\n";
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "\t" : "") << row[i];
    out << "\r\n";
  }
}

// One rule of a profile written by a test.
struct RuleRow {
  std::string name, type, format, range, start, stop, order, width;
};

// Saves a profile of the rules, every row done.
inline void SaveProfile(const std::string& path, const std::vector<RuleRow>& rules) {
  DataProfile p;
  for (const RuleRow& rule : rules) {
    const int r = p.AddRow();
    p.SetCell(Col::Name, r, rule.name);
    p.SetCell(Col::Type, r, rule.type);
    p.SetCell(Col::Format, r, rule.format);
    p.SetCell(Col::Range, r, rule.range);
    p.SetCell(Col::Start, r, rule.start);
    p.SetCell(Col::Stop, r, rule.stop);
    p.SetCell(Col::Order, r, rule.order);
    p.SetCell(Col::Width, r, rule.width);
    p.SetCell(Col::Done, r, kDoneChecked);
  }
  std::string error;
  ASSERT_TRUE(SaveProfileFile(path, p, &error)) << error;
}

// A text written with "mm/dd/yyyy", or "mm/dd/yyyy hh:nn:ss", in the form servers give dates
// back: "yyyy-mm-dd" and the time as it was.
inline std::string IsoOfMonthFirst(const std::string& text) {
  const std::size_t a = text.find('/'), b = text.find('/', a + 1), blank = text.find(' ');
  return text.substr(b + 1, 4) + "-" + text.substr(0, a) + "-" + text.substr(a + 1, b - a - 1) +
         (blank == std::string::npos ? "" : text.substr(blank));
}

// The data rows of a source (header lines skipped), split at tabs.
inline std::vector<std::vector<std::string>> ReadSourceRows(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsDataFileHeaderLine(line)) continue;
    std::vector<std::string> values;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      values.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(values);
  }
  return rows;
}

// How a column's stored text must relate to its source text.
using Expect =
    std::function<void(const std::string& source, const DbValue& stored, const std::string& where)>;

inline Expect SameText() {
  return [](const std::string& s, const DbValue& v, const std::string& where) {
    ASSERT_TRUE(v) << where;
    EXPECT_EQ(*v, s) << where;
  };
}
// Characters fixed-length columns pad with blanks.
inline Expect SameTextPadded() {
  return [](const std::string& s, const DbValue& v, const std::string& where) {
    ASSERT_TRUE(v) << where;
    std::string t = *v;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    EXPECT_EQ(t, s) << where;
  };
}
inline Expect SameNumber() {
  return [](const std::string& s, const DbValue& v, const std::string& where) {
    ASSERT_TRUE(v) << where;
    EXPECT_NEAR(std::stod(*v), std::stod(s), 1e-9 * std::max(1.0, std::fabs(std::stod(s))))
        << where;
  };
}
// True for "1", "t", "y" first characters, NULL for the empty words, false otherwise.
inline Expect SameBoolean() {
  return [](const std::string& s, const DbValue& v, const std::string& where) {
    for (const char* empty : {"-1", "Null", "2", "N/A", "Unknown"})
      if (s == empty) {
        EXPECT_FALSE(v) << where;
        return;
      }
    ASSERT_TRUE(v) << where;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    const bool want = c == '1' || c == 'T' || c == 'Y';
    EXPECT_EQ(*v == "1" || *v == "t" || *v == "true" || *v == std::string(1, '\1'), want)
        << where << " stored " << *v;
  };
}
// stored must begin with the text the source value maps to.
inline Expect Becomes(std::function<std::string(const std::string&)> map) {
  return [map](const std::string& s, const DbValue& v, const std::string& where) {
    ASSERT_TRUE(v) << where;
    const std::string want = map(s);
    EXPECT_EQ(v->substr(0, want.size()), want) << where;
  };
}

// Compares the rows of table (ordered by order_by) with the source rows, column by column.
inline void ExpectTableHolds(DbConnection& db, const std::string& table,
                             const std::vector<std::string>& columns, const std::string& order_by,
                             const std::vector<std::vector<std::string>>& source,
                             const std::vector<Expect>& expect) {
  std::string sql = "SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + db.Quote(columns[i]);
  sql += " FROM " + db.Quote(table) + " ORDER BY " + db.Quote(order_by);
  QueryResult r = db.Query(sql);
  ASSERT_EQ(r.rows.size(), source.size()) << table;
  for (std::size_t row = 0; row < source.size(); ++row)
    for (std::size_t c = 0; c < columns.size(); ++c)
      expect[c](source[row][c], r.rows[row][c],
                table + " row " + std::to_string(row + 1) + " column " + columns[c]);
}

// A progress whose run flag is cleared at its n-th breath.
class StopAtPump : public Progress {
 public:
  explicit StopAtPump(int n) : Progress(std::chrono::milliseconds(0)), n_(n) {}

 protected:
  void DoPump() override {
    if (++count_ == n_) Stop();
  }

 private:
  int n_;
  int count_ = 0;
};

}  // namespace qz::test
