#pragma once
// One streamed pass over a table (or a sample the server draws) gathering every column's
// statistics, and the column-by-column comparison of two tables built on them.
#include <cstdint>
#include <string>
#include <vector>

#include "database/column_stats.h"
#include "database/db_connection.h"
#include "platform/progress.h"

namespace qz {

// A column as the statistics see it.
struct StatsColumn {
  std::string name;
  FieldClass cls = FieldClass::Unknown;
  int scale = 0;  // digits after the point of a numeric column
  ColumnStats stats;
};

struct TableStats {
  std::string table;
  std::int64_t rows = 0;
  std::vector<StatsColumn> columns;
};

// The server a sample is asked of, by its DBMS name.
enum class SampleDialect { PostgreSql, MariaDb, Sqlite, Other };
SampleDialect SampleDialectOf(const std::string& dbms_name);

// The statement that draws about rows of a table of table_rows rows through the server's own
// sampling (quoted_table already quoted): TABLESAMPLE BERNOULLI on PostgreSQL (its percentage
// from the row count, a little over, then LIMIT), ORDER BY RAND() / random() LIMIT on
// MariaDB and SQLite; a plain SELECT * elsewhere (the reader then stops after rows).
std::string SampleQuery(SampleDialect dialect, const std::string& quoted_table, std::int64_t rows,
                        std::int64_t table_rows);

// Reads table through main: every row through the export's streaming connection when
// sample_rows is 0, else a server-drawn sample of at most sample_rows rows. Checks progress's
// run flag now and then and stops (returning what was read) when it is cleared. Throws
// DbError when the table cannot be read.
TableStats ReadTableStats(DbConnection& main, const std::string& table,
                          std::int64_t sample_rows = 0, Progress* progress = nullptr);

// One column of a comparison of two tables.
struct ColumnComparison {
  std::string name;
  const StatsColumn* a = nullptr;
  const StatsColumn* b = nullptr;  // nullptr when the second table has no such column
  Distance distance;
  double null_difference = 0;  // |null share A - null share B|
  bool within = false;
};

// Pairs the columns of a with b's by name (letter case aside) and measures each pair; a
// column is within tolerance when both its distance and its null-share difference are.
std::vector<ColumnComparison> CompareTables(const TableStats& a, const TableStats& b,
                                            double tolerance);

// The comparison as an aligned text table: column, measure, distance, null % A/B, min and
// max A/B, distinct A/B and "ok" or "DIFF".
std::string ComparisonTable(const std::vector<ColumnComparison>& rows);

}  // namespace qz
