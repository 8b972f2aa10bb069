#pragma once
// What the data view does to a table without a widget: its filter texts and their test on a
// row, locating rows by key fields, and writing edits, deletes and "&Empty..." back with the
// names quoted and every value bound.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/ado_types.h"
#include "database/db_connection.h"

namespace qz {

// A filter text that cannot be read.
class FilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A filter as the data view's filter box takes it: comparisons "field op value" joined by
// AND and OR (AND binds first), op one of = <> < > <= >= LIKE, the value a quoted text
// ('' or "" inside for the quote), a number, or NULL; field names may be in [brackets]. LIKE
// takes * or % for any run of characters and _ for one. Evaluated on the rows the view has
// fetched; nothing of it reaches the server.
class RowFilter {
 public:
  // An empty text matches every row. Throws FilterError.
  explicit RowFilter(const std::string& text = {});
  bool Empty() const { return groups_.empty(); }
  // columns: the row's field names.
  bool Matches(const std::vector<std::string>& columns, const DbRow& row) const;

 private:
  struct Condition {
    std::string field;
    std::string op;
    DbValue value;
  };
  std::vector<std::vector<Condition>> groups_;  // OR of ANDs
};

// The filter box's prefill from a column and a value: name, "=", the quote, the value, the
// quote; text classes take single quotes (a quote inside doubled), others none.
std::string FilterPrefill(const std::string& field, FieldClass cls, const std::string& value);

// "&Locate": key fields separated by ";", values by "," when the text holds one (else the
// whole text), or NULL for every field; a partial key matches a value's beginning.
struct LocateRequest {
  std::string fields;
  std::string values;
  bool null_value = false;
  bool partial_key = false;
};
bool LocateMatches(const std::vector<std::string>& columns, const DbRow& row,
                   const LocateRequest& request);

// UPDATE table SET column = ? WHERE key = ? [AND ...]; returns the rows changed. A NULL key
// value is matched with IS NULL.
std::int64_t UpdateCell(DbConnection& db, const std::string& table,
                        const std::vector<std::string>& key_columns, const DbRow& key_values,
                        const std::string& column, const DbValue& value);
// INSERT INTO table (column, ...) VALUES (?, ...), every value bound; without columns every
// column takes the server's default. Returns the rows inserted.
std::int64_t InsertRow(DbConnection& db, const std::string& table,
                       const std::vector<std::string>& columns, const DbRow& values);
// SELECT * of the row with the key's values; nullopt when no row or several have them.
std::optional<DbRow> ReadRow(DbConnection& db, const std::string& table,
                             const std::vector<std::string>& key_columns, const DbRow& key_values);
// DELETE of one row by its key; returns the rows deleted.
std::int64_t DeleteRow(DbConnection& db, const std::string& table,
                       const std::vector<std::string>& key_columns, const DbRow& key_values);
// "&Empty...": every row of the table; returns the rows deleted.
std::int64_t EmptyTable(DbConnection& db, const std::string& table);
// The question "&Empty..." asks, with the table's row count.
std::string EmptyTableQuestion(const std::string& table, std::int64_t rows);

}  // namespace qz
