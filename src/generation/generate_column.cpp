/*
 * Turns a profile row into one filled store column. MakeColumn reads the row's Id kind and sends
 * C, G and O rows with a known type to GenerateColumn; other kinds go to a filler looked up by
 * their code. GenerateColumn gets the type's generator from the registry and passes it, with the
 * row's rule cells, to FillColumn, which writes rows 1..n one value at a time. Fillers sit in a
 * process-wide map filled by RegisterRowKindFiller, so a kind's filler must be registered before
 * MakeColumn reaches a row of that kind.
 */
#include "generation/generate_column.h"

#include <map>

#include "generation/generation_error.h"

namespace qz {

FormatRule RuleOfRow(const DataProfile& profile, int data_row) {
  return {profile.Text(Col::Format, data_row), profile.Text(Col::Range, data_row),
          profile.Text(Col::Start, data_row), profile.Text(Col::Stop, data_row),
          profile.Text(Col::Order, data_row)};
}

bool FillColumn(ValueGenerator& generator, const FormatRule& rule, ErrorKind kind, int column,
                int n, BuildStore& store, Progress& progress, ErrorLog& log) {
  progress.SetRowBar(0);
  try {
    if (!generator.Begin(rule, n)) return true;  // no path applies: the column keeps its values
    std::string value;
    for (int i = 1; i <= n; ++i) {
      generator.Next(value);
      store.SetCellText(column, i, value);
      // Widened to 64 bits so i * 100 cannot overflow int for large n; i = 3, n = 8 gives 37. With
      // n = 0 the loop never runs, so there is no division by zero.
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
  // These two types are refused before the registry is asked, whatever it holds for them.
  if (type == TSelectTypez::ScanFiles || type == TSelectTypez::Crypto) return false;
  auto generator = TheGeneratorRegistry().Create(type, ctx);
  if (!generator) return false;
  int data_row = profile.DataRowAt(column);
  return FillColumn(*generator, RuleOfRow(profile, data_row), ErrorKindOfType(type), column, n,
                    store, progress, log);
}

namespace {
std::map<char, RowKindFiller>& Fillers() {
  // A function-local static is built on first use, so a registration made during another file's
  // static initialisation still finds the map constructed.
  static std::map<char, RowKindFiller> fillers;
  return fillers;
}
}  // namespace

// A later registration under the same code replaces the earlier one.
void RegisterRowKindFiller(char code, RowKindFiller filler) { Fillers()[code] = std::move(filler); }

bool MakeColumn(const DataProfile& profile, int column, int n, BuildStore& store,
                Progress& progress) {
  int data_row = profile.DataRowAt(column);
  RowKind kind = ParseRowKind(profile.Text(Col::Id, data_row));
  switch (kind.code) {
    case 'C':
    case 'G':
    case 'O': {
      auto type = TypeFromName(profile.Text(Col::Type, data_row));
      if (!type) return false;
      // TextObject rows use the filler stored under kTextObjectFiller; without one the column
      // stays unfilled and false is returned.
      if (*type == TSelectTypez::TextObject) {
        auto it = Fillers().find(kTextObjectFiller);
        return it != Fillers().end() &&
               it->second(profile, column, data_row, kind.number, n, store, progress);
      }
      return GenerateColumn(profile, column, *type, n, store, progress);
    }
    default: {
      auto it = Fillers().find(kind.code);
      if (it == Fillers().end()) return false;
      return it->second(profile, column, data_row, kind.number, n, store, progress);
    }
  }
}

}  // namespace qz
