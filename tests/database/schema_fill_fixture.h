#pragma once
// The fill test schemas of data/samples run into a database, filled whole, and checked from
// the database itself: every foreign key finds its parent, no key repeats, every CHECK holds,
// the counts are those asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/schema_fill.h"
#include "database/schema_model.h"
#include "export/name_columns.h"
#include "generation/row_kind_dispatch.h"
#include "generation/value_generator.h"
#include "platform/progress.h"

namespace qz::test {

inline const std::vector<std::string> kFillTables = {"Department", "employee", "Product Item",
                                                     "assignment"};

inline std::string SampleScript(const std::string& name) {
  std::ifstream in(std::string(QUINTARA_TEST_SOURCE_DIR) + "/../data/samples/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a script's statements (each ended by ";" at a line's end; "--" lines skipped).
inline void RunScript(DbConnection& db, const std::string& script) {
  std::string statement, line;
  std::istringstream in(script);
  while (std::getline(in, line)) {
    if (line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    if (!line.empty() && line.back() == ';') {
      statement.pop_back();
      statement.pop_back();
      db.Execute(statement);
      statement.clear();
    }
  }
}

inline std::int64_t Count(DbConnection& db, const std::string& sql) {
  return std::stoll(db.Query(sql).rows.at(0).at(0).value_or("0"));
}

// The sample's CHECKs written out again: rows that break one.
inline std::vector<std::string> SampleCheckViolations(DbConnection& db) {
  auto q = [&](const std::string& n) { return db.Quote(n); };
  return {
      "SELECT COUNT(*) FROM " + q("Department") + " WHERE budget < 1000 OR budget > 500000",
      "SELECT COUNT(*) FROM employee WHERE salary <= 0 OR grade < 1 OR grade > 9 OR status NOT "
      "IN ('active', 'leave', 'gone')",
      "SELECT COUNT(*) FROM " + q("Product Item") + " WHERE price < 0.5",
      "SELECT COUNT(*) FROM assignment WHERE quantity < 1 OR quantity > 50",
  };
}

// Every foreign key's orphans and every key's repeats, from the schema's catalog.
inline void ExpectConstraintsHold(DbConnection& db, const Schema& schema) {
  for (const std::string& name : kFillTables) {
    const SchemaTable* t = schema.Find(name);
    ASSERT_NE(t, nullptr) << name;
    for (const SchemaForeignKey& fk : t->foreign_keys) {
      std::string present, match;
      for (std::size_t i = 0; i < fk.columns.size(); ++i) {
        present +=
            (i ? " AND " : "") + std::string("c.") + db.Quote(fk.columns[i]) + " IS NOT NULL";
        match += (i ? " AND " : "") + std::string("p.") + db.Quote(fk.parent_columns[i]) + " = c." +
                 db.Quote(fk.columns[i]);
      }
      EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM " + db.Quote(name) + " c WHERE " + present +
                              " AND NOT EXISTS (SELECT 1 FROM " + db.Quote(fk.parent) +
                              " p WHERE " + match + ")"),
                0)
          << name << " " << fk.name;
    }
    for (const SchemaKey& k : t->keys) {
      std::string cols;
      for (const std::string& c : k.columns) cols += (cols.empty() ? "" : ", ") + db.Quote(c);
      EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM (SELECT " + cols + " FROM " + db.Quote(name) +
                              " GROUP BY " + cols + " HAVING COUNT(*) > 1) x"),
                0)
          << name << " key " << k.name;
    }
  }
  for (const std::string& sql : SampleCheckViolations(db)) EXPECT_EQ(Count(db, sql), 0) << sql;
}

// Fills the sample's tables with rows each (assignment twice as many) and checks the result;
// before: the rows each table held already (assignment twice as many).
inline void FillAndCheck(DbConnection& db, std::int64_t rows, std::int64_t before = 0) {
  const char* data = std::getenv("QUINTARA_DATA_DIR");
  UseNameData(TheColumnSources(), data ? data : "data");
  const Schema schema = ReadSchema(db, kFillTables);
  const FillPlan plan = PlanFill(schema);
  ASSERT_EQ(plan.error, "");
  SchemaFillOptions options;
  options.rows = rows;
  options.table_rows["assignment"] = rows * 2;
  auto fills = DeriveSchemaFill(db, schema, plan, options);
  for (const auto& f : fills) EXPECT_TRUE(FillProblems(*f, options.RowsOf(f->table->name)).empty());
  SilentProgress progress;
  progress.Start();
  const SchemaFillResult result =
      RunSchemaFill(db, plan, fills, options, DefaultGenerationContext(), progress);
  ASSERT_EQ(result.error, "");
  EXPECT_TRUE(result.complete);
  for (const std::string& t : kFillTables)
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM " + db.Quote(t)),
              options.RowsOf(t) + (t == "assignment" ? 2 * before : before))
        << t;
  // The keys closing the cycles were set in the second pass (about a tenth stay NULL).
  EXPECT_GT(Count(db, "SELECT COUNT(boss_id) FROM employee"), rows / 2);
  EXPECT_GT(Count(db, "SELECT COUNT(manager_id) FROM " + db.Quote("Department")), rows / 2);
  EXPECT_GT(Count(db, "SELECT COUNT(*) FROM employee WHERE boss_id IS NULL"), 0);
  ExpectConstraintsHold(db, schema);
}

}  // namespace qz::test
