#pragma once
// The one dispatch by row kind: which object fills a profile row's column in the build run
// and hands out its values, one per row, in the direct export and the CLI. Generated rows
// ("C", "G", "O") go to their type's generator; the other row kinds (name data "B" and "P",
// scans "S") and the types no generator makes (text objects) go to the column source
// registered under their key.
#include <optional>
#include <string>

#include "generation/column_source.h"
#include "generation/value_generator.h"
#include "profile/data_profile.h"

namespace qz {

// The column sources of the running session: the wiring of a program registers them once at
// start-up. Transitional: runs take their session's sources by reference; this serves the
// callers not yet handed them.
ColumnSources& TheColumnSources();

// Where a profile row's column comes from.
struct ColumnOrigin {
  enum class Kind { Empty, Generator, Source };
  Kind kind = Kind::Empty;
  TSelectTypez type{};             // Generator: the type whose generator makes the values
  ColumnSource* source = nullptr;  // Source
  std::string number;              // the digits after the Id's code
};

// The origin of a row with Id `id` and type `type`: "C", "G", "O" rows to their type's
// generator (text objects to their source; scans and crypto typed there make nothing), any
// other code to the source registered under it.
ColumnOrigin OriginOfRow(const std::string& id, std::optional<TSelectTypez> type,
                         const ColumnSources& sources);

// The rule cells of a profile data row.
FormatRule RuleOfRow(const DataProfile& profile, int data_row);

}  // namespace qz
