#include "export/data_cell.h"

#include <charconv>
#include <utility>

#include "export/export_settings.h"
#include "generation/field_attributes.h"
#include "generation/generation_error.h"
#include "generation/row_kind_dispatch.h"
#include "generation/skip_values.h"

namespace qz {

namespace {

int WidthOf(const std::string& text) {
  int width = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), width);
  return ec == std::errc() && width > 0 ? width : 0;
}

// The rule the single-value generator runs. One rule differs from the column generators:
// Characters sequences run between the lower and the higher of Start and Stop, whatever their
// order in the row (ascending from the lower, descending from the higher).
FormatRule SingleValueRule(const ExportColumn& col) {
  FormatRule rule = col.rule;
  if (col.type == TSelectTypez::Characters && rule.range == "Sequ" && !rule.start.empty() &&
      !rule.stop.empty()) {
    const bool start_higher =
        static_cast<unsigned char>(rule.start[0]) > static_cast<unsigned char>(rule.stop[0]);
    if (start_higher == (rule.order == "LH")) std::swap(rule.start, rule.stop);
  }
  return rule;
}

}  // namespace

ValueClass ValueClassOf(std::optional<TSelectTypez> type) {
  return type ? TypeInfoOf(*type).value_class : ValueClass::Text;
}

std::vector<ExportColumn> ExportColumns(const DataProfile& profile) {
  std::vector<ExportColumn> columns;
  columns.reserve(static_cast<std::size_t>(profile.RowCount()));
  for (int pos = 1; pos <= profile.RowCount(); ++pos) {
    ExportColumn c;
    c.data_row = profile.DataRowAt(pos);
    c.id = profile.Text(Col::Id, c.data_row);
    c.name = profile.Text(Col::Name, c.data_row);
    c.type_text = profile.Text(Col::Type, c.data_row);
    c.type = TypeFromName(c.type_text);
    c.rule = RuleOfRow(profile, c.data_row);
    c.width_text = profile.Text(Col::Width, c.data_row);
    c.width = WidthOf(c.width_text);
    c.value_class = ValueClassOf(c.type);
    c.logical = c.type == TSelectTypez::Logical;
    columns.push_back(std::move(c));
  }
  return columns;
}

std::vector<FixedField> FixedTableOf(const std::vector<ExportColumn>& columns) {
  std::vector<FixedField> table;
  int start = 1;
  for (const auto& c : columns) {
    table.push_back({c.name, start, c.width});
    start += c.width;
  }
  return table;
}

std::vector<std::string> FixedTableGaps(const std::vector<FixedField>& table) {
  std::vector<std::string> gaps;
  for (std::size_t k = 1; k < table.size(); ++k)
    if (table[k - 1].start + table[k - 1].width != table[k].start)
      gaps.push_back("There is a gap between " + table[k - 1].name + " and " + table[k].name);
  return gaps;
}

// What a column's values come from.
enum class EntryKind { Empty, Generator, Source };

struct DataCellState::Entry {
  EntryKind kind = EntryKind::Empty;
  ErrorKind error_kind = ErrorKind::Integer;
  std::unique_ptr<ValueGenerator> generator;
  std::unique_ptr<CellSource> source;
  std::string pending_error;  // a rule that did not convert: reported at the first value
  bool failed = false;
  std::optional<NullDraws> nulls;  // the row's Null %, drawn after each value
  // The generator's two-step side when its values are drawn here and rendered by RenderRows.
  SplitValueGenerator* split = nullptr;
};

DataCellState::DataCellState(const DataProfile& profile, std::int64_t rows,
                             const GenerationContext& ctx, ErrorLog& log,
                             const ColumnSources& sources)
    : columns_(ExportColumns(profile)), random_(ctx.random), log_(log) {
  const GeneratorRegistry& registry = RegistryOf(ctx);
  entries_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ExportColumn& col = columns_[i];
    Entry& e = entries_[i];
    // Only the first four characters of the Id count.
    ColumnOrigin origin = OriginOfRow(col.id.substr(0, 4), col.type, sources);
    e.nulls = NullDrawsOf(profile, col.data_row, ctx);
    const bool unique = profile.Attributes(col.data_row).unique;
    if (unique && origin.kind != ColumnOrigin::Kind::Generator) {
      // Name lists, scans and text objects cannot be indexed: the column fails at its first
      // value, as a rule that does not convert does.
      e.kind = EntryKind::Generator;
      e.error_kind = col.type ? ErrorKindOfType(*col.type) : ErrorKind::ExternalFile;
      e.pending_error = UniqueRefusal(col.type_text, col.name);
      continue;
    }
    if (origin.kind == ColumnOrigin::Kind::Source) {
      if ((e.source = origin.source->MakeCells(col, rows, ctx))) e.kind = EntryKind::Source;
      continue;
    }
    if (origin.kind != ColumnOrigin::Kind::Generator) continue;
    e.error_kind = ErrorKindOfType(origin.type);
    e.generator = registry.Create(origin.type, ctx);
    if (unique)
      e.generator = MakeUniqueGenerator(std::move(e.generator), col.type_text, col.name,
                                        UniqueKeyOf(ctx, col.data_row));
    if (!e.generator) continue;
    try {
      if (e.generator->Begin(SingleValueRule(col), rows)) e.kind = EntryKind::Generator;
    } catch (const std::exception& ex) {
      e.kind = EntryKind::Generator;
      e.pending_error = ex.what();
    }
    if (e.kind == EntryKind::Generator && e.pending_error.empty()) e.split = SplitOf(*e.generator);
    if (e.split) {
      split_columns_.push_back(i);
      renderers_.push_back(e.split->RenderingCopy());
    }
  }
}

DataCellState::~DataCellState() = default;

void DataCellState::Fail(Entry& entry, const std::string& message, Progress& progress) {
  log_.Add(entry.error_kind, message);
  progress.Stop();
}

// Runs one step of a column's generator. A failure is logged and stops the run; the column's
// rule is broken for the rest of it, so it gives no further values. False when no value came.
template <typename Step>
inline bool DataCellState::Attempt(Entry& e, Progress& progress, Step&& step) {
  if (e.failed) return false;
  try {
    if (!e.pending_error.empty()) throw GenerationError(e.pending_error);
    step();
    return true;
  } catch (const std::exception& ex) {
    e.failed = true;
    Fail(e, ex.what(), progress);
    return false;
  }
}

inline void DataCellState::GeneratorValue(Entry& e, std::string& out, Progress& progress) {
  if (!Attempt(e, progress, [&] { e.generator->Next(out); })) out.clear();
}

inline void DataCellState::CellValue(Entry& e, std::int64_t row, std::string& out,
                                     Progress& progress) {
  MakeCellValue(e, row, out, progress);
  if (e.nulls && e.nulls->Next()) out.clear();
}

inline void DataCellState::MakeCellValue(Entry& e, std::int64_t row, std::string& out,
                                         Progress& progress) {
  switch (e.kind) {
    case EntryKind::Generator:
      GeneratorValue(e, out, progress);
      return;
    case EntryKind::Source:
      out.clear();
      try {
        e.source->Value(row, out);
      } catch (const std::exception& ex) {
        out.clear();
        std::string text = std::string("GetDataCell ") + ex.what();
        if (errors_.empty() || errors_.back() != text) errors_.push_back(std::move(text));
      }
      return;
    case EntryKind::Empty:
      out.clear();
      return;
  }
}

void DataCellState::DrawRow(std::int64_t row, std::span<std::string> values,
                            std::span<DrawnValue> drawn, Progress& progress) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.split) {
      CellValue(e, row, values[i], progress);
    } else if (!Attempt(e, progress, [&] { e.split->Draw(drawn[i]); })) {
      drawn[i].empty = true;
      values[i].clear();
    } else {
      drawn[i].empty = false;
      if (e.nulls && e.nulls->Next()) {
        drawn[i].empty = true;
        values[i].clear();
      }
    }
  }
}

bool DataCellState::PassesByJump() const {
  for (const Entry& e : entries_) {
    if (e.kind == EntryKind::Empty) continue;
    if (e.kind != EntryKind::Generator || !e.pending_error.empty() || e.failed) return false;
    // A Null % stream is replayed with its column's values.
    if (e.nulls) return false;
    const SkippableGenerator* skip = SkippableOf(*e.generator);
    if (!skip || !skip->DrawsPerValue()) return false;
  }
  return true;
}

bool DataCellState::PassRows(std::int64_t rows, Progress& progress) {
  if (rows <= 0) return true;
  if (PassesByJump()) {
    // The columns draw one after the other in each row, so rows x (the row's draws) draws
    // pass, whatever order they came in.
    std::uint64_t per_row = 0;
    for (Entry& e : entries_) {
      if (e.kind != EntryKind::Generator) continue;
      SkippableGenerator* skip = SkippableOf(*e.generator);
      per_row += *skip->DrawsPerValue();
      skip->SkipValues(static_cast<std::uint64_t>(rows));
    }
    random_.Advance(JumpAhead(per_row * static_cast<std::uint64_t>(rows)));
    return true;
  }
  std::vector<std::string> values(entries_.size());
  std::vector<DrawnValue> drawn(entries_.size());
  for (std::int64_t r = 1; r <= rows; ++r) {
    DrawRow(r, values, drawn, progress);
    if (!progress.Running()) return false;
  }
  return true;
}

std::optional<DataCellState::RenderFailure> DataCellState::RenderRows(
    std::span<std::string> values, std::span<const DrawnValue> drawn) const {
  // Column by column: each column's renderings run as one loop of one class.
  const std::size_t columns = entries_.size();
  const std::size_t rows = columns ? values.size() / columns : 0;
  std::optional<RenderFailure> first;
  std::string error;
  for (std::size_t k = 0; k < split_columns_.size(); ++k) {
    const std::size_t i = split_columns_[k];
    const std::size_t failed =
        renderers_[k]->RenderMany(drawn.data() + i, values.data() + i, rows, columns, error);
    // Within one row the leftmost column's failure comes first, as when values are made
    // one after the other.
    if (failed < rows && (!first || static_cast<std::int64_t>(failed) < first->row))
      first = RenderFailure{static_cast<std::int64_t>(failed), i, error};
  }
  return first;
}

void DataCellState::ReportRenderFailure(const RenderFailure& failure, Progress& progress) {
  Entry& e = entries_[failure.column];
  e.failed = true;
  Fail(e, failure.message, progress);
}

void DataCellState::GetDataCell(std::int64_t row, int column, std::string& out,
                                Progress& progress) {
  CellValue(entries_[static_cast<std::size_t>(column - 1)], row, out, progress);
}

}  // namespace qz
