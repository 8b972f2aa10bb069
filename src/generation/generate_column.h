#pragma once
// Column dispatch: fills one build store column from a profile row's rule, and the build
// run's dispatch by row kind.
#include <functional>

#include "buildgrid/build_store.h"
#include "generation/value_generator.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace qz {

// The rule cells of a profile data row.
FormatRule RuleOfRow(const DataProfile& profile, int data_row);

// Runs generator over rows 1..n of column: row bar after each value, Pump() between values.
// On an error: the log gets "Error in <kind> conversion <message>", the run flag is
// cleared and false returned; values already written stay.
bool FillColumn(ValueGenerator& generator, const FormatRule& rule, ErrorKind kind, int column,
                int n, BuildStore& store, Progress& progress, ErrorLog& log);

// Fills store column `column` (the display position) from the profile row shown there with
// the generator of `type`. ScanFiles, Crypto and types without a generator write nothing and
// return false.
bool GenerateColumn(const DataProfile& profile, int column, TSelectTypez type, int n,
                    BuildStore& store, Progress& progress,
                    const GenerationContext& ctx = DefaultGenerationContext(),
                    ErrorLog& log = TheErrorLog());

// A source of column values for a row kind other than the generated ones ("B", "P", "S").
using RowKindFiller = std::function<bool(const DataProfile& profile, int column, int data_row,
                                         const std::string& number, int n, BuildStore& store,
                                         Progress& progress)>;
void RegisterRowKindFiller(char code, RowKindFiller filler);
// TextObject rows ("G-" + value kind) take their values from the filler registered under
// this code (the text object cache's).
inline constexpr char kTextObjectFiller = '-';

// The build run's dispatch by the row's Id: "B", "P", "S" to their fillers; "C", "G", "O" to
// GenerateColumn with the row's type (TextObject rows to the text object filler); anything
// else leaves the column empty.
bool MakeColumn(const DataProfile& profile, int column, int n, BuildStore& store,
                Progress& progress);

}  // namespace qz
