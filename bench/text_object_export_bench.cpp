// The direct export of a 10-column profile to CSV with three of its columns taken from text
// objects on a 100,000-line file, beside the same profile with those columns generated.
// The text objects restart after their last line, so every row carries file values.
//
// usage: text_object_export_bench [--rows N] [--out FILE] [--csv FILE]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "export/export_writer.h"
#include "generation/random_source.h"
#include "profile/data_profile.h"
#include "session/session.h"
#include "settings/settings.h"
#include "textobjects/text_object_load.h"
#include "textobjects/text_object_sources.h"

namespace {

using namespace qz;

// One profile row: each text goes into the cell of the column with the same name.
struct BenchField {
  const char* name;
  const char* type;
  const char* format;
  const char* range;
  const char* start;
  const char* stop;
  const char* width;
};

// Both profiles share these ten rules. Their order matters: FillProfile rewrites rows 5, 6 and 7,
// which must be First Name, Last Name and Company.
constexpr BenchField kFields[] = {
    {"Id", "LongInteger", "Long Integer", "Sequ0", "1", "2147483646", "11"},
    {"Quantity", "Integers", "Integer", "Rand2", "0", "32767", "6"},
    {"Ratio", "Number", "0.00", "Rand", "0", "99999.99", "8"},
    {"Born", "Dates", "dd/mm/yyyy", "Rand", "01/01/1950", "31/12/2025", "10"},
    {"First Name", "Mixed", "Multi", "0", "aeilnorst", "1|9", "10"},
    {"Last Name", "Mixed", "Multi", "0", "bdeghkmnrsuw", "1|9", "13"},
    {"Company", "Mixed", "Multi", "0", "ABCDEFGHIJKLMNOPQR", "10|99", "20"},
    {"Active", "Logical", "True,False", "Rand", "", "", "5"},
    {"Balance", "Currencies", "$#,##0.00", "Rand", "0", "100000", "12"},
    {"Code", "Mixed", "Multi", "0", "XQ", "1000|9999", "7"},
};

// The profile is cleared first, so it can be refilled. With text_objects set, the three name rows
// keep their name and width and take their type, format (the CSV path), range and start from the
// text object.
void FillProfile(DataProfile& p, const std::string& csv, bool text_objects) {
  p.Clear();
  for (const auto& f : kFields) {
    int r = p.AddRow();
    p.SetCell(Col::Name, r, f.name);
    p.SetCell(Col::Type, r, f.type);
    p.SetCell(Col::Format, r, f.format);
    p.SetCell(Col::Range, r, f.range);
    p.SetCell(Col::Start, r, f.start);
    p.SetCell(Col::Stop, r, f.stop);
    p.SetCell(Col::Width, r, f.width);
    p.SetCell(Col::Done, r, 1);
  }
  // The plain profile stops here, so the two profiles differ only in those three rows.
  if (!text_objects) return;
  // First Name, Last Name and Company become columns 2, 3 and 4 of one text object.
  for (int k = 0; k < 3; ++k) {
    // r is 5, 6 and 7 for k = 0, 1 and 2.
    const int r = 5 + k;
    p.SetCell(Col::Id, r, "G-0");
    p.SetCell(Col::Type, r, "TextObject");
    p.SetCell(Col::Format, r, csv);
    // Only the first of the three rows carries the range text; the other two get an empty range.
    p.SetCell(Col::Range, r, k == 0 ? std::string("0|0|0|1\xB6") + "2|3|4|" : std::string());
    // Start names the CSV column: 2, 3 and 4, which are First, Last and Company in the header that
    // WriteCsv writes (Id is column 1).
    p.SetCell(Col::Start, r, std::to_string(2 + k));
    p.SetCell(Col::Stop, r, "");
  }
}

// Binary mode keeps the CRLF endings as written. The names cycle: the first name follows i % 8,
// the last name (i / 8) % 7 and the company i % 6. For example, i = 9 gives Ben, O'Neil,
// "Umbrella" Corp.
void WriteCsv(const std::string& path, int lines) {
  static const char* kFirst[] = {"Anna", "Ben", "Carla", "Dmitri", "Eve", "Farid", "Greta", "Hugo"};
  static const char* kLast[] = {"Smith", "O'Neil", "Lee", "Novak", "Garcia", "Brown", "Ito"};
  static const char* kCompany[] = {"Acme, Inc.",        "Globex",           "Initech Ltd",
                                   "\"Umbrella\" Corp", "Stark Industries", "Wayne & Sons"};
  std::ofstream out(path, std::ios::binary);
  out << "Id,First,Last,Company,Amount\r\n";
  for (int i = 1; i <= lines; ++i) {
    std::string company = kCompany[i % 6];
    // Every company is wrapped in quotes and inner quotes are doubled. So "Acme, Inc." stays one
    // field despite its comma, and "Umbrella" Corp is written as """Umbrella"" Corp".
    std::string quoted = "\"";
    for (char c : company) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    out << i << ',' << kFirst[i % 8] << ',' << kLast[(i / 8) % 7] << ',' << quoted << ','
        << (i * 37 % 100000) << ".25\r\n";
  }
}

// The wall and processor seconds of one export, and whether it wrote its output.
struct Timing {
  double seconds = 0, cpu_seconds = 0;
  bool written = false;
};

// Exports the profile once as CSV into out and measures both steady-clock wall time and std::clock
// processor time. An error is printed to stderr, but the timing is still returned.
Timing TimeRun(const DataProfile& profile, std::int64_t rows, const std::string& out) {
  ExportSettings s;
  s.layout = ExportLayout::Csv;
  s.rows = rows;
  SilentProgress progress;
  auto t0 = std::chrono::steady_clock::now();
  std::clock_t c0 = std::clock();
  ExportResult result = ExportToFile(profile, s, out, progress, {});
  Timing t;
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // std::clock counts the process's processor time, so other load on the machine affects it less
  // than wall time.
  t.cpu_seconds = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  t.written = result.written;
  if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
  return t;
}

// Throughput is rows divided by each of the two times.
void Print(const char* label, std::int64_t rows, const Timing& t) {
  std::printf("%-13s rows=%lld  wall %.2f s  %.0f rows/s | cpu %.2f s  %.0f rows/s  written=%d\n",
              label, static_cast<long long>(rows), t.seconds, rows / t.seconds, t.cpu_seconds,
              rows / t.cpu_seconds, t.written ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
  // Ten million rows by default. Writing to /dev/null keeps disk speed out of the timing.
  std::int64_t rows = 10000000;
  std::string out = "/dev/null";
  std::string csv = "/tmp/quintara_text_object_bench.csv";
  // Flags come as name/value pairs; an unknown name, or a last name with no value after it, is
  // ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--rows"))
      rows = std::atoll(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--csv"))
      csv = argv[i + 1];
  }
  Session session;
  // Hands the session's sources, text-object cache and settings to the text-object code before any
  // profile that uses a file is exported.
  UseTextObjects(session.Sources(), session.text_objects.cache, session.settings.settings);
  // With restart on, ten million rows read the 100,000-line file a hundred times over.
  TheSettings().restart_text_object = true;
  WriteCsv(csv, 100000);
  auto plain = std::make_unique<DataProfile>();
  auto objects = std::make_unique<DataProfile>();
  FillProfile(*plain, csv, false);
  FillProfile(*objects, csv, true);
  // The machine may be shared: the two profiles take turns and the fastest run of each counts.
  Timing best_plain, best_objects;
  // Before each profile the same seed is set again, so both profiles start every round from the
  // same random state.
  for (int round = 0; round < 2; ++round) {
    TheRandom().SetSeed(12345);
    Timing p = TimeRun(*plain, rows, out);
    TheRandom().SetSeed(12345);
    Timing o = TimeRun(*objects, rows, out);
    // The faster run by processor time counts; its wall time is kept along with it.
    if (round == 0 || p.cpu_seconds < best_plain.cpu_seconds) best_plain = p;
    if (round == 0 || o.cpu_seconds < best_objects.cpu_seconds) best_objects = o;
  }
  Print("plain", rows, best_plain);
  Print("text objects", rows, best_objects);
  // The percentage is plain time divided by text-object time. For example, 10 s plain against 12.5
  // s with text objects prints 80 %.
  std::printf("text objects run at %.0f %% of the plain speed (cpu), %.0f %% (wall)\n",
              100.0 * best_plain.cpu_seconds / best_objects.cpu_seconds,
              100.0 * best_plain.seconds / best_objects.seconds);
  // The generated CSV is removed even when a run failed. The exit code is 0 only when both kept
  // runs wrote their output.
  std::remove(csv.c_str());
  return best_plain.written && best_objects.written ? 0 : 1;
}
