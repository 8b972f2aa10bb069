// Renders date patterns and runs the date generators, reporting time per value and the heap
// allocations made per value once the output string has its capacity.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "generation/date_format.h"
#include "generation/date_generators.h"
#include "generation/iso_date_generator.h"

namespace {
// Counts every call to the replaced operator new in this process; it is atomic, so increments from
// any thread are all kept.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
  ++g_allocations;
  // A zero-byte request is raised to one so malloc never gets 0, whose result may be null and
  // would then throw bad_alloc.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form is replaced too, so every delete goes to free to match the malloc above.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Process CPU time: the machine is shared, so wall time would measure the neighbours.
struct Clock {
  using time_point = std::clock_t;
  static time_point now() { return std::clock(); }
};

// Seconds times 1e9 over n gives nanoseconds per value: 0.5 s for 2000000 values is 250 ns.
void Report(const char* what, long n, Clock::time_point t0, long allocations) {
  double s = static_cast<double>(Clock::now() - t0) / CLOCKS_PER_SEC;
  std::printf("%-44s %8.1f ns/value (CPU)  %.3f allocations/value\n", what, s * 1e9 / n,
              static_cast<double>(allocations) / n);
}

void BenchPattern(const char* pattern, const qz::FormatSet& fs) {
  constexpr long kN = 2000000;
  std::string out;
  // Capacity is reserved before a0 is read, so this allocation is not counted; clear keeps the
  // capacity, so what is counted comes from the formatting itself.
  out.reserve(64);
  double base = *qz::EncodeDate(1990, 1, 1);
  // Writes to the volatile sink keep the compiler from dropping the loop as unused work.
  volatile std::size_t sink = 0;
  long a0 = g_allocations;
  auto t0 = Clock::now();
  for (long i = 0; i < kN; ++i) {
    out.clear();
    // Each step adds 0.0137 to the serial, so across 2000000 values it moves 27400 from base and
    // both the fractional part and the whole part change.
    qz::FormatDateTimeTo(out, base + i * 0.0137, pattern, fs);
    sink = sink + out.size();
  }
  char label[64];
  std::snprintf(label, sizeof label, "render \"%s\"", pattern);
  Report(label, kN, t0, g_allocations - a0);
}

void BenchGenerator(const char* what, qz::ValueGenerator& g, const qz::FormatRule& rule) {
  constexpr long kN = 1000000;
  std::string out;
  out.reserve(64);
  // Begin runs before the clock and counter start, so only Next is measured; the same generator is
  // begun again for each rule.
  g.Begin(rule, kN);
  volatile std::size_t sink = 0;
  long a0 = g_allocations;
  auto t0 = Clock::now();
  for (long i = 0; i < kN; ++i) {
    g.Next(out);
    sink = sink + out.size();
  }
  Report(what, kN, t0, g_allocations - a0);
}

}  // namespace

int main() {
  qz::FormatSet fs;
  BenchPattern("dd/mm/yyyy", fs);
  BenchPattern("dd/mm/yyyy hh:nn:ss", fs);
  BenchPattern("dddd, mmmm d, yyyy h:nn:ss ampm", fs);
  qz::RandomSource random;
  random.SetSeed(1);
  qz::DateOrder date_order = qz::DateOrder::MonthDayYear;
  qz::GenerationContext ctx{random, fs, date_order};
  qz::DatesGenerator dates(ctx);
  BenchGenerator("Dates random", dates, {"dd/mm/yyyy", "Rand", "01/01/1950", "31/12/2030", ""});
  BenchGenerator("Dates ascending", dates,
                 {"dd mmmm yyyy", "Sequ", "01 January 1950", "31 December 2030", "LH"});
  qz::DateTimesGenerator datetimes(ctx);
  BenchGenerator("DateTimes random", datetimes,
                 {"dd/mm/yyyy hh:nn:ss", "Rand", "01/01/1950 10:00:00", "31/12/2030 18:00:00", ""});
  qz::TimesGenerator times(ctx, qz::DateFacts());
  BenchGenerator("Times random", times, {"hh:nn:ss", "Rand", "08:00:00", "17:00:00", ""});
  BenchGenerator("Times by second", times, {"hh:nn:ss", "Sequ", "08:00:00", "17:00:00", "LH-2"});
  qz::IsoDatesGenerator iso(ctx);
  BenchGenerator("ISODates", iso, {"ISODates", "1121010", "1900", "2100", "LH"});
  return 0;
}
