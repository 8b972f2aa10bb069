// db fill's parts: CHECK texts of the three servers read into column limits, the order of
// tables with their cycles, the combinations of parent keys, and a whole SQLite schema filled
// with every constraint holding.
#include <gtest/gtest.h>

#include <set>

#include "database/fk_source.h"
#include "database/schema_checks.h"
#include "database/schema_fill_fixture.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Tests the parts that fill a database with generated rows. ApplyCheck reads a CHECK text into a
// column's limits, and ChecksOfCreateTable pulls the CHECK clauses out of a CREATE TABLE. PlanFill
// orders tables so parents come first and puts off the nullable keys that close a cycle.
// CombinationAt and ParentKeys choose parent keys. TableOf and SchemaOf build the small schemas
// the unit tests use, and the last test fills a real SQLite file.
SchemaTable TableOf(std::vector<std::string> columns) {
  SchemaTable t;
  t.name = "t";
  for (auto& c : columns) {
    SchemaColumn col;
    col.name = c;
    t.columns.push_back(col);
  }
  return t;
}

// Each case gives one server's spelling of a CHECK, the column it must bound and the limits it
// must leave; spellings that differ only in casts, brackets, quoting or operand order must agree.
TEST(SchemaChecks, EachServersSpellingGivesTheSameLimits) {
  struct Case {
    const char* text;
    const char* column;
    std::optional<double> min, max;
    bool min_exclusive;
    std::vector<std::string> allowed;
    std::optional<std::int64_t> max_length;
  } cases[] = {
      {"(grade >= 1 AND grade <= 9)", "grade", 1, 9, false, {}, {}},
      {"CHECK (((grade >= 1) AND (grade <= 9)))", "grade", 1, 9, false, {}, {}},
      {"`grade` between 1 and 9", "grade", 1, 9, false, {}, {}},
      {"(salary > 0)", "salary", 0, {}, true, {}, {}},
      {"CHECK ((salary > (0)::numeric))", "salary", 0, {}, true, {}, {}},
      {"(0 < salary)", "salary", 0, {}, true, {}, {}},
      {"(budget BETWEEN -5 AND 500000)", "budget", -5, 500000, false, {}, {}},
      {"(status IN ('active', 'leave', 'it''s'))",
       "status",
       {},
       {},
       false,
       {"active", "leave", "it's"},
       {}},
      {"CHECK (((status)::text = ANY ((ARRAY['active'::character varying, 'leave'::character "
       "varying])::text[])))",
       "status",
       {},
       {},
       false,
       {"active", "leave"},
       {}},
      {"`status` in ('active','leave')", "status", {}, {}, false, {"active", "leave"}, {}},
      {"(length(\"Item Code\") <= 10)", "Item Code", {}, {}, false, {}, 10},
      {"CHECK ((length((\"Item Code\")::text) <= 10))", "Item Code", {}, {}, false, {}, 10},
      {"char_length(`Item Code`) <= 10", "Item Code", {}, {}, false, {}, 10},
  };
  for (const Case& c : cases) {
    // A fresh table for each case, so limits from one text cannot carry into the next.
    SchemaTable t = TableOf({"grade", "salary", "budget", "status", "Item Code"});
    ASSERT_TRUE(ApplyCheck(c.text, t)) << c.text;
    const ColumnLimits& l = t.Find(c.column)->limits;
    EXPECT_EQ(l.min, c.min) << c.text;
    EXPECT_EQ(l.max, c.max) << c.text;
    // min_exclusive is compared only when a lower bound is expected.
    if (c.min) {
      EXPECT_EQ(l.min_exclusive, c.min_exclusive) << c.text;
    }
    EXPECT_EQ(l.allowed, c.allowed) << c.text;
    EXPECT_EQ(l.max_length, c.max_length) << c.text;
  }
}

// An OR, a comparison between two columns, a function other than length, arithmetic and an unknown
// column all fall outside the forms read, so ApplyCheck returns false and no column gains a limit.
TEST(SchemaChecks, AnythingBeyondTheSimpleFormsChangesNothing) {
  for (const char* text :
       {"(a > 1 OR a < -1)", "(a > b)", "(lower(s) = 'x')", "(a + 1 > 2)", "(nosuch > 1)"}) {
    SchemaTable t = TableOf({"a", "b", "s"});
    EXPECT_FALSE(ApplyCheck(text, t)) << text;
    for (const SchemaColumn& c : t.columns) EXPECT_FALSE(c.limits.Any()) << text;
  }
}

// The CHECK inside the DEFAULT string and the column named checked must not count; the
// column-level and table-level clauses come back in order, each with its outer brackets.
TEST(SchemaChecks, CreateTableGivesEveryCheckClause) {
  const std::string sql =
      "CREATE TABLE t (a INT CHECK (a > 0), note TEXT DEFAULT 'check (x)', checked INT,\n"
      "  CHECK(length(note) <= 5 AND (a < 9)))";
  EXPECT_EQ(ChecksOfCreateTable(sql),
            (std::vector<std::string>{"(a > 0)", "(length(note) <= 5 AND (a < 9))"}));
}

// A schema of tables whose foreign keys are (child, column, parent, nullable).
Schema SchemaOf(const std::vector<std::tuple<std::string, std::string, std::string, bool>>& keys,
                const std::vector<std::string>& tables) {
  // Every table starts with no columns. Each key then adds its column to the child and names the
  // key child_column, e.g. emp_boss_id, pointing at the parent's id. A child missing from tables
  // gets nothing.
  Schema s;
  for (const std::string& n : tables) {
    SchemaTable t;
    t.name = n;
    s.tables.push_back(t);
  }
  for (const auto& [child, column, parent, nullable] : keys) {
    for (SchemaTable& t : s.tables)
      if (t.name == child) {
        SchemaColumn c;
        c.name = column;
        c.nullable = nullable;
        t.columns.push_back(c);
        t.foreign_keys.push_back({child + "_" + column, {column}, parent, {"id"}});
      }
  }
  return s;
}

TEST(FillPlanOrder, ParentsComeFirstAndCyclesCloseOnANullableKey) {
  // lines -> orders -> customers; products stand alone; lines -> products.
  Schema shop = SchemaOf({{"lines", "order_id", "orders", false},
                          {"lines", "product_id", "products", false},
                          {"orders", "customer_id", "customers", false}},
                         {"lines", "orders", "products", "customers"});
  // All three keys are NOT NULL and there is no cycle, so no key may be deferred.
  FillPlan plan = PlanFill(shop);
  ASSERT_EQ(plan.error, "");
  auto at = [&](const std::string& t) {
    // Position of a table in the plan; a table that is missing gives the order's size.
    return std::find(plan.order.begin(), plan.order.end(), t) - plan.order.begin();
  };
  EXPECT_EQ(plan.order.size(), 4u);
  EXPECT_LT(at("customers"), at("orders"));
  EXPECT_LT(at("orders"), at("lines"));
  EXPECT_LT(at("products"), at("lines"));
  EXPECT_TRUE(plan.deferred.empty());

  // A self-reference and a two-table cycle whose one nullable key is the one put off.
  Schema cyclic = SchemaOf({{"emp", "boss_id", "emp", true},
                            {"emp", "dept_id", "dept", false},
                            {"dept", "manager_id", "emp", true}},
                           {"emp", "dept"});
  // emp needs dept through a NOT NULL key, so dept comes first, and only the two nullable keys,
  // the self-reference and dept's key back to emp, are left for later.
  plan = PlanFill(cyclic);
  ASSERT_EQ(plan.error, "");
  EXPECT_EQ(plan.order, (std::vector<std::string>{"dept", "emp"}));
  EXPECT_TRUE(IsDeferred(plan, "emp", "emp_boss_id"));
  EXPECT_TRUE(IsDeferred(plan, "dept", "dept_manager_id"));
  EXPECT_FALSE(IsDeferred(plan, "emp", "emp_dept_id"));

  // A parent that is not filled gives its rows without waiting.
  plan = PlanFill(shop, {"lines"});
  // The plan holds only the table asked for, though orders and products are parents of lines.
  EXPECT_EQ(plan.order, (std::vector<std::string>{"lines"}));
}

TEST(FillPlanOrder, ACycleOfNotNullKeysIsRefusedAndNamed) {
  // Two NOT NULL keys that point at each other leave no key to put off, so the error names the
  // cycle's path; a NOT NULL self-reference is refused the same way.
  Schema s = SchemaOf({{"a", "b_id", "b", false}, {"b", "a_id", "a", false}}, {"a", "b"});
  const FillPlan plan = PlanFill(s);
  EXPECT_NE(plan.error.find("a -> b -> a"), std::string::npos) << plan.error;
  Schema self = SchemaOf({{"node", "parent_id", "node", false}}, {"node"});
  EXPECT_NE(PlanFill(self).error.find("node -> node"), std::string::npos);
}

TEST(ParentKeyCombinations, NoTwoRowsShareOneUntilAllAreUsed) {
  for (const std::vector<std::size_t>& counts :
       {std::vector<std::size_t>{7}, {3, 5}, {4, 4}, {2, 3, 5}}) {
    // The number of combinations is the product of the counts, e.g. 2*3*5 = 30.
    std::uint64_t total = 1;
    for (std::size_t n : counts) total *= n;
    std::set<std::vector<std::size_t>> seen;
    // Every index below total must give a combination in range, and the set must end with total
    // distinct entries, so the indexes map one to one onto the combinations.
    for (std::uint64_t i = 0; i < total; ++i) {
      const auto c = CombinationAt(i, counts);
      for (std::size_t k = 0; k < counts.size(); ++k) ASSERT_LT(c[k], counts[k]);
      seen.insert(c);
    }
    EXPECT_EQ(seen.size(), total);
  }
}

TEST(ParentKeyCombinations, ASkewedDrawFavoursTheFirstParents) {
  ParentKeys keys;
  // Ten parents given by hand through an SQLite table.
  test::TempDir dir;
  DbConnection db;
  db.Open(test::SqliteDatabaseAt(dir.File("k.db")));
  db.Execute("CREATE TABLE p (id INTEGER PRIMARY KEY)");
  for (int i = 1; i <= 10; ++i) db.Execute("INSERT INTO p VALUES (" + std::to_string(i) + ")");
  keys.Load(db, "p", {"id"});
  ASSERT_EQ(keys.Count(), 10u);
  RandomSource random(5);
  std::vector<int> uniform(10), skewed(10);
  // Before SetSkew each of the ten parents is drawn about a tenth of the time.
  for (int i = 0; i < 20000; ++i) ++uniform[keys.Draw(random)];
  keys.SetSkew(1.5);
  for (int i = 0; i < 20000; ++i) ++skewed[keys.Draw(random)];
  // Zipf 1.5 over ten: the first weighs 1 / H where H = sum k^-1.5 (about 1.995), so about half.
  EXPECT_NEAR(skewed[0] / 20000.0, 1 / 1.995, 0.03);
  // Under Zipf 1.5 the first parent outweighs the fourth by 4^1.5 = 8, so a factor of three leaves
  // room for chance.
  EXPECT_GT(skewed[0], 3 * skewed[3]);
  for (int n : uniform) EXPECT_NEAR(n / 20000.0, 0.1, 0.02);
}

TEST(SqliteSchemaFill, TheTestSchemaFillsWithEveryConstraintHolding) {
  test::TempDir dir;
  DbConnection db;
  db.Open(test::SqliteDatabaseAt(dir.File("fill.db")));
  test::RunScript(db, test::SampleScript("fill_sqlite.sql"));
  test::FillAndCheck(db, 500);
  // SQLite's own check of every foreign key.
  EXPECT_TRUE(db.Query("PRAGMA foreign_key_check").rows.empty());
  // A second fill goes on past the keys already there.
  test::FillAndCheck(db, 200, 500);
}

}  // namespace
}  // namespace qz
