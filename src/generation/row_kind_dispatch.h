#pragma once
// The one dispatch by row kind: which object fills a profile row's column in the build run
// and hands out its values, one per row, in the direct export and the CLI. Generated rows
// ("C", "G", "O") go to their type's generator; the other row kinds (name data "B" and "P",
// scans "S") and the types no generator makes (text objects) plug in here under a key.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "generation/value_generator.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace qz {

// The build grid's store, filled by the row kinds that write whole columns; only named here.
class BuildStore;

// A profile row as the export sees it, in display order.
struct ExportColumn {
  int data_row = 0;
  std::string id;
  std::string name;
  std::string type_text;
  std::optional<TSelectTypez> type;  // nullopt for People, Business and unknown texts
  FormatRule rule;
  std::string width_text;
  int width = 0;
  ValueClass value_class = ValueClass::Text;
  bool logical = false;  // Logical values: the SQL layout writes them bare
};

// The values of a column that no type generator makes, one per output row. Created once per
// column per run.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual void Value(std::int64_t row, std::string& out) = 0;
};
// nullptr when the column has no values to give (it stays empty). ctx is the run's: values
// with dates or decimals are written in its format set and date order.
using CellSourceFactory = std::function<std::unique_ptr<CellSource>(
    const ExportColumn& column, std::int64_t rows, const GenerationContext& ctx)>;

// What a filler works with besides the profile row: the run's generation context and the log
// its failures go to.
struct FillContext {
  const GenerationContext& generation;
  ErrorLog& log;
};

// Fills build store column `column` (rows 1..n) for the profile row data_row; number is the
// digits after the Id's code.
using RowKindFiller = std::function<bool(const DataProfile& profile, int column, int data_row,
                                         const std::string& number, int n, BuildStore& store,
                                         Progress& progress, const FillContext& fill)>;

// Readies a plug's data before an export writes anything: false (the reasons logged as the
// build run's filler logs them, error set when the run must say more) ends the run as the
// filler ends a fill.
using PlugPreparation = std::function<bool(ErrorLog& log, std::string& error)>;

// What plugs in under one key: the build run's filler and the export's source (with its
// preparation). Either may be missing; the column then stays empty on that path.
struct ColumnPlug {
  RowKindFiller fill;
  CellSourceFactory source;
  PlugPreparation prepare;
};

// The plugs by key: a row kind's code ("B", "P", "S") or a type's name ("TextObject").
class RowKindDispatch {
 public:
  ColumnPlug& Plug(const std::string& key) { return plugs_[key]; }
  const ColumnPlug* Find(const std::string& key) const;

 private:
  std::map<std::string, ColumnPlug> plugs_;
};
// The process's dispatch: the plug-ins register here once at start-up (name data, scans, text
// objects), so every run of the process sees the same plugs.
RowKindDispatch& TheRowKindDispatch();

// Where a profile row's column comes from.
struct ColumnOrigin {
  enum class Kind { Empty, Generator, Plug };
  Kind kind = Kind::Empty;
  TSelectTypez type{};               // Generator: the type whose generator makes the values
  const ColumnPlug* plug = nullptr;  // Plug
  std::string number;                // the digits after the Id's code
};

// The origin of a row with Id `id` and type `type`: "C", "G", "O" rows to their type's
// generator (text objects to their plug; scans and crypto typed there make nothing), any
// other code to the plug registered under it.
ColumnOrigin OriginOfRow(const std::string& id, std::optional<TSelectTypez> type,
                         const RowKindDispatch& dispatch);

// The rule cells of a profile data row.
FormatRule RuleOfRow(const DataProfile& profile, int data_row);

// Registers filler under a row kind's code ("B", "P", "S") in the process's dispatch;
// kTextObjectFiller registers the text objects' filler.
inline constexpr char kTextObjectFiller = '-';
void RegisterRowKindFiller(char code, RowKindFiller filler);

}  // namespace qz
