#pragma once
// People ("P") and Business ("B") columns: one column source per list, serving the build run
// and the direct export from the one copy of each data file.
#include <functional>
#include <memory>
#include <string>

#include "generation/column_source.h"

namespace qz {

// The records of a name list: count records, field(record, field) with both numbered from 1,
// writing the field's text into out (dates and decimals in the run's format set and date
// order). The export gives a column the field its Id numbers, every column of one row the
// same record.
struct NameRecords {
  int count = 0;
  std::function<void(int record, int field, std::string& out, const GenerationContext& ctx)> field;
};

// The columns of one name list (row kind code). The build run's fill loads the list on first
// use (a missing file logs its reason and stops the run, as a failing generator does); an
// export with columns of the list loads it before its first row and stops there, logging the
// same, when it does not load; the export reads the records it was given, and leaves the
// columns empty without them.
class NameColumns : public ColumnSource {
 public:
  // load: readies the list, logging why it could not (none: always ready); fill_column: the
  // build run's fill; records: the export's.
  NameColumns(char code, std::function<bool(ErrorLog& log)> load,
              std::function<bool(const ColumnFill&)> fill_column, NameRecords records);
  bool Prepare(const SourceRun& run, std::string& error) override;
  bool FillColumn(const ColumnFill& fill) override;
  std::unique_ptr<CellSource> MakeCells(const ExportColumn& column, std::int64_t rows,
                                        const GenerationContext& ctx) override;

 private:
  char code_;
  std::function<bool(ErrorLog& log)> load_;
  std::function<bool(const ColumnFill&)> fill_column_;
  NameRecords records_;
};

// Registers the People and Business lists of the files in data_folder under "P" and "B".
void UseNameData(ColumnSources& sources, const std::string& data_folder);

}  // namespace qz
