#pragma once
// What the sample shop's columns must become on each server, worked out from their
// declared types and the ODBC to ADO rules, with each driver's documented reporting:
// MariaDB has no boolean type (BOOLEAN is TINYINT(1)), the SQLite driver reports BLOB as
// SQL_BINARY and CHAR(n) as SQL_VARCHAR (SQLite keeps no fixed-length text), and TEXT sizes are
// each driver's long-text size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/ado_types.h"
#include "database/data_object_tree.h"
#include "database/db_connection.h"

namespace qz::test {

enum class Dialect { SQLite, PostgreSQL, MariaDB };

struct ExpectedColumn {
  const char* table;
  const char* name;
  const char* declared;  // the declared type, as in the scripts
  bool not_null;
};

inline const std::vector<ExpectedColumn>& ShopColumns() {
  static const std::vector<ExpectedColumn> cols = {
      {"categories", "category_id", "INTEGER", true},
      {"categories", "name", "VARCHAR(40)", true},
      {"categories", "description", "TEXT", false},
      {"products", "product_id", "INTEGER", true},
      {"products", "category_id", "INTEGER", true},
      {"products", "sku", "CHAR(12)", true},
      {"products", "name", "VARCHAR(60)", true},
      {"products", "unit_price", "DECIMAL(10,2)", true},
      {"products", "weight_kg", "DOUBLE", false},
      {"products", "stock", "BIGINT", true},
      {"products", "discontinued", "BOOLEAN", true},
      {"products", "picture", "BLOB", false},
      {"customers", "customer_id", "INTEGER", true},
      {"customers", "first_name", "VARCHAR(30)", true},
      {"customers", "last_name", "VARCHAR(30)", true},
      {"customers", "email", "VARCHAR(80)", true},
      {"customers", "birth_date", "DATE", false},
      {"customers", "credit_limit", "DECIMAL(12,2)", false},
      {"customers", "created_at", "TIMESTAMP", true},
      {"orders", "order_id", "INTEGER", true},
      {"orders", "customer_id", "INTEGER", true},
      {"orders", "order_date", "DATE", true},
      {"orders", "delivery_time", "TIME", false},
      {"orders", "placed_at", "TIMESTAMP", true},
      {"orders", "status", "CHAR(1)", true},
      {"orders", "total", "DECIMAL(12,2)", true},
      {"orders", "paid", "BOOLEAN", true},
      {"orders", "notes", "TEXT", false},
      {"order_lines", "order_id", "INTEGER", true},
      {"order_lines", "line_no", "SMALLINT", true},
      {"order_lines", "product_id", "INTEGER", true},
      {"order_lines", "quantity", "INTEGER", true},
      {"order_lines", "unit_price", "DECIMAL(10,2)", true}};
  return cols;
}

inline int Number(const std::string& declared) {
  std::size_t open = declared.find('(');
  return open == std::string::npos ? 0 : std::stoi(declared.substr(open + 1));
}

// The ADO type a declared type must give on a server.
inline int ExpectedAdoType(const std::string& d, Dialect dialect) {
  if (d == "INTEGER") return ado::kInteger;
  if (d == "SMALLINT") return ado::kSmallInt;
  if (d == "BIGINT") return ado::kBigInt;
  if (d.rfind("CHAR(", 0) == 0) return dialect == Dialect::SQLite ? ado::kVarChar : ado::kChar;
  if (d.rfind("VARCHAR(", 0) == 0) return ado::kVarChar;
  if (d == "TEXT") return ado::kLongVarChar;
  if (d.rfind("DECIMAL(", 0) == 0) return ado::kNumeric;
  if (d == "DOUBLE") return ado::kDouble;
  if (d == "BOOLEAN") return dialect == Dialect::MariaDB ? ado::kTinyInt : ado::kBoolean;
  if (d == "BLOB") return dialect == Dialect::SQLite ? ado::kBinary : ado::kLongVarBinary;
  if (d == "DATE") return ado::kDBDate;
  if (d == "TIME") return ado::kDBTime;
  if (d == "TIMESTAMP") return ado::kDBTimeStamp;
  return -1;
}

// Whether a column must be reported nullable: SQLite lets a row-id key take NULL (it then
// numbers the row), MariaDB reports its TIMESTAMP column nullable (NULL stores the time;
// the script keeps orders.placed_at a DATETIME there).
inline bool ExpectedNullable(const ExpectedColumn& c, Dialect dialect) {
  const std::string key = std::string(c.table) + "." + c.name;
  if (dialect == Dialect::SQLite &&
      (key == "categories.category_id" || key == "products.product_id" ||
       key == "customers.customer_id" || key == "orders.order_id"))
    return true;
  if (dialect == Dialect::MariaDB && key == "customers.created_at") return true;
  return !c.not_null;
}

// Reads every shop table's field objects and checks each against the rules.
inline void CheckShopFieldObjects(DbConnection& db, Dialect dialect) {
  std::vector<std::string> tables = db.Tables(false);
  for (const char* t : {"categories", "products", "customers", "orders", "order_lines"})
    EXPECT_NE(std::find(tables.begin(), tables.end(), t), tables.end()) << t;
  for (const char* t : {"categories", "products", "customers", "orders", "order_lines"}) {
    TableNode node{t, {}};
    ReadFieldObjects(db, node);
    std::vector<const ExpectedColumn*> expected;
    for (const ExpectedColumn& c : ShopColumns())
      if (std::string(c.table) == t) expected.push_back(&c);
    ASSERT_EQ(node.fields.size(), expected.size()) << t;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const ExpectedColumn& e = *expected[i];
      const FieldNode& f = node.fields[i];
      SCOPED_TRACE(std::string(t) + "." + e.name);
      ASSERT_TRUE(f.rec);
      const TMyRec& r = *f.rec;
      EXPECT_EQ(f.name, e.name);
      EXPECT_EQ(r.AdoType, ExpectedAdoType(e.declared, dialect)) << e.declared;
      EXPECT_EQ(r.Position, static_cast<int>(i) + 1);
      EXPECT_EQ(r.Catalog, t);
      EXPECT_EQ(r.DateKind, -1);
      EXPECT_EQ(r.Nullable, ExpectedNullable(e, dialect));
      EXPECT_TRUE(r.CanModify);
      std::string d = e.declared;
      if (d.rfind("CHAR(", 0) == 0 || d.rfind("VARCHAR(", 0) == 0)
        EXPECT_EQ(r.Size, Number(d));
      else if (d == "TEXT")
        EXPECT_GT(r.Size, 255);
      else
        EXPECT_EQ(r.Size, 0);
      if (d.rfind("DECIMAL(", 0) == 0) EXPECT_EQ(r.Precision, Number(d));
      if (d == "INTEGER") EXPECT_GE(r.Precision, 9);
    }
  }
}

// Keys and indexes of the shop: each table's primary key and its unique columns.
inline void CheckShopIndexes(DbConnection& db) {
  EXPECT_EQ(db.PrimaryKey("order_lines"), (std::vector<std::string>{"order_id", "line_no"}));
  EXPECT_EQ(db.PrimaryKey("orders"), std::vector<std::string>{"order_id"});
  std::vector<IndexInfo> idx = db.Indexes("products");
  auto primary =
      std::count_if(idx.begin(), idx.end(), [](const IndexInfo& i) { return i.primary; });
  EXPECT_EQ(primary, 1);
  bool sku_unique = std::any_of(idx.begin(), idx.end(), [](const IndexInfo& i) {
    return i.unique && !i.primary && i.fields == std::vector<std::string>{"sku"};
  });
  EXPECT_TRUE(sku_unique);
  std::vector<IndexInfo> orders = db.Indexes("orders");
  bool by_customer = std::any_of(orders.begin(), orders.end(), [](const IndexInfo& i) {
    return !i.unique && i.fields == std::vector<std::string>{"customer_id"};
  });
  EXPECT_TRUE(by_customer);
}

// The statements of a script, split at the ";" that end lines.
inline std::vector<std::string> ScriptStatements(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::string> out;
  std::string current, line;
  std::istringstream lines(ss.str());
  while (std::getline(lines, line)) {
    if (line.rfind("--", 0) == 0) continue;
    current += line + "\n";
    if (!line.empty() && line.back() == ';') {
      current.pop_back();
      current.pop_back();
      out.push_back(current);
      current.clear();
    }
  }
  return out;
}

inline std::string SamplesDir() {
  const char* data = std::getenv("QUINTARA_DATA_DIR");
  return std::string(data ? data : "data") + "/samples";
}

}  // namespace qz::test
