#pragma once
// Filling one table of a planned schema: each row's generated values (the table's profile,
// through the export's per-value cells), foreign keys drawn from the parents, NULLs at the
// columns' shares, and unique values kept unique; inserted through the pump's batched,
// parameter-bound INSERT in one transaction, sequences moved past the keys written.
#include <cstdint>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/schema_profile.h"
#include "generation/value_generator.h"
#include "platform/progress.h"

namespace qz {

struct TableFillOptions {
  std::int64_t rows = 0;
  double skew = 0;  // Zipf exponent of foreign-key draws; 0 uniform
  std::size_t batch_rows = 1000;
};

struct TableFillResult {
  std::int64_t rows = 0;
  std::vector<DbRow> primary_keys;  // the primary key of each row written, when asked
};

// Fills the table; keep_keys records the primary keys written (for the second pass). Throws
// std::runtime_error (naming the row) when the server refuses a row: nothing of the table is
// kept then.
TableFillResult FillTable(DbConnection& db, const TableFill& fill, const TableFillOptions& options,
                          const GenerationContext& ctx, Progress& progress, bool keep_keys);

// The second pass: every deferred foreign key of the table set on the rows written (keys as
// FillTable recorded them), a column's NULL share left NULL. Returns the rows set.
std::int64_t FillDeferredKeys(DbConnection& db, const TableFill& fill,
                              const std::vector<DbRow>& primary_keys,
                              const TableFillOptions& options, RandomSource& random);

// The first free value of each integer primary or unique column (max + 1; 1 when empty).
KeyStarts ReadKeyStarts(DbConnection& db, const SchemaTable& table);

}  // namespace qz

namespace qz {

// What can be known to fail before a row is sent: NOT NULL columns nothing fills, unique
// columns whose values cannot reach the rows asked, rules outside a CHECK's range, profile
// widths past the column's. Every problem, each as one line naming table and column.
std::vector<std::string> FillProblems(const TableFill& fill, std::int64_t rows);

}  // namespace qz
