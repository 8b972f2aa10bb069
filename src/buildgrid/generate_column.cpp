/*
 * Fills a build store column one row at a time from a value generator chosen by a profile row,
 * updating the row bar and logging any thrown error. MakeColumn resolves the row's origin:
 * generated rows go to GenerateColumn, which builds the generator and calls FillColumn, and other
 * rows go to their source's own filler.
 */
#include "buildgrid/generate_column.h"

#include "generation/generation_error.h"

namespace qz {

bool FillColumn(ValueGenerator& generator, const FormatRule& rule, ErrorKind kind, int column,
                int n, BuildStore& store, Progress& progress, ErrorLog& log) {
  progress.SetRowBar(0);
  try {
    if (!generator.Begin(rule, n)) return true;  // no path applies: the column keeps its values
    std::string value;
    for (int i = 1; i <= n; ++i) {
      generator.Next(value);
      store.SetCellText(column, i, value);
      // The product is taken in 64 bits so i * 100 cannot overflow for large n; n = 400 gives 1 at
      // i = 4. With n = 0 the loop never runs, so there is no division.
      progress.SetRowBar(static_cast<int>(static_cast<std::int64_t>(i) * 100 / n));
      progress.Pump();
    }
    return true;
  } catch (const std::exception& e) {
    log.Add(kind, e.what());
    progress.Stop();
    return false;
  }
}

bool GenerateColumn(const DataProfile& profile, int column, TSelectTypez type, int n,
                    BuildStore& store, Progress& progress, const GenerationContext& ctx,
                    ErrorLog& log) {
  // These two types are refused before the registry is asked, so no generator is built for them.
  if (type == TSelectTypez::ScanFiles || type == TSelectTypez::Crypto) return false;
  auto generator = RegistryOf(ctx).Create(type, ctx);
  if (!generator) return false;
  int data_row = profile.DataRowAt(column);
  return FillColumn(*generator, RuleOfRow(profile, data_row), ErrorKindOfType(type), column, n,
                    store, progress, log);
}

bool MakeColumn(const DataProfile& profile, int column, int n, BuildStore& store,
                Progress& progress, const GenerationContext& ctx, ErrorLog& log,
                const ColumnSources& sources) {
  int data_row = profile.DataRowAt(column);
  ColumnOrigin origin = OriginOfRow(profile.Text(Col::Id, data_row),
                                    TypeFromName(profile.Text(Col::Type, data_row)), sources);
  switch (origin.kind) {
    case ColumnOrigin::Kind::Generator:
      return GenerateColumn(profile, column, origin.type, n, store, progress, ctx, log);
    case ColumnOrigin::Kind::Source:
      return origin.source->FillColumn(
          {profile, column, data_row, origin.number, n, store, progress, ctx, log});
    case ColumnOrigin::Kind::Empty:
      break;
  }
  return false;
}

}  // namespace qz
