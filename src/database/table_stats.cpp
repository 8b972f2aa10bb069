/*
 * Gathers per-column statistics for one table, either by streaming every row through a row cursor
 * or by asking the server for a sample, then pairs two such results by column name and renders the
 * pairing as aligned text. ReadTableStats first builds one StatsColumn per result column, then
 * feeds each row to AddRow, which counts it and adds each value to its column's ColumnStats in
 * column order. CompareTables keeps pointers into both TableStats, so those must outlive the
 * comparisons and any ComparisonTable built from them.
 */
#include "database/table_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "database/data_object_tree.h"
#include "database/odbc_type_map.h"
#include "database/streaming_connection.h"
#include "database/table_cursor.h"
#include "platform/ascii_case.h"

namespace qz {

SampleDialect SampleDialectOf(const std::string& dbms_name) {
  const std::string name = AsciiLower(dbms_name);
  // Matching is by substring of the lowercased name, so any name containing "postgres" maps here
  // before the other checks run.
  if (name.find("postgres") != std::string::npos) return SampleDialect::PostgreSql;
  if (name.find("mariadb") != std::string::npos || name.find("mysql") != std::string::npos)
    return SampleDialect::MariaDb;
  if (name.find("sqlite") != std::string::npos) return SampleDialect::Sqlite;
  return SampleDialect::Other;
}

std::string SampleQuery(SampleDialect dialect, const std::string& quoted_table, std::int64_t rows,
                        std::int64_t table_rows) {
  const std::string limit = " LIMIT " + std::to_string(rows);
  switch (dialect) {
    // Example: 1000 rows asked of a 100000-row table gives 100 * (1200 + 100) / 100000 = 1.3
    // percent. A count of zero or less samples everything at 100.
    case SampleDialect::PostgreSql: {
      // Bernoulli keeps each row with the same chance; a fifth more than asked (and at least
      // a few rows' worth) leaves LIMIT enough to take, whatever the draw.
      double percent = table_rows <= 0 ? 100.0
                                       : 100.0 * (static_cast<double>(rows) * 1.2 + 100.0) /
                                             static_cast<double>(table_rows);
      // Small tables push the share past 100: 1000 rows asked of 500 gives 280, cut to 100.
      percent = std::min(100.0, percent);
      char text[32];
      // Fixed notation with six decimals keeps tiny shares out of exponent form, and any value up
      // to 100 fits the buffer.
      std::snprintf(text, sizeof text, "%.6f", percent);
      return "SELECT * FROM " + quoted_table + " TABLESAMPLE BERNOULLI (" + text + ")" + limit;
    }
    case SampleDialect::MariaDb:
      return "SELECT * FROM " + quoted_table + " ORDER BY RAND()" + limit;
    case SampleDialect::Sqlite:
      return "SELECT * FROM " + quoted_table + " ORDER BY random()" + limit;
    case SampleDialect::Other:
      break;
  }
  // The Other case has no LIMIT, so the cut to sample_rows happens in ReadTableStats' row loop.
  return "SELECT * FROM " + quoted_table;
}

namespace {

StatsColumn ColumnOf(const std::string& name, FieldClass cls, int scale) {
  StatsColumn c;
  c.name = name;
  c.cls = cls;
  c.scale = scale;
  // The order comes from the field class, so the min and max compare values by the column's kind
  // rather than as plain text.
  c.stats = ColumnStats(ValueOrderOf(cls));
  return c;
}

void AddRow(TableStats& t, const DbRow& row) {
  ++t.rows;
  // Only the shorter of the column list and the row is walked: extra row values are ignored, and
  // trailing columns of a short row get nothing added.
  for (std::size_t i = 0; i < t.columns.size() && i < row.size(); ++i)
    t.columns[i].stats.Add(row[i]);
}

// Pump runs before the run flag is read, so a stop asked meanwhile is seen; without a Progress
// nothing ever stops.
bool StopAsked(Progress* progress) {
  if (!progress) return false;
  progress->Pump();
  return !progress->Running();
}

}  // namespace

TableStats ReadTableStats(DbConnection& main, const std::string& table, std::int64_t sample_rows,
                          Progress* progress) {
  TableStats t;
  t.table = table;
  // A zero or negative sample_rows reads the whole table.
  if (sample_rows <= 0) {
    RowConnection rows(main);
    TableCursor cursor(rows.Get(), table, &main, rows.PlanFor(table));
    for (const TableField& f : cursor.Fields())
      t.columns.push_back(ColumnOf(f.ado.name, f.cls, f.scale));
    while (cursor.Next()) {
      AddRow(t, cursor.Row());
      // The flag is checked once every 1024 rows to keep Pump calls rare; rows already added stay
      // in the result returned.
      if ((t.rows & 1023) == 0 && StopAsked(progress)) break;
    }
    return t;
  }
  // A sample is at most sample_rows rows: the driver may hold it whole.
  std::vector<AdoField> catalog = ReadAdoFields(main, table);
  const SampleDialect dialect = SampleDialectOf(main.DbmsName());
  // Only the PostgreSQL statement uses the row count, so no count query is sent to other servers.
  const std::int64_t table_rows =
      dialect == SampleDialect::PostgreSql ? TableRowCount(main, table) : 0;
  QueryResult r = main.Query(SampleQuery(dialect, main.Quote(table), sample_rows, table_rows));
  for (const std::string& name : r.columns) {
    FieldClass cls = FieldClass::Unknown;
    // Names match regardless of letter case; the last matching catalog entry wins, and an
    // unmatched column stays Unknown.
    for (const AdoField& f : catalog)
      if (AsciiLower(f.name) == AsciiLower(name)) cls = FieldClassOf(f.type);
    // The catalog gives no scale: a learner reads it from the values.
    t.columns.push_back(ColumnOf(name, cls, 0));
  }
  for (const DbRow& row : r.rows) {
    if (t.rows >= sample_rows) break;
    AddRow(t, row);
  }
  return t;
}

std::vector<ColumnComparison> CompareTables(const TableStats& a, const TableStats& b,
                                            double tolerance) {
  std::vector<ColumnComparison> out;
  // The output follows a's column order; a column only b has is not reported.
  for (const StatsColumn& ca : a.columns) {
    ColumnComparison c;
    c.name = ca.name;
    c.a = &ca;
    for (const StatsColumn& cb : b.columns)
      if (AsciiLower(cb.name) == AsciiLower(ca.name)) c.b = &cb;
    if (c.b) {
      c.distance = ColumnDistance(ca.stats, c.b->stats);
      c.null_difference = std::fabs(ca.stats.NullShare() - c.b->stats.NullShare());
      // Both measures must be at or under the tolerance for "ok".
      c.within = c.distance.value <= tolerance && c.null_difference <= tolerance;
    } else {
      // A column b lacks gets the largest distance and keeps within false, so it always shows as
      // "DIFF".
      c.distance = {"missing", 1.0};
    }
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

std::string Fixed(double v, int digits) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(digits) << v;
  return s.str();
}

std::string Cut(std::string text, std::size_t width) {
  // Text over width keeps width - 1 characters plus "~": a 30-character name cut at 24 becomes 23
  // characters and "~".
  if (text.size() > width) text = text.substr(0, width - 1) + "~";
  return text;
}

}  // namespace

std::string ComparisonTable(const std::vector<ColumnComparison>& rows) {
  const std::vector<std::string> head = {"column",  "measure", "distance", "null% A",
                                         "null% B", "min A",   "max A",    "min B",
                                         "max B",   "dist A",  "dist B",   "result"};
  std::vector<std::vector<std::string>> cells = {head};
  for (const ColumnComparison& c : rows) {
    // c.a is dereferenced without a check; CompareTables sets it on every entry.
    const ColumnStats& a = c.a->stats;
    std::vector<std::string> line = {Cut(c.name, 24),
                                     c.distance.measure,
                                     Fixed(c.distance.value, 4),
                                     Fixed(100 * a.NullShare(), 2),
                                     c.b ? Fixed(100 * c.b->stats.NullShare(), 2) : "-",
                                     Cut(a.Min().value_or(""), 19),
                                     Cut(a.Max().value_or(""), 19),
                                     c.b ? Cut(c.b->stats.Min().value_or(""), 19) : "-",
                                     c.b ? Cut(c.b->stats.Max().value_or(""), 19) : "-",
                                     std::to_string(a.Distinct()),
                                     c.b ? std::to_string(c.b->stats.Distinct()) : "-",
                                     c.within ? "ok" : "DIFF"};
    cells.push_back(std::move(line));
  }
  // Widths cover the header and every line, so each column is as wide as its widest cell.
  std::vector<std::size_t> width(head.size(), 0);
  for (const auto& line : cells)
    for (std::size_t i = 0; i < line.size(); ++i) width[i] = std::max(width[i], line[i].size());
  std::string out;
  for (const auto& line : cells) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      out += line[i];
      // Two spaces follow the widest cell of each column; the last column is not padded.
      if (i + 1 < line.size()) out += std::string(width[i] - line[i].size() + 2, ' ');
    }
    out += '\n';
  }
  return out;
}

}  // namespace qz
