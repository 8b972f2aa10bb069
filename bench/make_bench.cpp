// The make run without a window, 100000 rows of a mixed profile of 50 and of 250 columns:
// fill run into the build store, then the store written as tab-separated text (what
// `quintara-cli make` does). Reports CPU seconds and peak resident memory per size; each size
// runs in a process of its own so the peaks do not mix.
//
// Value generation is not what this measures: the types' own generators are replaced by
// small stand-ins of similar output (random integers, two-decimal numbers, dates, words,
// logicals), so the figures show the run, the store and the writer. For a profile of real
// generators use: /usr/bin/time -v quintara-cli make PROFILE --rows 100000 -o out.txt
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "buildgrid/build_store.h"
#include "buildgrid/fill_run.h"
#include "buildgrid/store_text.h"
#include "generation/value_generator.h"

namespace qz {
namespace {

class StandIn : public ValueGenerator {
 public:
  StandIn(RandomSource& random, int kind) : random_(random), kind_(kind) {}
  bool Begin(const FormatRule&, std::int64_t) override { return true; }
  void Next(std::string& out) override {
    char buf[32];
    char* end = buf;
    switch (kind_) {
      case 0:  // integer
        end = std::to_chars(buf, buf + 32, random_.Random(2000000) - 1000000).ptr;
        break;
      case 1:  // two decimals
        end = std::to_chars(buf, buf + 32, static_cast<double>(random_.Random(10000000)) / 100.0,
                            std::chars_format::fixed, 2)
                  .ptr;
        break;
      case 2: {  // mm/dd/yyyy
        int m = 1 + static_cast<int>(random_.Random(12)),
            d = 1 + static_cast<int>(random_.Random(28));
        int y = 1950 + static_cast<int>(random_.Random(70));
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
        end = buf + 10;
        break;
      }
      case 3: {  // word of 4 to 12 letters
        int n = 4 + static_cast<int>(random_.Random(9));
        for (int i = 0; i < n; ++i) buf[i] = static_cast<char>('a' + random_.Random(26));
        end = buf + n;
        break;
      }
      default:  // logical
        out = random_.Random(2) ? "True" : "False";
        return;
    }
    out.assign(buf, end);
  }

 private:
  RandomSource& random_;
  int kind_;
};

const TSelectTypez kTypes[] = {TSelectTypez::Integers, TSelectTypez::FloatPoint,
                               TSelectTypez::Dates, TSelectTypez::Mixed, TSelectTypez::Logical};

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

int RunOne(int columns, int rows) {
  for (int k = 0; k < 5; ++k)
    TheGeneratorRegistry().Register(kTypes[k], [k](const GenerationContext& ctx) {
      return std::make_unique<StandIn>(ctx.random, k);
    });
  DataProfile profile;
  profile.SetRowCount(columns);
  for (int r = 1; r <= columns; ++r) {
    profile.SetCell(Col::Id, r, "G");
    profile.SetCell(Col::Name, r, "Field" + std::to_string(r));
    profile.SetCell(Col::Type, r, TypeName(kTypes[(r - 1) % 5]));
  }
  SilentProgress progress;
  FillRunEnv env;
  double cpu0 = CpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  FillRunResult result = RunFill(profile, rows, TheBuildStore(), progress, env);
  double cpu1 = CpuSeconds();
  auto t1 = std::chrono::steady_clock::now();
  std::string path = (std::filesystem::temp_directory_path() / "qz_make_bench.txt").string();
  std::string error = WriteStoreTextFile(TheBuildStore(), profile, rows, path);
  double cpu2 = CpuSeconds();
  auto t2 = std::chrono::steady_clock::now();
  auto bytes = std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0;
  std::filesystem::remove(path);
  std::printf(
      "%d x %d: fill %.2f s CPU (%.2f s wall), write %.1f MB %.2f s CPU (%.2f s wall), "
      "total %.2f s CPU; store %.0f MB; peak resident %.0f MB%s%s\n",
      rows, columns, cpu1 - cpu0, std::chrono::duration<double>(t1 - t0).count(),
      static_cast<double>(bytes) / 1048576.0, cpu2 - cpu1,
      std::chrono::duration<double>(t2 - t1).count(), cpu2 - cpu0,
      static_cast<double>(TheBuildStore().MemoryBytes()) / 1048576.0,
      static_cast<double>(PeakResidentKb()) / 1024.0, result.stopped ? " (STOPPED)" : "",
      error.empty() ? "" : (" " + error).c_str());
  return result.stopped || !error.empty() ? 1 : 0;
}

}  // namespace
}  // namespace qz

int main(int argc, char** argv) {
  if (argc == 3) return qz::RunOne(std::atoi(argv[1]), std::atoi(argv[2]));
  int status = 0;
  for (int columns : {50, 250}) {
    std::string command = std::string(argv[0]) + " " + std::to_string(columns) + " 100000";
    status |= std::system(command.c_str());
  }
  return status == 0 ? 0 : 1;
}
