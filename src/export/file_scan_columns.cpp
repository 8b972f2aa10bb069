/*
 * FileScanColumns is the column source registered under "S". FillColumn reads the scan rule from
 * the row's Format and Range cells and caps the entries at the lesser of the Stop number and n. It
 * writes each entry into the build store's column at the entry's count. MakeCells instead returns
 * a ScanListSource, which runs the scan on its first Value call and hands out the entries in
 * order, then empty text once they run out.
 */
#include "export/file_scan_columns.h"

// ScanFiles columns: the build run writes a scan straight into the row's column; the direct
// export takes the entries of one scan one per output row.
#include <charconv>

#include "buildgrid/build_store.h"
#include "generation/file_scan.h"
#include "generation/row_kind_dispatch.h"

namespace qz {

namespace {

// from_chars leaves v at 0 when the text has no leading number, so "" gives 0 and "12abc" gives
// 12.
std::int64_t StopNumber(const std::string& stop) {
  std::int64_t v = 0;
  std::from_chars(stop.data(), stop.data() + stop.size(), v);
  return v;
}

class ScanListSource : public CellSource {
 public:
  ScanListSource(ScanRule rule, std::int64_t limit, ScanReporter report, ScanStatus status,
                 const GenerationContext& ctx)
      : rule_(std::move(rule)),
        limit_(limit),
        report_(std::move(report)),
        ctx_(ctx),
        status_(std::move(status)) {}
  // The row number is ignored: entries go out in call order, one per call.
  void Value(std::int64_t, std::string& out) override {
    if (!built_) Build();
    out = next_ < entries_.size() ? entries_[next_++] : std::string();
  }

 private:
  void Build() {
    built_ = true;
    ScanOptions options = ScanOptionsOf(rule_, limit_);
    options.list_form = true;
    options.date_order = ctx_.date_order;
    // The reservation is capped at kScanListCap however large the limit is.
    entries_.reserve(static_cast<std::size_t>(std::min(limit_, kScanListCap)));
    // The list scan drives no progress bar of its own.
    SilentProgress progress;
    RunScan(
        rule_, options, [this](std::int64_t, const std::string& e) { entries_.push_back(e); },
        report_, progress, ctx_.formats, status_);
  }

  ScanRule rule_;
  std::int64_t limit_;
  ScanReporter report_;
  // Held by value, so the source keeps its own copy of the context it was made with.
  GenerationContext ctx_;
  ScanStatus status_;
  bool built_ = false;
  std::vector<std::string> entries_;
  std::size_t next_ = 0;
};

}  // namespace

FileScanColumns::FileScanColumns(ScanReporter report, ScanStatus status)
    : report_(std::move(report)), status_(std::move(status)) {}

bool FileScanColumns::FillColumn(const ColumnFill& fill) {
  const DataProfile& profile = fill.profile;
  ScanRule rule = ReadScanRule(profile.Text(Col::Format, fill.data_row),
                               profile.Text(Col::Range, fill.data_row));
  std::int64_t limit =
      std::min<std::int64_t>(StopNumber(profile.Text(Col::Stop, fill.data_row)), fill.n);
  ScanOptions options = ScanOptionsOf(rule, limit);
  options.date_order = fill.generation.date_order;
  fill.progress.SetRowBar(0);
  BuildStore& store = fill.store;
  const int column = fill.column;
  RunScan(
      rule, options,
      [&store, column](std::int64_t count, const std::string& entry) {
        // The entry's count is the row index in the column, narrowed to int.
        store.SetCellText(column, static_cast<int>(count), entry);
      },
      report_, fill.progress, fill.generation.formats, status_);
  return true;
}

std::unique_ptr<CellSource> FileScanColumns::MakeCells(const ExportColumn& column,
                                                       std::int64_t rows,
                                                       const GenerationContext& ctx) {
  // A Stop with no number gives a limit of 0.
  std::int64_t limit = std::min(StopNumber(column.rule.stop), rows);
  return std::make_unique<ScanListSource>(ReadScanRule(column.rule.format, column.rule.range),
                                          limit, report_, status_, ctx);
}

void UseFileScan(ColumnSources& sources, ScanReporter report, ScanStatus status) {
  // Each call registers a new instance under "S", with report and status moved into it.
  sources.Register("S", std::make_shared<FileScanColumns>(std::move(report), std::move(status)));
}

}  // namespace qz
