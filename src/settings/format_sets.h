#pragma once
// Regional format sets in the settings store ("Formats\<set>\Init" and six lists), the
// active set, the first-run Default set and the check against the system's regional
// characters.
#include <optional>
#include <string>
#include <vector>

#include "platform/regional.h"
#include "settings/format_set.h"

namespace qz {

class Prompter;
class SettingsStore;

// The Init values of a set as stored (texts; 24Hour as a boolean).
struct FormatSetInit {
  std::string currency, date, time, thousand, decimal, am, pm;
  bool hour24 = false;
};

// The names of all sets under "Formats", in the store's order.
std::vector<std::string> ListFormatSets(const SettingsStore& store);
// A set's Init; nullopt when its Init subkey is missing. Missing texts read as empty.
std::optional<FormatSetInit> ReadFormatSetInit(const SettingsStore& store, const std::string& name);
void WriteFormatSetInit(SettingsStore& store, const std::string& name, const FormatSetInit& init);
// A set's list ("DateFormatStr", ...); empty when missing.
std::vector<std::string> ReadFormatList(const SettingsStore& store, const std::string& set,
                                        const std::string& list);
// Reads a whole set (Init and lists) as the generators hold it; nullopt when Init is missing.
std::optional<FormatSet> ReadFormatSet(const SettingsStore& store, const std::string& name);
// Writes a whole set: Init from the set's characters and all six lists.
void WriteFormatSet(SettingsStore& store, const FormatSet& set);

// Reads Formats\<name>\Init and the lists into active; false (active unchanged) when the
// Init subkey is missing or unreadable.
bool LoadActiveFormatSet(SettingsStore& store, const std::string& name, FormatSet& active);
bool LoadActiveFormatSet(const std::string& name);  // process-wide store and active set

// Appends text to a list of the active set (Count + 1 first, then the text under that
// number) and to the in-memory list; false and nothing changed when the list's subkey
// does not exist.
bool AppendFormatListEntry(SettingsStore& store, FormatSet& active, const std::string& list,
                           const std::string& text);
bool AppendFormatListEntry(const std::string& list, const std::string& text);

// A set named name with the system's characters and the starting lists.
FormatSet FormatSetFromRegional(const RegionalChars& chars, const std::string& name);

// First run: unless ConfigWindows\Done is true, creates the "Default" set from the system's
// regional characters (an existing Default set is kept), the "Logical" list when missing,
// makes Default the set loaded at start-up and marks ConfigWindows\Done. On failure shows
// "Error reading Windows Registry settings" and returns false: the application must end.
bool EnsureFirstRunConfiguration(SettingsStore& store, const Regional& regional,
                                 Prompter& prompter);

// True when the set's currency, date, time, thousands and decimal characters and AM/PM
// texts equal the system's.
bool RegionalSettingsMatch(const FormatSet& set, const RegionalChars& chars);

// Compares the active set with the system, keeps the result (see LastRegionalCheckOk) and
// passes it to the main window through TheSettingsHooks().apply_regional_check.
bool CheckRegionalSettings(const FormatSet& active, const Regional& regional);
bool CheckRegionalSettings();  // the active set against SystemRegional
// The result of the last check; true before the first one. While false, the main window
// checks again each time the application becomes active.
bool LastRegionalCheckOk();
void ResetRegionalCheck();  // back to OK (tests)
// When the application becomes active again: checks once more only while the last check
// failed (a user who mends the system's settings elsewhere is let back in). Returns true
// when a check ran.
bool RecheckRegionalSettingsIfFailed(const FormatSet& active, const Regional& regional);

}  // namespace qz
