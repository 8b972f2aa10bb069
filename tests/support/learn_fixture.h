#pragma once
// The table of known distributions that learning and comparing are tested on: an age
// uniform 18..65, a status A/B/C at 70/20/10 %, a score 0..9 with every tenth NULL, and a
// timestamp uniform over 2024 to the second. The same SQL runs on SQLite, PostgreSQL and
// MariaDB.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace qz::test {

inline std::string LearnTableSql(const std::string& table, const std::string& timestamp_type) {
  return "CREATE TABLE " + table + " (age INTEGER NOT NULL, status VARCHAR(1) NOT NULL, " +
         "score INTEGER NULL, created " + timestamp_type + " NOT NULL);\n";
}

// The INSERTs of rows rows into table, in one transaction.
inline std::string LearnRowsSql(const std::string& table, int rows) {
  std::uint32_t seed = 99;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
  };
  std::string sql = "BEGIN;\n";
  const auto first = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
  for (int i = 0; i < rows; ++i) {
    const int age = 18 + static_cast<int>(next(48));
    const std::uint32_t s = next(100);
    const char* status = s < 70 ? "A" : (s < 90 ? "B" : "C");
    const std::string score = i % 10 == 0 ? "NULL" : std::to_string(next(10));
    const std::uint32_t second = next(366u * 86400u);
    const std::chrono::year_month_day day{first + std::chrono::days{second / 86400}};
    char created[32];
    std::snprintf(created, sizeof created, "%04d-%02u-%02u %02u:%02u:%02u",
                  static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), second % 86400 / 3600, second % 3600 / 60,
                  second % 60);
    sql += "INSERT INTO " + table + " VALUES (" + std::to_string(age) + ",'" + status + "'," +
           score + ",'" + created + "');\n";
  }
  return sql + "COMMIT;\n";
}

// A copy of source with a tenth of the rows' status moved from C to A.
inline std::string LearnSkewedSql(const std::string& skewed, const std::string& source) {
  return "INSERT INTO " + skewed + " SELECT age, CASE WHEN status = 'C' THEN 'A' ELSE status " +
         "END, score, created FROM " + source + ";\n";
}

// The columns of a db compare table: name -> (distance, result word).
inline std::map<std::string, std::pair<double, std::string>> CompareRows(const std::string& out) {
  std::map<std::string, std::pair<double, std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, measure, distance, word, last;
    if (!(words >> name >> measure >> distance) || name == "column") continue;
    while (words >> word) last = word;
    try {
      rows[name] = {std::stod(distance), last};
    } catch (const std::exception&) {
    }
  }
  return rows;
}

}  // namespace qz::test
