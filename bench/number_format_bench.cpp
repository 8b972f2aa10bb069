// Values per second for FormatNumber by pattern, and for 100000-row Numbers and Integers
// columns generated into the build store.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "generation/number_format.h"
#include "platform/error_log.h"
#include "platform/progress.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Processor time of this process: on a shared, busy machine the wall clock also counts
// other programs' turns.
double CpuSeconds() {
  // CLOCK_PROCESS_CPUTIME_ID sums the CPU time of all threads of this process, not the wall clock.
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BenchPattern(const char* pattern, const std::vector<double>& values, int rounds) {
  std::string out;
  std::size_t bytes = 0;
  auto t0 = Clock::now();
  double c0 = CpuSeconds();
  for (int r = 0; r < rounds; ++r)
    for (double v : values) {
      out.clear();
      // The decimal point and group separator are passed as '.' and ',' rather than taken from a
      // format set.
      qz::FormatNumberTo(out, v, pattern, '.', ',');
      bytes += out.size();
    }
  double s = Seconds(t0);
  double c = CpuSeconds() - c0;
  // Values formatted: with the million values and 5 rounds this is 5000000, so 2.5 CPU seconds
  // reads as 2.0 M values/s.
  double n = static_cast<double>(values.size()) * rounds;
  std::printf("FormatNumber %-16s %6.1f M values/s per CPU second, %6.1f M/s wall (%zu bytes)\n",
              (std::string("\"") + pattern + "\"").c_str(), n / c / 1e6, n / s / 1e6, bytes);
}

// Each of the 20 rounds makes a new generator and fills rows 1 to n of store column 1, writing
// over the previous round, so the rate covers generation plus storing.
void BenchColumn(const char* label, qz::TSelectTypez type, const qz::FormatRule& rule) {
  qz::RandomSource random;
  random.SetSeed(123456789);
  qz::FormatSet formats;
  qz::DateOrder date_order = qz::DateOrder::MonthDayYear;
  qz::GenerationContext ctx{random, formats, date_order};
  qz::BuildStore& store = qz::TheBuildStore();
  qz::SilentProgress progress;
  qz::ErrorLog log;
  // n is the store's row limit, and the rate's total is n times the 20 rounds.
  const int n = qz::kMaxBuildRows;
  const int rounds = 20;
  auto t0 = Clock::now();
  double c0 = CpuSeconds();
  for (int r = 0; r < rounds; ++r) {
    auto gen = qz::TheGeneratorRegistry().Create(type, ctx);
    // A failed fill stops this column at once and prints the log's last line.
    if (!qz::FillColumn(*gen, rule, qz::ErrorKindOfType(type), 1, n, store, progress, log)) {
      std::printf("%s failed: %s\n", label, log.Lines().back().c_str());
      return;
    }
  }
  double s = Seconds(t0);
  double c = CpuSeconds() - c0;
  double total = static_cast<double>(n) * rounds;
  // Row 1's stored text is printed as a sample of what the rule produced.
  std::printf("%-40s %6.1f M values/s per CPU second, %6.1f M/s wall (%d rows; row 1 \"%s\")\n",
              label, total / c / 1e6, total / s / 1e6, n,
              std::string(store.CellText(1, 1)).c_str());
}
}  // namespace

int main() {
  // Values as the generators make them: a few digits before and after the point.
  std::vector<double> values;
  qz::RandomSource random;
  random.SetSeed(42);
  for (int i = 0; i < 1000000; ++i) {
    // A value is a whole draw shifted down by a million plus thousandths: draws 1500000 and 250
    // give 500000.25.
    double v = static_cast<double>(random.Random(2000000)) - 1000000.0;
    values.push_back(v + static_cast<double>(random.Random(1000)) / 1000.0);
  }
  BenchPattern("#,##0.00", values, 5);
  BenchPattern("0.00", values, 5);
  BenchPattern("0.0000000e+00", values, 5);
  BenchPattern("", values, 5);
  // A pattern with semicolon-separated sections and a quoted literal.
  BenchPattern("0;(0);'zero'", values, 5);

  BenchColumn("Numbers random \"#,##0.00\" column", qz::TSelectTypez::Number,
              {"#,##0.00", "Rand", "-1000000.25", "1000000.75", ""});
  BenchColumn("Numbers ascending \"#,##0.00\" column", qz::TSelectTypez::Number,
              {"#,##0.00", "Sequ", "0.5", "200000", "LH"});
  BenchColumn("Integers random column", qz::TSelectTypez::Integers,
              {"Long Integer", "Rand0", "-2147483646", "2147483646", ""});
  return 0;
}
