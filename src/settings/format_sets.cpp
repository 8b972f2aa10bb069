/*
 * Maps FormatSet to and from the settings store. Each set has an Init subkey of texts plus a
 * 24Hour boolean, and six pattern lists reached through ListOf for each name in kFormatListNames.
 * Reading turns Init texts into single characters and writing turns them back. LoadActiveFormatSet
 * and AppendFormatListEntry act on the session's active set, with overloads that use the
 * process-wide store. FormatSetFromRegional builds a starting set from the system's characters for
 * the first-run Default set. The regional check compares the active set with the system, keeps the
 * result in the session's settings state and forwards it through the settings hooks.
 */
#include "settings/format_sets.h"

#include <algorithm>

#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"
#include "settings/settings_session.h"

namespace qz {

namespace {

// ReadText is called only for values that exist; a missing value reads as empty text.
std::string TextOrEmpty(const SettingsStore& store, const std::string& key,
                        const std::string& name) {
  return store.ValueExists(key, name) ? store.ReadText(key, name) : std::string();
}

// Only the first character is kept: "., " gives '.', and "" gives the fallback.
char FirstChar(const std::string& text, char fallback) {
  return text.empty() ? fallback : text[0];
}

// ReadFormatSet and WriteFormatSet dereference the result for every name in kFormatListNames, so
// that table must hold only the six names matched here; any other name gives nullptr.
std::vector<std::string>* ListOf(FormatSet& set, const std::string& list) {
  if (list == "DateFormatStr") return &set.date_formats;
  if (list == "DateTimeFormatStr") return &set.datetime_formats;
  if (list == "TimeFormatStr") return &set.time_formats;
  if (list == "MixedFormats") return &set.mixed_formats;
  if (list == "NumberFormats") return &set.number_formats;
  if (list == "SciFormats") return &set.scientific_formats;
  return nullptr;
}

// Day, month and year order of a system short date pattern ("M/d/yyyy" gives "mdy").
std::string DateOrder(const std::string& pattern) {
  // Each of M, d and y is recorded once, in order of first appearance, and other letters are
  // ignored: "dd.MM.yyyy" gives "dmy" and "yyyy-MM-dd" gives "ymd".
  std::string order;
  for (char c : pattern) {
    char k = c == 'M' ? 'm' : c == 'd' ? 'd' : c == 'y' ? 'y' : 0;
    if (k && order.find(k) == std::string::npos) order += k;
  }
  return order;
}

// Moves the first entry that starts with prefix to the front.
void PreferFirst(std::vector<std::string>& list, const std::string& prefix) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  // The rotation keeps the other entries in their order: {"mm/dd", "dd/mm", "yyyy/mm"} with prefix
  // "dd/" becomes {"dd/mm", "mm/dd", "yyyy/mm"}. With no match the list is unchanged.
  if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

// Puts the system's date and time separators in place of "/" and ":".
void WithSeparators(std::string& pattern, const RegionalChars& chars) {
  for (char& c : pattern) {
    // A '\0' system separator leaves that character as it is. With '.' and ':', "dd/mm/yyyy hh:nn"
    // becomes "dd.mm.yyyy hh:nn".
    if (c == '/' && chars.date_separator != '\0')
      c = chars.date_separator;
    else if (c == ':' && chars.time_separator != '\0')
      c = chars.time_separator;
  }
}

bool& LastCheck() {
  // Returns a reference into the current session's settings state, so reads and writes always
  // follow the installed session.
  return CurrentSettingsState().regional_check_ok;
}

}  // namespace

std::vector<std::string> ListFormatSets(const SettingsStore& store) {
  return store.SubKeys(SettingsKey("Formats"));
}

std::optional<FormatSetInit> ReadFormatSetInit(const SettingsStore& store,
                                               const std::string& name) {
  // A name that fails IsSafeKeyName reads as a missing set without touching the store.
  if (!IsSafeKeyName(name)) return std::nullopt;
  const std::string key = FormatSetKey(name, "Init");
  if (!store.KeyExists(key)) return std::nullopt;
  FormatSetInit init;
  init.currency = TextOrEmpty(store, key, "Currency");
  init.date = TextOrEmpty(store, key, "Date");
  init.time = TextOrEmpty(store, key, "Time");
  init.thousand = TextOrEmpty(store, key, "Thousand");
  init.decimal = TextOrEmpty(store, key, "Decimal");
  init.am = TextOrEmpty(store, key, "TimeAM");
  init.pm = TextOrEmpty(store, key, "TimePM");
  // A missing 24Hour value reads as false.
  init.hour24 = store.ValueExists(key, "24Hour") && store.ReadBool(key, "24Hour");
  return init;
}

void WriteFormatSetInit(SettingsStore& store, const std::string& name, const FormatSetInit& init) {
  const std::string key = FormatSetKey(name, "Init");
  store.WriteText(key, "Currency", init.currency);
  store.WriteText(key, "Date", init.date);
  store.WriteText(key, "Time", init.time);
  store.WriteText(key, "Thousand", init.thousand);
  store.WriteText(key, "Decimal", init.decimal);
  store.WriteText(key, "TimeAM", init.am);
  store.WriteText(key, "TimePM", init.pm);
  store.WriteBool(key, "24Hour", init.hour24);
}

std::vector<std::string> ReadFormatList(const SettingsStore& store, const std::string& set,
                                        const std::string& list) {
  if (!IsSafeKeyName(set)) return {};
  return ReadSettingsList(store, FormatSetKey(set, list));
}

std::optional<FormatSet> ReadFormatSet(const SettingsStore& store, const std::string& name) {
  std::optional<FormatSetInit> init;
  // Only the Init read is guarded; a SettingsError there counts as a missing set.
  try {
    init = ReadFormatSetInit(store, name);
  } catch (const SettingsError&) {
    return std::nullopt;
  }
  if (!init) return std::nullopt;
  FormatSet set;
  set.name = name;
  set.currency = init->currency;
  // An empty stored text keeps the FormatSet default, so an empty Date keeps '/'.
  set.date_separator = FirstChar(init->date, set.date_separator);
  set.time_separator = FirstChar(init->time, set.time_separator);
  set.thousands = FirstChar(init->thousand, set.thousands);
  set.decimal = FirstChar(init->decimal, set.decimal);
  set.am = init->am;
  set.pm = init->pm;
  // hour24 follows from empty AM and PM texts alone. The stored 24Hour value is carried separately
  // in init_24hour, so writing the set back returns it unchanged.
  set.hour24 = set.am.empty() && set.pm.empty();
  set.init_24hour = init->hour24;
  for (const char* list : kFormatListNames) *ListOf(set, list) = ReadFormatList(store, name, list);
  return set;
}

void WriteFormatSet(SettingsStore& store, const FormatSet& set) {
  FormatSetInit init;
  init.currency = set.currency;
  init.date = std::string(1, set.date_separator);
  init.time = std::string(1, set.time_separator);
  init.thousand = std::string(1, set.thousands);
  init.decimal = std::string(1, set.decimal);
  init.am = set.am;
  init.pm = set.pm;
  init.hour24 = set.init_24hour;
  WriteFormatSetInit(store, set.name, init);
  FormatSet& lists = const_cast<FormatSet&>(set);  // ListOf only reads here
  for (const char* list : kFormatListNames)
    WriteSettingsList(store, FormatSetKey(set.name, list), *ListOf(lists, list));
  // One Sync after Init and all six lists.
  store.Sync();
}

bool LoadActiveFormatSet(SettingsStore& store, const std::string& name, FormatSet& active) {
  std::optional<FormatSet> set = ReadFormatSet(store, name);
  // The set is read into a local first, so active is untouched on any failure.
  if (!set) return false;
  active = std::move(*set);
  return true;
}

bool LoadActiveFormatSet(const std::string& name) {
  return LoadActiveFormatSet(TheSettingsStore(), name, ActiveFormatSet());
}

bool AppendFormatListEntry(SettingsStore& store, FormatSet& active, const std::string& list,
                           const std::string& text) {
  if (!IsSafeKeyName(active.name) || !IsSafeKeyName(list)) return false;
  const std::string key = FormatSetKey(active.name, list);
  // A missing list subkey returns false before anything is written.
  if (!store.KeyExists(key)) return false;
  int count = 0;
  try {
    // A Count that cannot be read refuses the append before any write.
    if (store.ValueExists(key, "Count")) count = store.ReadInteger(key, "Count");
  } catch (const SettingsError&) {
    return false;
  }
  // A negative or missing Count counts as 0. A stored Count of 4 writes Count 5, then the text
  // under "5"; with no Count, the text goes under "1".
  count = std::max(count, 0) + 1;
  store.WriteInteger(key, "Count", count);
  store.WriteText(key, std::to_string(count), text);
  store.Sync();
  // The store is updated for any existing list subkey, but the in-memory copy only for the six
  // known names; true is returned either way.
  if (auto* items = ListOf(active, list)) items->push_back(text);
  return true;
}

bool AppendFormatListEntry(const std::string& list, const std::string& text) {
  return AppendFormatListEntry(TheSettingsStore(), ActiveFormatSet(), list, text);
}

FormatSet FormatSetFromRegional(const RegionalChars& chars, const std::string& name) {
  FormatSet set;
  set.name = name;
  set.currency = chars.currency;
  set.date_separator = chars.date_separator;
  set.time_separator = chars.time_separator;
  set.thousands = chars.thousands;
  set.decimal = chars.decimal;
  set.am = chars.am;
  set.pm = chars.pm;
  set.hour24 = set.am.empty() && set.pm.empty();
  const std::string& t = chars.long_time_format;
  // init_24hour is true when the long time format has no 'a' or 'A': "HH:mm:ss" gives true and
  // "h:mm:ss AP" gives false.
  set.init_24hour = t.find_first_of("aA") == std::string::npos;

  // Every date pattern holds the date separator, every time pattern the time separator, so
  // that Make accepts each pattern offered; month and day names go between separators. The
  // patterns are written with the system's own separators, as a saved rule holds them.
  set.date_formats = {"mm/dd/yyyy", "dd/mm/yyyy",  "yyyy/mm/dd",       "m/d/yy",
                      "d/m/yy",     "dd/mmm/yyyy", "ddd, dd/mmm/yyyy", "dddd, dd/mmmm/yyyy"};
  set.datetime_formats = {"mm/dd/yyyy hh:nn:ss",  "dd/mm/yyyy hh:nn:ss",  "yyyy/mm/dd hh:nn:ss",
                          "mm/dd/yyyy h:nn ampm", "dd/mm/yyyy h:nn ampm", "dd/mmm/yyyy hh:nn"};
  set.time_formats = {"hh:nn:ss", "hh:nn", "h:nn:ss ampm", "h:nn ampm", "hh:nn:ss.zzz"};
  set.mixed_formats = {"0.00", "#,##0.00", "0.0000", "#,##0", "000000"};
  set.number_formats = {"0", "0.00", "#,##0", "#,##0.00", "0.000", "#,##0.0000"};
  // The Scientific dialog's test values: numbers, written with the set's decimal separator.
  set.scientific_formats = {"12345.6789", "0.000123", "-98765.4321", "6.02214076E+23", "1"};
  // '.' becomes the set's decimal character, so with ',' the values read "12345,6789" and
  // "6,02214076E+23".
  for (auto& v : set.scientific_formats) std::replace(v.begin(), v.end(), '.', chars.decimal);

  // The system's own habits first.
  const std::string order = DateOrder(chars.short_date_format);
  // Only dmy and ymd reorder the lists; mdy or an unrecognised order keeps mm/dd first.
  if (order == "dmy") {
    PreferFirst(set.date_formats, "dd/");
    PreferFirst(set.datetime_formats, "dd/");
  } else if (order == "ymd") {
    PreferFirst(set.date_formats, "yyyy/");
    PreferFirst(set.datetime_formats, "yyyy/");
  }
  // Without a 24-hour clock, the 12-hour pattern with seconds goes first.
  if (!set.init_24hour) PreferFirst(set.time_formats, "h:nn:ss ampm");
  // Separators are substituted after the reordering, because PreferFirst matches prefixes written
  // with '/'. The number, mixed and scientific lists are left alone.
  for (auto* list : {&set.date_formats, &set.datetime_formats, &set.time_formats})
    for (auto& pattern : *list) WithSeparators(pattern, chars);
  return set;
}

bool EnsureFirstRunConfiguration(SettingsStore& store, const Regional& regional,
                                 Prompter& prompter) {
  // Once Done is set, nothing is read or written.
  if (ReadFirstRunDone(store)) return true;
  try {
    // An existing Default Init is kept, along with its lists.
    if (!store.KeyExists(FormatSetKey("Default", "Init")))
      WriteFormatSet(store, FormatSetFromRegional(regional.Read(), "Default"));
    if (!store.KeyExists(SettingsKey(LogicalList().subkey)))
      WriteSettingsList(store, LogicalList(), LogicalList().defaults());
    store.WriteText(SettingsKey("DefaultFormat"), "LoadKey", "Default");
    WriteFirstRunDone(store);
    // Reads Done back to confirm the write; a failed read-back is thrown so it ends in the same
    // failure path.
    if (!ReadFirstRunDone(store)) throw SettingsError("not written");
  } catch (const std::exception&) {
    // Any std::exception from the store ends here, and the caller must end the application.
    prompter.Fail("Error reading Windows Registry settings");
    return false;
  }
  return true;
}

bool RegionalSettingsMatch(const FormatSet& set, const RegionalChars& chars) {
  return set.currency == chars.currency && set.date_separator == chars.date_separator &&
         set.time_separator == chars.time_separator && set.thousands == chars.thousands &&
         set.decimal == chars.decimal && set.am == chars.am && set.pm == chars.pm;
}

bool CheckRegionalSettings(const FormatSet& active, const Regional& regional) {
  const bool ok = RegionalSettingsMatch(active, regional.Read());
  // The result is stored before the hook runs, so the hook sees LastRegionalCheckOk already
  // updated.
  LastCheck() = ok;
  // An empty hook is skipped. The hook also gets the check_format setting.
  if (auto& apply = TheSettingsHooks().apply_regional_check) apply(ok, TheSettings().check_format);
  return ok;
}

bool CheckRegionalSettings() {
  // The SystemRegional is built once per process, on the first call.
  static const SystemRegional system{};
  return CheckRegionalSettings(ActiveFormatSet(), system);
}

bool LastRegionalCheckOk() {
  return LastCheck();
}
void ResetRegionalCheck() {
  LastCheck() = true;
}

bool RecheckRegionalSettingsIfFailed(const FormatSet& active, const Regional& regional) {
  // A passing last check returns false without comparing again.
  if (LastCheck()) return false;
  // The new result goes to LastCheck; the return only says that a check ran.
  CheckRegionalSettings(active, regional);
  return true;
}

SettingsHooks& TheSettingsHooks() {
  // The hooks live in the session's settings state, so installing a new session replaces them.
  return CurrentSettingsState().hooks;
}

}  // namespace qz
