#include "buildgrid/store_text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qz {

bool WriteStoreText(const BuildStore& store, const DataProfile& profile, int rows,
                    std::ostream& out) {
  int columns = profile.RowCount();
  std::string block;
  for (int c = 1; c <= columns; ++c) {
    if (c > 1) block += '\t';
    block += profile.Text(Col::Name, profile.DataRowAt(c));
  }
  block += "\r\n";
  constexpr std::size_t kBlock = 1 << 20;
  block.reserve(kBlock + 4096);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (c > 1) block += '\t';
      block.append(store.CellText(c, r));
    }
    block += "\r\n";
    if (block.size() >= kBlock) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.flush();
  return static_cast<bool>(out);
}

std::string WriteStoreTextFile(const BuildStore& store, const DataProfile& profile, int rows,
                               const std::string& path) {
  std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + path;
    if (!WriteStoreText(store, profile, rows, out)) {
      out.close();
      std::remove(tmp.c_str());
      return "cannot write " + path;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return "cannot write " + path + ": " + ec.message();
  }
  return {};
}

}  // namespace qz
