#pragma once
// The text editor's search and replace on 8-bit text: SearchText with its options, and the
// replace dialog's Replace / Replace All over a text and its selection.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

struct SearchOptions {
  bool down = true;
  bool match_case = false;
  bool whole_word = false;
};

// A text with its selection (start and length, counted from 0).
struct EditedText {
  std::string text;
  std::size_t selection_start = 0;
  std::size_t selection_length = 0;
};

// Whole-word searches: every character but the digits and the letters A-Z and a-z.
bool IsWordDelimiter(char c);

// The next occurrence of find from the selection (down: after its end; up: before its start)
// as its start; nullopt when there is none. Without match case the texts are compared in
// upper case; with whole word a match starts a word and is followed by a delimiter or the end
// of the text.
std::optional<std::size_t> SearchText(const EditedText& edited, std::string_view find,
                                      const SearchOptions& options);

struct ReplaceOutcome {
  int count = 0;         // occurrences replaced by the search loop
  bool found = false;    // an occurrence was found after the selection
  std::string message;   // "Cannot find ..." or "Replaced ..."; empty when nothing to say
  bool error = false;    // the message is an error ("Cannot find ...")
  bool stopped = false;  // Replace All was stopped; the text holds the replacements made
};

// Asked now and then during Replace All with the bytes searched so far and the bytes to
// search; false stops it.
using KeepReplacing = std::function<bool(std::size_t done, std::size_t total)>;

// Replace (all = false) or Replace All: a selection equal to find (case ignored) is replaced
// first; then the next occurrence is selected (Replace) or every following one replaced and
// counted (Replace All). Replace All writes the text once, in time linear in its length, and
// gives the same text as replacing one occurrence after the other and searching on from there.
ReplaceOutcome ReplaceText(EditedText& edited, std::string_view find, std::string_view replacement,
                           const SearchOptions& options, bool all,
                           const KeepReplacing& keep_going = {});

}  // namespace qz
