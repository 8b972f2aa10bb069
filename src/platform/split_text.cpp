/*
 * Splits text at a separator, and blanks out field breaks in place for unquoted tab-separated
 * output.
 */
#include "platform/split_text.h"

namespace qz {

void FlattenFieldBreaks(char* begin, char* end) {
  for (char* c = begin; c < end; ++c)
    if (*c == '\t' || *c == '\r' || *c == '\n') *c = ' ';
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(from, at - from));
    // Resumes after the whole separator, so matches never overlap: "a,,b" split at "," gives "a",
    // "" and "b".
    from = at + separator.size();
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

}  // namespace qz
