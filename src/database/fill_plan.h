#pragma once
// The order a schema's tables are filled in: every parent before its children. A foreign key
// that closes a cycle (a self-reference, or two tables naming each other) is left NULL in the
// first pass and set once both sides hold their rows; a cycle with no nullable key cannot be
// filled and is named instead.
#include <string>
#include <vector>

#include "database/schema_model.h"

namespace qz {

struct DeferredKey {
  std::string table;
  std::string key;  // the foreign key's name
};

struct FillPlan {
  std::vector<std::string> order;     // parents first
  std::vector<DeferredKey> deferred;  // foreign keys set in the second pass
  std::string error;                  // the cycle that cannot be filled; "" when none
};

// Plans the tables named (every table of the schema when none are).
FillPlan PlanFill(const Schema& schema, const std::vector<std::string>& tables = {});

// Whether every column of the key may be NULL.
bool NullableKey(const SchemaTable& table, const SchemaForeignKey& key);

// Whether the plan leaves table's key to the second pass.
bool IsDeferred(const FillPlan& plan, const std::string& table, const std::string& key);

}  // namespace qz
