// Fills all 250 x 100000 build store cells with 8-12 character values, reads them back, and
// reports seconds and peak resident memory.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "buildgrid/build_store.h"

namespace {
// Returns the peak resident set size in kB from the VmHWM line of the Linux process status file,
// or -1 when no such line can be read.
long PeakResidentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
}  // namespace

int main() {
  using clock = std::chrono::steady_clock;
  auto& store = qz::TheBuildStore();
  char value[16];
  auto t0 = clock::now();
  for (int c = 1; c <= qz::kMaxBuildColumns; ++c)
    for (int r = 1; r <= qz::kMaxBuildRows; ++r) {
      // The length cycles through 8 to 12 with r + c; for example, r = 1 and c = 1 give 10.
      int len = 8 + (r + c) % 5;
      // The letters depend on r, c and i, so neighbouring cells hold different texts.
      for (int i = 0; i < len; ++i) value[i] = static_cast<char>('a' + (r * 7 + c + i) % 26);
      store.SetCellText(c, r, std::string_view(value, static_cast<size_t>(len)));
    }
  auto t1 = clock::now();
  std::size_t bytes = 0;
  for (int c = 1; c <= qz::kMaxBuildColumns; ++c)
    for (int r = 1; r <= qz::kMaxBuildRows; ++r) bytes += store.CellText(c, r).size();
  auto t2 = clock::now();
  std::printf("fill 25,000,000 cells: %.2f s\n", std::chrono::duration<double>(t1 - t0).count());
  std::printf("read back %zu bytes: %.2f s\n", bytes,
              std::chrono::duration<double>(t2 - t1).count());
  std::printf("store holds %.1f MB; peak resident %.1f MB\n", store.MemoryBytes() / 1048576.0,
              PeakResidentKb() / 1024.0);
  return 0;
}
