#pragma once
// ColumnSource: the one plug-in for the values of a column that no type's generator makes
// (name data, file scans, text objects; foreign-key references later). A source takes part in
// every step of a run that involves its columns: the preparation before the rows, the files
// the run reads, the build grid's fill of a whole column and the direct export's cells, one
// per row. The run's sources are registered under keys in one ColumnSources.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

// The build grid's store, filled by the sources that write whole columns; only named here.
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

// The values of one column in the direct export, one per output row. Created once per column
// per run.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual void Value(std::int64_t row, std::string& out) = 0;
};

// The two runs a source takes part in: a build fills the grid, an export writes rows.
enum class RunKind { Build, Export };

// A run about to make `rows` rows of profile. prompter is nullptr when no person answers
// (questions are then answered No); warnings go to log, the run's.
struct SourceRun {
  const DataProfile& profile;
  std::int64_t rows;
  RunKind kind;
  Prompter* prompter;
  Progress& progress;
  ErrorLog& log;
};

// One column of the build grid to fill: build store column `column` (rows 1..n) for the
// profile row data_row; number is the digits after the Id's code. Values with dates or
// decimals are written in the generation context's format set and date order.
struct ColumnFill {
  const DataProfile& profile;
  int column;
  int data_row;
  const std::string& number;
  int n;
  BuildStore& store;
  Progress& progress;
  const GenerationContext& generation;
  ErrorLog& log;
};

class ColumnSource {
 public:
  virtual ~ColumnSource() = default;
  // Before the rows of a run: loads what the values come from and asks what must be asked.
  // False ends the run before anything is made; error says why (the export reports it), the
  // source has shown its own messages through the run's prompter.
  virtual bool Prepare(const SourceRun& run, std::string& error) { return true; }
  // The files a run of profile reads through this source: the export's target is refused when
  // it is one of them.
  virtual std::vector<std::string> InputFiles(const DataProfile& profile) const { return {}; }
  // Fills one column of the build grid; false when the column was not made (the run stops
  // when the source stopped the progress).
  virtual bool FillColumn(const ColumnFill& fill) { return false; }
  // The export's values of column for a run of `rows` rows; nullptr when the column has no
  // values to give (it stays empty). ctx is the run's.
  virtual std::unique_ptr<CellSource> MakeCells(const ExportColumn& column, std::int64_t rows,
                                                const GenerationContext& ctx) {
    return nullptr;
  }
};

// The sources of a session by key: a row kind's code ("B", "P", "S") or a type's name
// ("TextObject"). One source may serve several keys.
class ColumnSources {
 public:
  // Registers source under key, replacing what was there; nullptr removes the key.
  void Register(const std::string& key, std::shared_ptr<ColumnSource> source);
  ColumnSource* Find(const std::string& key) const;
  // Every source's preparation, each source once: first those the profile's columns take, in
  // display order, then the others; stops at the first failure.
  bool Prepare(const SourceRun& run, std::string& error) const;
  // Every source's input files of profile, each file once.
  std::vector<std::string> InputFiles(const DataProfile& profile) const;

 private:
  std::vector<ColumnSource*> Distinct() const;
  std::map<std::string, std::shared_ptr<ColumnSource>> sources_;
};

}  // namespace qz
