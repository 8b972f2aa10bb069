// The build grid's largest size (100000 rows x 250 columns) exported as the build window
// exports it: comma-separated text (the yardstick), a new .xlsx and a new .docx (Standard
// lines). Each format runs in a process of its own, so the peaks do not mix; each process
// fills the store first (the same cells for every format: integers, two-decimal numbers,
// dates, words and logicals), then writes. Reports the write's CPU and wall seconds, the file's
// size and the process's peak resident memory.
//
//   office_export_bench                      all three formats, one process each
//   office_export_bench FORMAT [ROWS] [COLS] one format (text, xlsx or docx)
//
// Whole-process ratios against the text export, with the machine's noise paired out:
//   farm-bench --timeout 900 --vs 'build/bench/office_export_bench text' --
//       build/bench/office_export_bench xlsx
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "buildgrid/build_store.h"
#include "export/grid_export.h"
#include "export/office_export.h"

namespace qz {
namespace {

const char* const kTypes[] = {"Integers", "FloatPoint", "Dates", "Mixed", "Logical"};

long PeakResidentKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void FillStore(BuildStore& store, int rows, int columns) {
  std::uint64_t state = 88172645463325252ull;
  auto next = [&state](std::uint64_t n) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % n;
  };
  char buf[32];
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      switch ((c - 1) % 5) {
        case 0:
          std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(next(2000000)) - 1000000);
          break;
        case 1:
          std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(next(10000000)) / 100.0);
          break;
        case 2:
          std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", 1 + static_cast<int>(next(12)),
                        1 + static_cast<int>(next(28)), 1950 + static_cast<int>(next(70)));
          break;
        case 3: {
          const int n = 4 + static_cast<int>(next(9));
          for (int i = 0; i < n; ++i) buf[i] = static_cast<char>('a' + next(26));
          buf[n] = '\0';
          break;
        }
        default:
          std::snprintf(buf, sizeof buf, "%s", next(2) ? "True" : "False");
      }
      store.SetCellText(c, r, buf);
    }
  }
}

int RunOne(const std::string& format, int rows, int columns) {
  DataProfile profile;
  profile.SetRowCount(columns);
  for (int r = 1; r <= columns; ++r) {
    profile.SetCell(Col::Id, r, "G");
    profile.SetCell(Col::Name, r, "Field" + std::to_string(r));
    profile.SetCell(Col::Type, r, kTypes[(r - 1) % 5]);
    profile.SetCell(Col::Format, r, (r - 1) % 5 == 2 ? "MM/dd/yyyy" : "x");
  }
  BuildStore store;
  FillStore(store, rows, columns);
  const auto export_columns = ExportColumns(profile);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("qz_office_bench." + format)).string();
  SilentProgress progress;
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::string error;
  std::int64_t written = 0;
  if (format == "text") {
    auto writer = MakeGridTextWriter(export_columns, GridTextSettings{});
    const GridExportResult r = ExportGridToFile(store, columns, rows, *writer, path, progress);
    error = r.error;
    written = r.rows;
  } else if (format == "xlsx") {
    const OfficeResult r = WriteGridXlsx(store, export_columns, rows, path, {}, progress);
    error = r.error;
    written = r.rows;
  } else if (format == "docx") {
    const OfficeResult r = WriteGridDocx(store, export_columns, rows, path, {}, progress);
    error = r.error;
    written = r.rows;
  } else {
    std::fprintf(stderr, "unknown format %s\n", format.c_str());
    return 2;
  }
  const double cpu1 = CpuSeconds();
  const auto t1 = std::chrono::steady_clock::now();
  const auto bytes = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
  std::filesystem::remove(path);
  std::printf(
      "%s %d x %d: write %.2f s CPU (%.2f s wall), %.1f MB, %lld rows; peak resident %.0f MB%s\n",
      format.c_str(), rows, columns, cpu1 - cpu0, std::chrono::duration<double>(t1 - t0).count(),
      static_cast<double>(bytes) / 1048576.0, static_cast<long long>(written),
      static_cast<double>(PeakResidentKb()) / 1024.0, error.empty() ? "" : (" " + error).c_str());
  return error.empty() && written == rows ? 0 : 1;
}

}  // namespace
}  // namespace qz

int main(int argc, char** argv) {
  if (argc >= 2) {
    const int rows = argc >= 3 ? std::atoi(argv[2]) : 100000;
    const int columns = argc >= 4 ? std::atoi(argv[3]) : 250;
    return qz::RunOne(argv[1], rows, columns);
  }
  int status = 0;
  for (const char* format : {"text", "xlsx", "docx"})
    status |= std::system((std::string(argv[0]) + " " + format).c_str());
  return status == 0 ? 0 : 1;
}
