/*
 * Test helpers that turn a list of Field rows into a DataProfile and run a whole export into
 * memory, using generators that replay fixed values instead of random ones. Tests build fields,
 * pass them to Fill, then call RunToMemory. RunToMemory wires ListRegistry into the export
 * environment and returns both the ExportResult and the bytes written. ListRegistry hands out a
 * fresh ListGenerator for every type, so each field's output follows from its Format text alone.
 * RunToMemory keeps its random source, format set, date order and fallback log as function
 * statics, so every call in a test process shares them.
 */
#pragma once
// A small generator registry for export tests: every type's values are the items of the
// rule's Format split at "|", given in turn; Start "bad" fails the rule and Stop "failN"
// fails the N-th value.
#include <string>
#include <vector>

#include "export/export_writer.h"
#include "generation/generation_error.h"
#include "profile/data_profile.h"

namespace qz::test {

class ListGenerator : public ValueGenerator {
 public:
  // Checks run in a fixed order: Start "bad" throws before anything else is read, and Range "none"
  // makes Begin return false without rebuilding items_, so items from an earlier Begin stay. The
  // second argument is ignored.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    if (rule.start == "bad") throw GenerationError("'bad' is not a valid integer value");
    if (rule.range == "none") return false;
    items_.clear();
    std::string item;
    // Splits at every "|" and keeps empty pieces: "a||b" gives "a", "", "b", and an empty Format
    // gives one empty item. So items_ is never empty after this loop, and the modulo in Next never
    // divides by zero.
    for (char c : rule.format) {
      if (c == '|') {
        items_.push_back(item);
        item.clear();
      } else {
        item += c;
      }
    }
    items_.push_back(item);
    // Reads the number after "fail": "fail3" sets 3, so the third value throws. Any other Stop
    // leaves -1, which count_ never reaches. A Stop of "fail" with no digits after it makes
    // std::stoi throw std::invalid_argument.
    fail_at_ = rule.stop.rfind("fail", 0) == 0 ? std::stoi(rule.stop.substr(4)) : -1;
    return true;
  }
  void Next(std::string& out) override {
    // count_ is incremented first, so it is 1 on the first call and counts every call since
    // construction; Begin does not reset it. The failing call leaves out and next_ untouched.
    if (++count_ == fail_at_) throw GenerationError("overflow");
    // Round robin over the items: with "Yes|No" the values are Yes, No, Yes, No.
    out = items_[static_cast<std::size_t>(next_++ % items_.size())];
  }

 private:
  std::vector<std::string> items_;
  std::size_t next_ = 0;
  int count_ = 0;
  int fail_at_ = -1;
};

inline const GeneratorRegistry& ListRegistry() {
  // Built once, on first use, by this lambda; C++ guarantees a single initialization of the static
  // even with threads. Every type index from 0 to kTypeCount - 1 gets the same factory.
  static GeneratorRegistry registry = [] {
    GeneratorRegistry r;
    for (int t = 0; t < kTypeCount; ++t)
      r.Register(static_cast<TSelectTypez>(t),
                 [](const GenerationContext&) { return std::make_unique<ListGenerator>(); });
    return r;
  }();
  return registry;
}

struct Field {
  // Arguments are positional in the order name, type, format, width, id, range, start, stop,
  // order. A brace list such as {"A", "Integers", "I", "5", "G", "Rand", "1", "1000000"} fills the
  // first eight; omitted ones default to width "5", id "G", range "Rand" and empty text.
  Field(std::string n, std::string t, std::string f, std::string w = "5", std::string i = "G",
        std::string r = "Rand", std::string b = "", std::string e = "", std::string o = "")
      : name(std::move(n)),
        type(std::move(t)),
        format(std::move(f)),
        width(std::move(w)),
        id(std::move(i)),
        range(std::move(r)),
        start(std::move(b)),
        stop(std::move(e)),
        order(std::move(o)) {}
  std::string name;
  std::string type;
  std::string format;
  std::string width = "5";
  std::string id = "G";
  std::string range = "Rand";
  std::string start;
  std::string stop;
  std::string order;
};

// Clears the profile first, so its rows are exactly the given fields in order; each row is marked
// Done with 1.
inline void Fill(DataProfile& p, const std::vector<Field>& fields) {
  p.Clear();
  for (const auto& f : fields) {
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

// Runs an export of the profile into memory with the list registry.
struct MemoryRun {
  ExportResult result;
  std::string bytes;
};

inline MemoryRun RunToMemory(const DataProfile& p, const ExportSettings& s,
                             ErrorLog* log = nullptr) {
  // These statics outlive the call, so the random source is never reseeded between runs and each
  // run continues the stream where the last one stopped.
  static RandomSource random;
  static FormatSet formats;
  static DateOrder date_order = DateOrder::MonthDayYear;
  MemorySink sink;
  SilentProgress progress;
  ExportEnvironment env;
  env.registry = &ListRegistry();
  env.context.emplace(GenerationContext{random, formats, date_order});
  // Without a log from the caller, messages go to this one static log, which keeps collecting
  // across calls.
  static ErrorLog quiet;
  env.log = log ? log : &quiet;
  MemoryRun run;
  run.result = RunExport(p, s, sink, progress, env);
  run.bytes = sink.Bytes();
  return run;
}

}  // namespace qz::test
