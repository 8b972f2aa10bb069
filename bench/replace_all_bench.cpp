// Replace All in the text editor on a 10 MB text holding 1,000,000 occurrences, in both
// directions and with the word and case options; the bar is under 2 s on one core each.
#include <chrono>
#include <cstdio>
#include <string>

#include "export/text_search.h"

namespace {
struct Run {
  const char* what;
  qz::SearchOptions options;
};
}  // namespace

int main() {
  // Ten bytes per occurrence: "cat" and seven other bytes, lines of eight occurrences.
  std::string text;
  text.reserve(10'000'000);
  for (int i = 0; i < 1'000'000; ++i) text += (i % 8 == 7) ? "cat,1234\r\n" : "cat,12345,";
  const Run runs[] = {
      {"down, case ignored", {true, false, false}},
      {"down, match case", {true, true, false}},
      {"down, whole word", {true, false, true}},
      {"up, case ignored", {false, false, false}},
  };
  bool all_under = true;
  for (const Run& run : runs) {
    qz::EditedText edited{text, run.options.down ? 0 : text.size(), 0};
    const auto t0 = std::chrono::steady_clock::now();
    const qz::ReplaceOutcome r = qz::ReplaceText(edited, "cat", "dog", run.options, true,
                                                 [](std::size_t, std::size_t) { return true; });
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("replace all %s: %d replacements in %zu bytes: %.3f s\n", run.what, r.count,
                text.size(), s);
    all_under = all_under && r.count == 1'000'000 && s < 2.0;
  }
  std::printf("%s\n", all_under ? "under 2 s each" : "OVER THE BAR");
  return all_under ? 0 : 1;
}
