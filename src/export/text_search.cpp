#include "export/text_search.h"

namespace qz {

namespace {

// The upper case of an 8-bit character, accented Latin letters included.
unsigned char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<unsigned char>(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<unsigned char>(u - 32);
  return u;
}

bool MatchAt(std::string_view text, std::size_t pos, std::string_view find, bool match_case) {
  for (std::size_t i = 0; i < find.size(); ++i) {
    const char a = text[pos + i];
    const char b = find[i];
    if (match_case ? a != b : Upper(a) != Upper(b)) return false;
  }
  return true;
}

bool StartsWord(std::string_view text, std::size_t pos) {
  return !IsWordDelimiter(text[pos]) && (pos == 0 || IsWordDelimiter(text[pos - 1]));
}

bool EndsWord(std::string_view text, std::size_t end) {
  return end >= text.size() || IsWordDelimiter(text[end]);
}

bool Matches(std::string_view text, std::size_t pos, std::string_view find,
             const SearchOptions& o) {
  if (o.whole_word && !StartsWord(text, pos)) return false;
  if (!MatchAt(text, pos, find, o.match_case)) return false;
  return !o.whole_word || EndsWord(text, pos + find.size());
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && MatchAt(a, 0, b, false);
}

void Select(EditedText& e, std::size_t start, std::size_t length) {
  e.selection_start = start;
  e.selection_length = length;
}

// Replaces the selection; the caret goes behind the replacement.
void ReplaceSelection(EditedText& e, std::string_view replacement) {
  e.text.replace(e.selection_start, e.selection_length, replacement);
  Select(e, e.selection_start + replacement.size(), 0);
}

}  // namespace

bool IsWordDelimiter(char c) {
  return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

std::optional<std::size_t> SearchText(const EditedText& e, std::string_view find,
                                      const SearchOptions& o) {
  const std::string_view text = e.text;
  if (find.empty() || find.size() > text.size()) return std::nullopt;
  const std::size_t last = text.size() - find.size();  // the last start a match can have
  if (o.down) {
    // Every start up to the last one is tried: a match ending the text counts.
    for (std::size_t pos = e.selection_start + e.selection_length; pos <= last; ++pos)
      if (Matches(text, pos, find, o)) return pos;
    return std::nullopt;
  }
  if (e.selection_start < find.size()) return std::nullopt;
  for (std::size_t pos = std::min(e.selection_start - find.size(), last) + 1; pos-- > 0;)
    if (Matches(text, pos, find, o)) return pos;
  return std::nullopt;
}

ReplaceOutcome ReplaceText(EditedText& e, std::string_view find, std::string_view replacement,
                           const SearchOptions& o, bool all) {
  ReplaceOutcome out;
  const std::string_view selected(e.text.data() + e.selection_start, e.selection_length);
  if (EqualsNoCase(selected, find)) ReplaceSelection(e, replacement);
  auto next = SearchText(e, find, o);
  if (!next) {
    out.message = "Cannot find " + std::string(find);
    out.error = true;
    return out;
  }
  out.found = true;
  Select(e, *next, find.size());
  if (all) {
    while (next) {
      Select(e, *next, find.size());
      ReplaceSelection(e, replacement);
      ++out.count;
      // Upwards the caret goes back in front of the replacement, or it would be found again.
      if (!o.down) Select(e, *next, 0);
      next = SearchText(e, find, o);
    }
  }
  if (out.count > 0)
    out.message = "Replaced " + std::to_string(out.count) + " occurences of " + std::string(find) +
                  " with " + std::string(replacement);
  return out;
}

}  // namespace qz
