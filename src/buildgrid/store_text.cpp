/*
 * Streams the build store into a sink as tab-separated text: one header line of column names, then
 * one line per row. It also wraps that in a file write that replaces its target only after the
 * whole text has gone through without error.
 */
#include "buildgrid/store_text.h"

#include <stdexcept>

#include "platform/split_text.h"

namespace qz {

void WriteStoreText(const BuildStore& store, const DataProfile& profile, int rows, ByteSink& sink) {
  // The profile's rows describe the grid's columns, so its row count is the column count.
  int columns = profile.RowCount();
  for (int c = 1; c <= columns; ++c) {
    if (c > 1) sink.Append('\t');
    sink.Append(profile.Text(Col::Name, profile.DataRowAt(c)));
  }
  sink.Append("\r\n");
  std::string flat;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (c > 1) sink.Append('\t');
      const std::string_view v = store.CellText(c, r);
      if (v.find_first_of(kFieldBreaks) == std::string_view::npos) {
        sink.Append(v);
        continue;
      }
      // Unquoted text: a tab or line break inside a value would split the row.
      flat.assign(v);
      // The copy into flat, reused across cells, is made only for values holding a break; all
      // other values go to the sink unchanged.
      FlattenFieldBreaks(flat.data(), flat.data() + flat.size());
      sink.Append(flat);
    }
    sink.Append("\r\n");
  }
  sink.Flush();
}

std::string WriteStoreTextFile(const BuildStore& store, const DataProfile& profile, int rows,
                               const std::string& path, const std::string& input) {
  try {
    FileSink sink(path, input);
    WriteStoreText(store, profile, rows, sink);
    // Reached only when every row was written; any throw skips it and returns the exception's text
    // instead.
    sink.Commit();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qz
