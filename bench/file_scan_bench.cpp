// Scans a folder tree (argument 1, default /usr) with and without the status texts a desktop
// scan shows, reporting CPU time per file found and how many texts were shown: the "Found"
// text is throttled, so the two runs should cost the same.
#include <cstdio>
#include <ctime>
#include <string>

#include "generation/file_scan.h"

namespace {

struct Run {
  double seconds = 0;
  long files = 0;
  long texts = 0;
};

Run Scan(const std::string& folder, bool with_status) {
  qz::ScanRule rule = qz::ReadScanRule(qz::ScanFolderFormat(folder, "*.*"), "0|0|_|4");
  qz::ScanOptions options = qz::ScanOptionsOf(rule, 200000);
  qz::FormatSet formats;
  qz::SilentProgress progress;
  Run run;
  qz::ScanStatus status;
  if (with_status) status = [&run](const std::string&) { ++run.texts; };
  const std::clock_t t0 = std::clock();
  qz::RunScan(
      rule, options, [&run](std::int64_t, const std::string&) { ++run.files; }, {}, progress,
      formats, status);
  run.seconds = static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "/usr";
  Scan(folder, false);  // warm the file system caches
  for (bool with_status : {false, true}) {
    const Run r = Scan(folder, with_status);
    std::printf("%-22s %8ld files  %8.0f ns/file (CPU)  %6ld texts\n",
                with_status ? "with status texts" : "without status texts", r.files,
                r.seconds * 1e9 / (r.files ? r.files : 1), r.texts);
  }
  return 0;
}
