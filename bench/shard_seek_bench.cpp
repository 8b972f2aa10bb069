// Starting a shard deep inside a run. A profile whose rules all take a fixed number of draws
// per row (integers: sequences and random values) passes over the rows before the shard by
// jumping the random source ahead; the bench starts a 1000-row shard at row 10^9 and reports
// the time (goal: under 2 s). A profile with a rule of varying draws (Number) replays its
// draws instead: the bench compares passing over 10^6 rows with writing them.
//
// usage: shard_seek_bench [--first-row R]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "export/export_writer.h"
#include "generation/value_generator.h"
#include "platform/progress.h"
#include "profile/data_profile.h"

namespace {

using namespace qz;

void AddRule(DataProfile& p, const char* name, const char* type, const char* format,
             const char* range, const char* start, const char* stop, const char* order) {
  const int r = p.AddRow();
  const char* cells[] = {"G", name, type, format, range, start, stop, order, "12"};
  for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
  p.SetCell(Col::Done, r, 1);
}

double Seconds(const DataProfile& p, std::int64_t total, std::int64_t first, std::int64_t last,
               std::size_t* bytes) {
  TheRandom().SetSeed(12345);
  ExportSettings s;
  s.layout = ExportLayout::Csv;
  s.rows = total;
  ExportEnvironment env;
  env.first_row = first;
  env.last_row = last;
  MemorySink sink;
  SilentProgress progress;
  const auto t0 = std::chrono::steady_clock::now();
  const ExportResult r = RunExport(p, s, sink, progress, env);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!r.written) std::printf("run failed: %s\n", r.error.c_str());
  if (bytes) *bytes = sink.Bytes().size();
  return secs;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t first = 1000000000;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--first-row")) first = std::atoll(argv[i + 1]);

  auto fixed = std::make_unique<DataProfile>();
  AddRule(*fixed, "Id", "LongInteger", "Long Integer", "Sequ0", "1", "2147483646", "LH");
  AddRule(*fixed, "Quantity", "Integers", "Integer", "Rand2", "0", "32767", "");
  AddRule(*fixed, "Spread", "Integers", "Integer", "Rand0", "-500", "900", "");
  std::size_t bytes = 0;
  const double jump = Seconds(*fixed, kMaxExportRows, first, first + 999, &bytes);
  std::printf("fixed draws: 1000 rows from row %lld of %lld: %.3f s (%zu bytes)\n",
              static_cast<long long>(first), static_cast<long long>(kMaxExportRows), jump, bytes);

  auto varying = std::make_unique<DataProfile>();
  AddRule(*varying, "Quantity", "Integers", "Integer", "Rand2", "0", "32767", "");
  AddRule(*varying, "Ratio", "Number", "0.00", "Rand", "0", "99999.99", "");
  constexpr std::int64_t kRows = 1000000;
  const double write = Seconds(*varying, kRows + 1, 1, kRows, nullptr);
  const double pass = Seconds(*varying, kRows + 1, kRows + 1, kRows + 1, nullptr);
  std::printf("varying draws: writing %lld rows %.3f s, passing over them %.3f s (%.1fx)\n",
              static_cast<long long>(kRows), write, pass, pass > 0 ? write / pass : 0.0);
  return 0;
}
