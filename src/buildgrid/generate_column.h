#pragma once
// Fills one build store column from a profile row's rule, and the build run's fill of a
// column through the dispatch by row kind.
#include "buildgrid/build_store.h"
#include "generation/row_kind_dispatch.h"
#include "generation/value_generator.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace qz {

// Runs generator over rows 1..n of column: row bar after each value, Pump() between values.
// On an error: the log gets "Error in <kind> conversion <message>", the run flag is
// cleared and false returned; values already written stay.
bool FillColumn(ValueGenerator& generator, const FormatRule& rule, ErrorKind kind, int column,
                int n, BuildStore& store, Progress& progress, ErrorLog& log);

// Fills store column `column` (the display position) from the profile row shown there with
// the generator of `type`. ScanFiles, Crypto and types without a generator write nothing and
// return false.
bool GenerateColumn(const DataProfile& profile, int column, TSelectTypez type, int n,
                    BuildStore& store, Progress& progress, const GenerationContext& ctx,
                    ErrorLog& log);

// The build run's fill of one column through the dispatch by row kind: generated rows with
// GenerateColumn, the others with their plug's filler; a row with neither stays empty (false).
// Failures of either go to log.
bool MakeColumn(const DataProfile& profile, int column, int n, BuildStore& store,
                Progress& progress, const GenerationContext& ctx, ErrorLog& log,
                const ColumnSources& sources);

}  // namespace qz
