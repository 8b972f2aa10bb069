#pragma once
// GetDataCell: one value at a time for the direct export, from the same generator objects
// that fill the build grid. Each column keeps its running state (its generator, begun once
// for the run) for the whole export.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generation/row_kind_dispatch.h"
#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace qz {

// The value class of the type's table row; Text for People, Business and unknown texts.
ValueClass ValueClassOf(std::optional<TSelectTypez> type);

// The profile rows in display order.
std::vector<ExportColumn> ExportColumns(const DataProfile& profile);

// The run state of one export: a running-state entry per column and the name record
// counters. Lives for one run. Columns take their origin from the dispatch by row kind (the
// column sources), their generators from the context's registry; failures go to log.
class DataCellState {
 public:
  DataCellState(const DataProfile& profile, std::int64_t rows, const GenerationContext& ctx,
                ErrorLog& log, const ColumnSources& sources);
  ~DataCellState();

  const std::vector<ExportColumn>& Columns() const { return columns_; }

  // The value of column (display position, from 1) for output row (from 1), into out.
  // A generator failure is logged as the column generators log it, clears the run flag and
  // gives an empty value. Every column of one row that takes a name record takes the same
  // record (record = row, wrapping at the list's size), as the build grid does.
  void GetDataCell(std::int64_t row, int column, std::string& out, Progress& progress);
  // Passes over the first rows of the run without writing them, so that the next DrawRow
  // gives row rows + 1 exactly as a run from row 1 would. When every column's generator
  // takes a fixed number of draws per value, the random source jumps ahead arithmetically;
  // otherwise each row is drawn (split generators render nothing). False when the run was
  // stopped meanwhile (a failing rule).
  bool PassRows(std::int64_t rows, Progress& progress);
  // True when PassRows jumps rather than draws.
  bool PassesByJump() const;
  // Every column's value for output row, in two steps. DrawRow makes the values (GetDataCell
  // for each column in turn), but leaves those of generators that split their values drawn
  // and not yet written as text; RenderRows writes them into values, for a run of rows held
  // one after the other (values and drawn hold rows x columns). RenderRows reads only what
  // the run set up, so rows may be rendered on another thread while later rows are drawn.
  void DrawRow(std::int64_t row, std::span<std::string> values, std::span<DrawnValue> drawn,
               Progress& progress);
  // A value RenderRows could not render (its text stays empty): its row, counted from the
  // first of the rows given, its column (from 0) and the error text.
  struct RenderFailure {
    std::int64_t row = 0;
    std::size_t column = 0;
    std::string message;
  };
  // Returns the failure of the earliest row, when a value failed.
  std::optional<RenderFailure> RenderRows(std::span<std::string> values,
                                          std::span<const DrawnValue> drawn) const;
  // Logs a value RenderRows could not render as its column's generator logs a failure, and
  // stops the run, as a failing draw does.
  void ReportRenderFailure(const RenderFailure& failure, Progress& progress);
  // Whether any column leaves its values to RenderRows.
  bool RendersLater() const { return !split_columns_.empty(); }

  // "GetDataCell " + text of other errors met while making values (each text once).
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  struct Entry;
  void Fail(Entry& entry, const std::string& message, Progress& progress);
  template <typename Step>
  bool Attempt(Entry& entry, Progress& progress, Step&& step);
  void GeneratorValue(Entry& entry, std::string& out, Progress& progress);
  // GetDataCell's value of the column entry, left out by the row's Null %.
  void CellValue(Entry& entry, std::int64_t row, std::string& out, Progress& progress);
  void MakeCellValue(Entry& entry, std::int64_t row, std::string& out, Progress& progress);

  std::vector<ExportColumn> columns_;
  std::vector<Entry> entries_;
  RandomSource& random_;  // the run's: the one its generators draw from

  std::vector<std::size_t> split_columns_;  // columns whose generators split their values
  std::vector<std::unique_ptr<SplitValueGenerator>> renderers_;  // copies rendering those columns
  ErrorLog& log_;
  std::vector<std::string> errors_;
};

}  // namespace qz
