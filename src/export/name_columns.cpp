#include "export/name_columns.h"

#include <charconv>

#include "buildgrid/build_store.h"
#include "generation/name_data.h"
#include "generation/row_kind_dispatch.h"

namespace qz {

namespace {

// A name list's records as a column's values: the field the column's Id numbers, the record
// following the output row.
class NameSource : public CellSource {
 public:
  NameSource(NameRecords records, int field, const GenerationContext& ctx)
      : records_(std::move(records)), field_(field), ctx_(ctx) {}
  void Value(std::int64_t row, std::string& out) override {
    // Every column of one row takes the same record, so a name and its address match.
    int record = static_cast<int>((row - 1) % records_.count) + 1;
    records_.field(record, field_, out, ctx_);
  }

 private:
  NameRecords records_;
  int field_;
  GenerationContext ctx_;
};

// The generators' own failure texts.
const char* LoadFailure(NameKind kind) {
  return kind == NameKind::Business ? "Error in loading file B"
                                    : "Error in loading file People.dat";
}

// Loads the file once; a file missing or cut short logs its reason, then the generator's
// failure.
bool LoadKind(NameKind kind, const std::string& folder, ErrorLog& log) {
  std::string error;
  if (TheNameData(kind).Load(folder, error)) return true;
  log.Add(ErrorKind::ExternalFile, error);
  log.Add(ErrorKind::ExternalFile, LoadFailure(kind));
  return false;
}

std::function<bool(const ColumnFill&)> NameFiller(NameKind kind, std::string folder) {
  return [kind, folder](const ColumnFill& fill) {
    NameData& data = TheNameData(kind);
    if (!LoadKind(kind, folder, fill.log)) {
      fill.progress.Stop();
      return false;
    }
    int field = 0;
    std::from_chars(fill.number.data(), fill.number.data() + fill.number.size(), field);
    const FormatSet& formats = fill.generation.formats;
    const DateOrder order = fill.generation.date_order;
    std::string value;
    fill.progress.SetRowBar(0);
    for (int i = 1; i <= fill.n; ++i) {
      data.FieldText((i - 1) % data.Records() + 1, field, value, formats, order);
      fill.store.SetCellText(fill.column, i, value);
      fill.progress.SetRowBar(static_cast<int>(static_cast<std::int64_t>(i) * 100 / fill.n));
      fill.progress.Pump();
    }
    return true;
  };
}

// The export stops before its first row when the file does not load, logging what the build
// run's fill logs.
void UseKind(ColumnSources& sources, NameKind kind, char code, const std::string& folder) {
  NameData& data = TheNameData(kind);
  NameRecords records{data.Records(), [&data](int record, int field, std::string& out,
                                              const GenerationContext& ctx) {
                        data.FieldText(record, field, out, ctx.formats, ctx.date_order);
                      }};
  auto load = [kind, folder](ErrorLog& log) { return LoadKind(kind, folder, log); };
  sources.Register(std::string(1, code),
                   std::make_shared<NameColumns>(code, std::move(load), NameFiller(kind, folder),
                                                 std::move(records)));
}

// Whether a column of profile takes its values from the row kind code.
bool UsesRowKind(const DataProfile& profile, char code) {
  for (int pos = 1; pos <= profile.RowCount(); ++pos) {
    // Only the first four characters of the Id count.
    const std::string id = profile.Text(Col::Id, profile.DataRowAt(pos)).substr(0, 4);
    if (ParseRowKind(id).code == code) return true;
  }
  return false;
}

}  // namespace

NameColumns::NameColumns(char code, std::function<bool(ErrorLog& log)> load,
                         std::function<bool(const ColumnFill&)> fill_column, NameRecords records)
    : code_(code),
      load_(std::move(load)),
      fill_column_(std::move(fill_column)),
      records_(std::move(records)) {}

bool NameColumns::Prepare(const SourceRun& run, std::string&) {
  // The build run's fill loads the list itself, column by column.
  if (run.kind != RunKind::Export || !load_ || !UsesRowKind(run.profile, code_)) return true;
  return load_(run.log);
}

bool NameColumns::FillColumn(const ColumnFill& fill) {
  return fill_column_ && fill_column_(fill);
}

std::unique_ptr<CellSource> NameColumns::MakeCells(const ExportColumn& column, std::int64_t,
                                                   const GenerationContext& ctx) {
  // Only the first four characters of the Id count.
  const std::string number = ParseRowKind(column.id.substr(0, 4)).number;
  int field = 0;
  std::from_chars(number.data(), number.data() + number.size(), field);
  if (records_.count <= 0 || !records_.field || field <= 0) return nullptr;
  return std::make_unique<NameSource>(records_, field, ctx);
}

void UseNameData(ColumnSources& sources, const std::string& data_folder) {
  UseKind(sources, NameKind::Business, 'B', data_folder);
  UseKind(sources, NameKind::People, 'P', data_folder);
}

}  // namespace qz
