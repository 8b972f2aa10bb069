#pragma once
#include "generation/column_source.h"
#include "generation/file_scan.h"

namespace qz {

// ScanFiles ("S") columns: the build run writes a scan straight into the row's column; the
// direct export takes the entries of one scan one per output row. Problems are told to report,
// the running scan's texts to status.
class FileScanColumns : public ColumnSource {
 public:
  FileScanColumns(ScanReporter report, ScanStatus status);
  bool FillColumn(const ColumnFill& fill) override;
  std::unique_ptr<CellSource> MakeCells(const ExportColumn& column, std::int64_t rows,
                                        const GenerationContext& ctx) override;

 private:
  ScanReporter report_;
  ScanStatus status_;
};

// Registers the scans under "S".
void UseFileScan(ColumnSources& sources, ScanReporter report, ScanStatus status = {});

}  // namespace qz
