#include "export/text_search.h"

#include <vector>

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

// A character of the edited text as 0..255, or kNone beyond either end.
constexpr int kNone = -1;

int Code(char c) {
  return static_cast<unsigned char>(c);
}

int CodeAt(std::string_view text, std::size_t i) {
  return i < text.size() ? Code(text[i]) : kNone;
}

bool IsDelimiterCode(int c) {
  return c == kNone || IsWordDelimiter(static_cast<char>(c));
}

// find at pos, with before and after the characters around it in the text as edited so far:
// with whole word the match starts a word and is followed by a delimiter or the end.
bool MatchesBetween(std::string_view text, std::size_t pos, std::string_view find,
                    const SearchOptions& o, int before, int after) {
  if (o.whole_word && (IsWordDelimiter(text[pos]) || !IsDelimiterCode(before))) return false;
  if (!MatchAt(text, pos, find, o.match_case)) return false;
  return !o.whole_word || IsDelimiterCode(after);
}

bool Matches(std::string_view text, std::size_t pos, std::string_view find,
             const SearchOptions& o) {
  return MatchesBetween(text, pos, find, o, pos > 0 ? Code(text[pos - 1]) : kNone,
                        CodeAt(text, pos + find.size()));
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

namespace {

// Replace All asks whether to go on after every so many bytes searched.
constexpr std::size_t kAskEvery = std::size_t{1} << 18;

struct AllReplaced {
  int count = 0;
  bool stopped = false;
};

bool SameFirst(char a, char b, bool match_case) {
  return match_case ? a == b : Upper(a) == Upper(b);
}

// The first start at or after from, up to last, whose character could begin find; npos if none.
std::size_t NextCandidate(std::string_view text, std::size_t from, std::size_t last, char first,
                          bool match_case) {
  if (match_case) {
    const std::size_t at = text.find(first, from);
    return at <= last ? at : std::string_view::npos;
  }
  for (std::size_t i = from; i <= last; ++i)
    if (SameFirst(text[i], first, false)) return i;
  return std::string_view::npos;
}

// The same at or before from, going towards the beginning.
std::size_t PreviousCandidate(std::string_view text, std::size_t from, char first,
                              bool match_case) {
  if (match_case) return text.rfind(first, from);
  for (std::size_t i = from + 1; i-- > 0;)
    if (SameFirst(text[i], first, false)) return i;
  return std::string_view::npos;
}

// Downwards from the occurrence at first: the text is written once, the part before each
// candidate being what the step-by-step loop would have there (replacements included).
AllReplaced ReplaceAllDown(EditedText& e, std::size_t first, std::string_view find,
                           std::string_view replacement, const SearchOptions& o,
                           const KeepReplacing& keep_going) {
  const std::string original = std::move(e.text);
  const std::string_view text = original;
  const std::size_t f = find.size();
  const std::size_t last = text.size() - f;
  std::string out;
  out.reserve(text.size());
  AllReplaced done;
  std::size_t written = 0;  // text before this is in out
  std::size_t caret = first;
  std::size_t next_ask = first + kAskEvery;
  for (std::size_t pos = first; pos != std::string_view::npos && pos <= last;) {
    if (keep_going && pos >= next_ask) {
      next_ask = pos + kAskEvery;
      if (!keep_going(pos, text.size())) {
        done.stopped = true;
        break;
      }
    }
    const int before = pos > written ? Code(text[pos - 1]) : out.empty() ? kNone : Code(out.back());
    if (MatchesBetween(text, pos, find, o, before, CodeAt(text, pos + f))) {
      out.append(text.substr(written, pos - written));
      out.append(replacement);
      written = pos += f;
      caret = out.size();
      ++done.count;
    } else {
      ++pos;
    }
    if (pos <= last) pos = NextCandidate(text, pos, last, find.front(), o.match_case);
  }
  out.append(text.substr(written));
  e.text = std::move(out);
  Select(e, caret, 0);
  return done;
}

// Upwards from the occurrence at first: the starts are collected going back, the character
// after each candidate being the one the step-by-step loop would see there; the text is then
// written once.
AllReplaced ReplaceAllUp(EditedText& e, std::size_t first, std::string_view find,
                         std::string_view replacement, const SearchOptions& o,
                         const KeepReplacing& keep_going) {
  const std::string original = std::move(e.text);
  const std::string_view text = original;
  const std::size_t f = find.size();
  std::vector<std::size_t> starts{first};  // going back
  // The first character of the edited text from the last replacement on.
  int following = replacement.empty() ? CodeAt(text, first + f) : Code(replacement.front());
  AllReplaced done;
  std::size_t next_ask = kAskEvery;
  for (std::size_t end = first; end >= f && !done.stopped;) {  // matches end at or before end
    std::size_t found = std::string_view::npos;
    for (std::size_t pos = end - f;;) {
      pos = PreviousCandidate(text, pos, find.front(), o.match_case);
      if (pos == std::string_view::npos) break;
      if (keep_going && first - pos >= next_ask) {
        next_ask = first - pos + kAskEvery;
        if (!keep_going(first - pos, first)) {
          done.stopped = true;
          break;
        }
      }
      const int after = pos + f < end ? Code(text[pos + f]) : following;
      if (MatchesBetween(text, pos, find, o, pos > 0 ? Code(text[pos - 1]) : kNone, after)) {
        found = pos;
        break;
      }
      if (pos == 0) break;
      --pos;
    }
    if (found == std::string_view::npos) break;
    if (!replacement.empty())
      following = Code(replacement.front());
    else if (found + f < end)
      following = Code(text[found + f]);
    starts.push_back(found);
    end = found;
  }
  std::string out;
  out.reserve(text.size());
  out.append(text.substr(0, starts.back()));
  for (std::size_t k = starts.size(); k-- > 0;) {
    out.append(replacement);
    const std::size_t from = starts[k] + f;
    out.append(text.substr(from, (k > 0 ? starts[k - 1] : text.size()) - from));
  }
  e.text = std::move(out);
  Select(e, starts.back(), 0);
  done.count = static_cast<int>(starts.size());
  return done;
}

}  // namespace

ReplaceOutcome ReplaceText(EditedText& e, std::string_view find, std::string_view replacement,
                           const SearchOptions& o, bool all, const KeepReplacing& keep_going) {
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
    const AllReplaced done = o.down ? ReplaceAllDown(e, *next, find, replacement, o, keep_going)
                                    : ReplaceAllUp(e, *next, find, replacement, o, keep_going);
    out.count = done.count;
    out.stopped = done.stopped;
  }
  if (out.count > 0)
    out.message = "Replaced " + std::to_string(out.count) + " occurences of " + std::string(find) +
                  " with " + std::string(replacement);
  return out;
}

}  // namespace qz
