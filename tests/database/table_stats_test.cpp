/*
 * Checks how table statistics choose a server-side sampling query for each database dialect, and
 * how the columns of two tables are paired by name and compared against a tolerance. The first
 * test maps server product names to dialects and checks the exact sampling SQL each one gets. The
 * second test builds string columns with a local helper and runs CompareTables on them, then
 * renders the result rows with ComparisonTable.
 */
#include "database/table_stats.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(TableStats, SamplesAreDrawnByTheServer) {
  EXPECT_EQ(SampleDialectOf("PostgreSQL"), SampleDialect::PostgreSql);
  EXPECT_EQ(SampleDialectOf("MariaDB"), SampleDialect::MariaDb);
  // MySQL shares the MariaDB dialect, so both sample with ORDER BY RAND().
  EXPECT_EQ(SampleDialectOf("MySQL"), SampleDialect::MariaDb);
  EXPECT_EQ(SampleDialectOf("SQLite"), SampleDialect::Sqlite);
  EXPECT_EQ(SampleDialectOf("Microsoft SQL Server"), SampleDialect::Other);
  // 1000 of 100000 rows: (1000 * 1.2 + 100) / 100000 = 1.3 %.
  EXPECT_EQ(SampleQuery(SampleDialect::PostgreSql, "\"t\"", 1000, 100000),
            "SELECT * FROM \"t\" TABLESAMPLE BERNOULLI (1.300000) LIMIT 1000");
  // When the wanted sample is larger than the table, the percentage is capped at 100: (1000 * 1.2
  // + 100) / 500 would be 260 %.
  EXPECT_EQ(SampleQuery(SampleDialect::PostgreSql, "\"t\"", 1000, 500),
            "SELECT * FROM \"t\" TABLESAMPLE BERNOULLI (100.000000) LIMIT 1000");
  EXPECT_EQ(SampleQuery(SampleDialect::MariaDb, "`t`", 5, 0),
            "SELECT * FROM `t` ORDER BY RAND() LIMIT 5");
  EXPECT_EQ(SampleQuery(SampleDialect::Sqlite, "\"t\"", 5, 0),
            "SELECT * FROM \"t\" ORDER BY random() LIMIT 5");
  // An unrecognised dialect gets no sampling clause and no LIMIT, so the whole table is read.
  EXPECT_EQ(SampleQuery(SampleDialect::Other, "[t]", 5, 0), "SELECT * FROM [t]");
}

TEST(TableStats, ColumnsPairByNameAndFailWhenMissingOrApart) {
  TableStats a, b;
  auto column = [](const std::string& name, const std::vector<std::optional<std::string>>& v) {
    StatsColumn c;
    c.name = name;
    c.cls = FieldClass::String;
    for (const auto& x : v) c.stats.Add(x);
    return c;
  };
  a.columns = {column("Status", {"A", "A", "B", std::nullopt}), column("gone", {"x"})};
  // The names differ only in case, "Status" against "status", yet they still pair; "gone" has no
  // partner in b.
  b.columns = {column("status", {"A", "B", "A", "A"})};
  const auto rows = CompareTables(a, b, 0.3);
  ASSERT_EQ(rows.size(), 2u);
  // Shares 2/3, 1/3 against 3/4, 1/4: TV 1/12; nulls 1/4 against 0.
  EXPECT_NEAR(rows[0].distance.value, 1.0 / 12, 1e-12);
  EXPECT_NEAR(rows[0].null_difference, 0.25, 1e-12);
  EXPECT_TRUE(rows[0].within);
  // The total-variation distance of 1/12 passes 0.2, so this pair fails only because the
  // null-share difference is held to the same tolerance.
  EXPECT_FALSE(CompareTables(a, b, 0.2)[0].within);  // the null shares are 0.25 apart
  // An unmatched column still yields a row, with a null partner, and it never counts as within.
  EXPECT_EQ(rows[1].b, nullptr);
  EXPECT_FALSE(rows[1].within);
  const std::string table = ComparisonTable(rows);
  EXPECT_NE(table.find("Status"), std::string::npos);
  EXPECT_NE(table.find("DIFF"), std::string::npos);
}

}  // namespace
}  // namespace qz
