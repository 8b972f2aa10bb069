#include "buildgrid/store_text.h"

#include <stdexcept>

namespace qz {

void WriteStoreText(const BuildStore& store, const DataProfile& profile, int rows, ByteSink& sink) {
  int columns = profile.RowCount();
  for (int c = 1; c <= columns; ++c) {
    if (c > 1) sink.Append('\t');
    sink.Append(profile.Text(Col::Name, profile.DataRowAt(c)));
  }
  sink.Append("\r\n");
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (c > 1) sink.Append('\t');
      sink.Append(store.CellText(c, r));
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
    sink.Commit();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qz
