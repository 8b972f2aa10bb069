// The direct export of the 10-column benchmark profile to CSV, run in-process with
// the command line's progress (a bar redrawn every 100 ms) and with the desktop's (events
// processed every 30 ms, the record counter updated), to show what the GUI's pumping costs.
// With --write-profile it also saves the profile for the command-line run of the script.
//
// usage: csv_export_bench [--write-profile FILE] [--rows N] [--out FILE]
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "app/help_topics.h"
#include "export/export_writer.h"
#include "export/name_columns.h"
#include "generation/value_generator.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"

namespace {

using namespace qz;

struct BenchField {
  const char* id;
  const char* name;
  const char* type;
  const char* format;
  const char* range;
  const char* start;
  const char* stop;
  const char* order;
  const char* width;
};

// First and last names are People fields 3 and 4, the company Business field 2 and the code
// a Masks column, as a profile built by dragging them from VariViro holds them.
constexpr BenchField kFields[] = {
    {"G", "Id", "LongInteger", "Long Integer", "Sequ0", "1", "2147483646", "LH", "11"},
    {"G", "Quantity", "Integers", "Integer", "Rand2", "0", "32767", "", "6"},
    {"G", "Ratio", "Number", "0.00", "Rand", "0", "99999.99", "", "8"},
    {"G", "Born", "Dates", "dd/mm/yyyy", "Rand", "01/01/1950", "31/12/2025", "", "10"},
    {"P3", "First Name", "People", "", "", "", "", "", "15"},
    {"P4", "Last Name", "People", "", "", "", "", "", "20"},
    {"B2", "Company", "Business", "", "", "", "", "", "30"},
    {"G", "Active", "Logical", "True,False", "Rand", "", "", "", "5"},
    {"G", "Balance", "Currencies", "$#,##0.00", "Rand", "0", "100000", "", "12"},
    {"G33", "Code", "Masks", "LL-0000;0;_", "", "", "", "", "7"},
};

void FillBenchProfile(DataProfile& p) {
  p.Clear();
  for (const auto& f : kFields) {
    int r = p.AddRow();
    p.SetCell(Col::Id, r, f.id);
    p.SetCell(Col::Name, r, f.name);
    p.SetCell(Col::Type, r, f.type);
    p.SetCell(Col::Format, r, f.format);
    p.SetCell(Col::Range, r, f.range);
    p.SetCell(Col::Start, r, f.start);
    p.SetCell(Col::Stop, r, f.stop);
    p.SetCell(Col::Order, r, f.order);
    p.SetCell(Col::Width, r, f.width);
    p.SetCell(Col::Done, r, 1);
  }
}

class BarProgress : public Progress {
 public:
  BarProgress() : Progress(std::chrono::milliseconds(100)) {}
  std::int64_t rows = 0;

 protected:
  void DoPump() override {
    std::snprintf(line_, sizeof line_, "%d%% %lld", RowBar(), static_cast<long long>(rows));
  }

 private:
  char line_[64];
};

class EventProgress : public Progress {
 public:
  EventProgress() : Progress(std::chrono::milliseconds(30)) {}
  std::int64_t rows = 0;
  int pumps = 0;

 protected:
  void DoPump() override {
    ++pumps;
    QCoreApplication::processEvents();
  }
};

// The frame and the CSV writer alone: every column gives a fixed value of the length the real
// generator gives, so the difference to the real run is the generators' share.
class SampleGenerator : public ValueGenerator {
 public:
  explicit SampleGenerator(const char* sample) : sample_(sample) {}
  bool Begin(const FormatRule&, std::int64_t) override { return true; }
  void Next(std::string& out) override { out = sample_; }

 private:
  const char* sample_;
};

const GeneratorRegistry& SampleRegistry() {
  static GeneratorRegistry registry = [] {
    GeneratorRegistry r;
    auto add = [&r](TSelectTypez t, const char* sample) {
      r.Register(t, [sample](const GenerationContext&) {
        return std::make_unique<SampleGenerator>(sample);
      });
    };
    add(TSelectTypez::LongInteger, "1234567");
    add(TSelectTypez::Integers, "19425");
    add(TSelectTypez::Number, "95544.63");
    add(TSelectTypez::Dates, "16/11/2025");
    add(TSelectTypez::Mixed, "riellanas1");
    add(TSelectTypez::Logical, "False");
    add(TSelectTypez::Currencies, "$77,048.00");
    return r;
  }();
  return registry;
}

struct Timing {
  double seconds = 0;
  double cpu_seconds = 0;  // the machine may be shared: CPU time shows the work itself
  ExportResult result;
  std::uintmax_t bytes = 0;
};

template <typename P>
Timing TimeRun(const DataProfile& profile, std::int64_t rows, const std::string& out,
               const GeneratorRegistry* registry = nullptr) {
  ExportSettings s;
  s.layout = ExportLayout::Csv;
  s.rows = rows;
  P progress;
  ExportEnvironment env;
  env.registry = registry;
  env.on_rows = [&progress](std::int64_t r) { progress.rows = r; };
  auto t0 = std::chrono::steady_clock::now();
  std::clock_t c0 = std::clock();
  Timing t;
  t.result = ExportToFile(profile, s, out, progress, env);
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  t.cpu_seconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  if (std::FILE* f = std::fopen(out.c_str(), "rb")) {
    std::fseek(f, 0, SEEK_END);
    t.bytes = static_cast<std::uintmax_t>(std::ftell(f));
    std::fclose(f);
  }
  return t;
}

void Print(const char* label, std::int64_t rows, const Timing& t) {
  std::printf(
      "%-14s rows=%lld  wall %.3f s  %.0f rows/s  %.1f MB/s | cpu %.3f s  %.0f rows/s  "
      "%.1f MB/s  written=%d\n",
      label, static_cast<long long>(rows), t.seconds, rows / t.seconds, t.bytes / 1e6 / t.seconds,
      t.cpu_seconds, rows / t.cpu_seconds, t.bytes / 1e6 / t.cpu_seconds, t.result.written ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t rows = 2000000;
  std::string out = "/tmp/quintara_csv_bench.csv";
  std::string profile_file;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--rows"))
      rows = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--write-profile"))
      profile_file = argv[i + 1];
  }
  QCoreApplication app(argc, argv);
  TheRandom().SetSeed(12345);
  auto profile = std::make_unique<DataProfile>();
  FillBenchProfile(*profile);
  UseNameData(TheColumnSources(),
              DataFolder(QCoreApplication::applicationDirPath().toStdString() + "/../bin"));
  for (const auto& f : kFields) {
    if (f.id[0] == 'P' || f.id[0] == 'B') continue;
    auto type = TypeFromName(f.type);
    if (!type || !TheGeneratorRegistry().Has(*type))
      std::printf("warning: no generator for %s yet; its column stays empty\n", f.type);
  }
  if (!profile_file.empty()) {
    std::string error;
    if (!SaveProfileFile(profile_file, *profile, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  // The machine may be shared and the disk busy with the last run's pages: the two kinds of
  // run take turns, each after the previous output is gone, and the fastest of each counts.
  Timing cli, gui;
  for (int round = 0; round < 4; ++round) {
    // Each kind goes first in turn.
    Timing c, g;
    std::remove(out.c_str());
    if (round % 2 == 0)
      c = TimeRun<BarProgress>(*profile, rows, out);
    else
      g = TimeRun<EventProgress>(*profile, rows, out);
    std::remove(out.c_str());
    if (round % 2 == 0)
      g = TimeRun<EventProgress>(*profile, rows, out);
    else
      c = TimeRun<BarProgress>(*profile, rows, out);
    if (round == 0 || c.seconds < cli.seconds) cli = c;
    if (round == 0 || g.seconds < gui.seconds) gui = g;
  }
  Print("cli-progress", rows, cli);
  Print("gui-progress", rows, gui);
  std::printf("gui/cli time ratio (best of 4 each): wall %.3f, cpu %.3f\n",
              gui.seconds / cli.seconds, gui.cpu_seconds / cli.cpu_seconds);
  std::remove(out.c_str());
  Timing frame = TimeRun<BarProgress>(*profile, rows, out, &SampleRegistry());
  Print("frame+writer", rows, frame);
  std::printf("generators' share of the real run %.0f%%\n",
              100.0 * (1.0 - frame.cpu_seconds / cli.cpu_seconds));
  for (const auto& line : TheErrorLog().Lines()) std::printf("log: %s\n", line.c_str());
  // Each column's generator alone: nanoseconds of CPU per value, to show where a row's time goes.
  UseNameData(TheColumnSources(),
              DataFolder(QCoreApplication::applicationDirPath().toStdString() + "/../bin"));
  for (const auto& f : kFields) {
    if (f.id[0] == 'P' || f.id[0] == 'B') continue;
    auto type = TypeFromName(f.type);
    auto gen = type ? TheGeneratorRegistry().Create(*type, DefaultGenerationContext()) : nullptr;
    if (!gen || !gen->Begin({f.format, f.range, f.start, f.stop, f.order}, rows)) continue;
    std::string v;
    std::clock_t c0 = std::clock();
    for (std::int64_t i = 0; i < rows; ++i) gen->Next(v);
    double ns = 1e9 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC / rows;
    std::printf("  generator %-11s %-12s %6.1f ns/value\n", f.name, f.type, ns);
  }
  std::remove(out.c_str());
  return cli.result.written && gui.result.written ? 0 : 1;
}
