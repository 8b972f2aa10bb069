#include "export/name_columns.h"

#include <charconv>

#include "buildgrid/build_store.h"
#include "export/data_cell.h"
#include "generation/name_data.h"
#include "generation/row_kind_dispatch.h"

namespace qz {

namespace {

// The generators' own failure texts.
const char* LoadFailure(NameKind kind) {
  return kind == NameKind::Business ? "Error in loading file B"
                                    : "Error in loading file People.dat";
}

// Loads the file once; a file missing or cut short logs its reason.
bool LoadKind(NameKind kind, const std::string& folder, ErrorLog& log) {
  std::string error;
  if (TheNameData(kind).Load(folder, error)) return true;
  log.Add(ErrorKind::ExternalFile, error);
  return false;
}

RowKindFiller NameFiller(NameKind kind, std::string folder) {
  return [kind, folder](const DataProfile&, int column, int, const std::string& number, int n,
                        BuildStore& store, Progress& progress, const FillContext& fill) {
    NameData& data = TheNameData(kind);
    if (!LoadKind(kind, folder, fill.log)) {
      fill.log.Add(ErrorKind::ExternalFile, LoadFailure(kind));
      progress.Stop();
      return false;
    }
    int field = 0;
    std::from_chars(number.data(), number.data() + number.size(), field);
    const FormatSet& formats = fill.generation.formats;
    const DateOrder order = fill.generation.date_order;
    std::string value;
    progress.SetRowBar(0);
    for (int i = 1; i <= n; ++i) {
      data.FieldText((i - 1) % data.Records() + 1, field, value, formats, order);
      store.SetCellText(column, i, value);
      progress.SetRowBar(static_cast<int>(static_cast<std::int64_t>(i) * 100 / n));
      progress.Pump();
    }
    return true;
  };
}

// The export stops before its first row when the file does not load, logging what the
// build run's filler logs: the reason, then the generator's failure.
void UseKind(NameKind kind, char code, const std::string& folder) {
  RegisterRowKindFiller(code, NameFiller(kind, folder));
  SetNamePreparation(code, [kind, folder](ErrorLog& log, std::string&) {
    if (LoadKind(kind, folder, log)) return true;
    log.Add(ErrorKind::ExternalFile, LoadFailure(kind));
    return false;
  });
  NameData& data = TheNameData(kind);
  SetNameRecords(code, {data.Records(), [&data](int record, int field, std::string& out,
                                                const GenerationContext& ctx) {
                          data.FieldText(record, field, out, ctx.formats, ctx.date_order);
                        }});
}

}  // namespace

void UseNameData(const std::string& data_folder) {
  UseKind(NameKind::Business, 'B', data_folder);
  UseKind(NameKind::People, 'P', data_folder);
}

}  // namespace qz
