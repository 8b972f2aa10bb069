// libFuzzer target: writing the grid into an existing workbook whose sheet holds any bytes.
// The sheet's rows and cells (their r references above all) come from the file, so a damaged
// sheet must be refused or rewritten without reading outside the document or overflowing.
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "buildgrid/build_store.h"
#include "export/data_cell.h"
#include "export/office_export.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace {

struct Grid {
  std::unique_ptr<qz::DataProfile> profile = std::make_unique<qz::DataProfile>();
  std::unique_ptr<qz::BuildStore> store = std::make_unique<qz::BuildStore>();
  std::vector<qz::ExportColumn> columns;
};

// Two columns (text and a number) of two rows, and a fresh workbook made from them once.
const Grid& TheGrid() {
  static const Grid grid = [] {
    Grid g;
    for (const char* type : {"Characters", "Integers"}) {
      const int r = g.profile->AddRow();
      g.profile->SetCell(qz::Col::Id, r, "G");
      g.profile->SetCell(qz::Col::Name, r, type);
      g.profile->SetCell(qz::Col::Type, r, type);
      g.profile->SetCell(qz::Col::Width, r, "5");
    }
    g.columns = qz::ExportColumns(*g.profile);
    for (int row = 1; row <= 2; ++row) {
      g.store->SetCellText(1, row, "x");
      g.store->SetCellText(2, row, "7");
    }
    return g;
  }();
  return grid;
}

std::string Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/quintara-workbook-fuzz-XXXXXX";
    const char* made = ::mkdtemp(name);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Grid& g = TheGrid();
  qz::SilentProgress progress;
  const std::string base = Folder() + "/base.xlsx", book = Folder() + "/book.xlsx";
  if (!std::filesystem::exists(base) &&
      !qz::WriteGridXlsx(*g.store, g.columns, 2, base, {1, 1, 1}, progress).error.empty())
    std::abort();
  std::filesystem::copy_file(base, book, std::filesystem::copy_options::overwrite_existing);
  int error = 0;
  zip_t* zip = zip_open(book.c_str(), 0, &error);
  if (!zip) std::abort();
  zip_source_t* sheet = zip_source_buffer(zip, data, size, 0);
  if (!sheet || zip_file_add(zip, "xl/worksheets/sheet1.xml", sheet, ZIP_FL_OVERWRITE) < 0)
    std::abort();
  if (zip_close(zip) != 0) std::abort();
  // Inside the sheet, and at its right edge where the columns are cut.
  qz::UpdateGridXlsx(*g.store, g.columns, 2, book, {1, 2, 3}, progress);
  qz::UpdateGridXlsx(*g.store, g.columns, 1, book, {1, qz::kMaxExcelColumn, 1}, progress);
  return 0;
}
