#pragma once
// A whole schema filled: every planned table's fill derived, the tables emptied children
// first when asked, filled parents first (one transaction each), and the keys that close
// cycles set in a second pass.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/fill_plan.h"
#include "database/schema_profile.h"
#include "database/table_fill.h"

namespace qz {

struct SchemaFillOptions {
  std::int64_t rows = 1000;                        // every table's rows
  std::map<std::string, std::int64_t> table_rows;  // a table's own count
  double skew = 0;
  std::size_t batch_rows = 1000;
  bool truncate = false;
  std::int64_t RowsOf(const std::string& table) const;
};

// Every planned table's fill, in the plan's order. Throws DbError.
std::vector<std::unique_ptr<TableFill>> DeriveSchemaFill(DbConnection& db, const Schema& schema,
                                                         const FillPlan& plan,
                                                         const SchemaFillOptions& options);

struct SchemaFillResult {
  std::vector<std::pair<std::string, std::int64_t>> rows;  // rows written, per table
  std::string error;                                       // "" when every table was filled
  bool complete = false;
};

SchemaFillResult RunSchemaFill(DbConnection& db, const FillPlan& plan,
                               const std::vector<std::unique_ptr<TableFill>>& fills,
                               const SchemaFillOptions& options, const GenerationContext& ctx,
                               Progress& progress);

}  // namespace qz
