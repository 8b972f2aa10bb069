/*
 * Converts the two loaders' settings to and from the settings store, and sets them one at a time
 * from name/value text. Each struct has a table that pairs a stored name with a pointer to a
 * member. WriteFields, ReadFields and SetField walk that table and choose the store call or the
 * parse by the member's type, so a new stored value needs only one new table row. The direction,
 * the hint, the passwords and the user id are handled outside the tables: the direction is stored
 * as an integer, the hint is written but never read back, and no password is written.
 */
#include "bulkcopy/bulk_settings.h"

#include <charconv>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/settings_store.h"
#include "settings/settings_keys.h"

namespace qz {

// Example: table_lock true and check_constraints false give ",,,TABLOCK,"; both false give ",,,,".
// Only SaveBcpSettings uses it, and nothing reads it back.
std::string BcpSettings::Hint() const {
  return std::string(",,,") + (table_lock ? "TABLOCK" : "") + "," +
         (check_constraints ? "CHECK_CONSTRAINTS" : "");
}

// Returns the text before the first slash. With no slash, find returns npos and substr takes the
// whole id, so "u" gives "u" and "u/p/q" also gives "u".
std::string OracleSettings::UserName() const {
  return user_id.substr(0, user_id.find('/'));
}

// Returns the text after the first slash, which may itself contain slashes: "u/p/q" gives "p/q".
// No slash gives "", and so does "u/".
std::string OracleSettings::Password() const {
  const auto slash = user_id.find('/');
  return slash == std::string::npos ? std::string() : user_id.substr(slash + 1);
}

// Both keys come from SettingsKey, so the form's saved-settings check and the save and load calls
// all use the same key.
std::string BcpKey() {
  return SettingsKey("BCP");
}
std::string OracleKey() {
  return SettingsKey("Oracle");
}

namespace {

// Turns the separator dialog's one-letter codes into the two-character escapes the loader reads:
// "t" becomes backslash-t and "0" becomes backslash-zero. Any other text, such as ";" or two
// backslashes, passes through unchanged.
std::string SeparatorEscape(const std::string& stored) {
  if (stored == "t") return "\\t";
  if (stored == "0") return "\\0";
  return stored;
}

// Readers that leave the caller's value when the store has none.
void Read(const SettingsStore& st, const std::string& key, const char* name, std::string& v) {
  // Each reader assigns only when the value exists, so a missing value keeps what the caller
  // passed in; the Load functions rely on this to keep on-screen values.
  if (st.ValueExists(key, name)) v = st.ReadText(key, name);
}
void Read(const SettingsStore& st, const std::string& key, const char* name, int& v) {
  if (st.ValueExists(key, name)) v = st.ReadInteger(key, name);
}
void Read(const SettingsStore& st, const std::string& key, const char* name, bool& v) {
  if (st.ValueExists(key, name)) v = st.ReadBool(key, name);
}

}  // namespace

// An empty box gives ","; the dialog's "t" gives the tab escape.
std::string EffectiveFieldSeparator(const BcpSettings& s) {
  return s.field_separator.empty() ? std::string(",") : SeparatorEscape(s.field_separator);
}

// An empty box gives the two characters backslash and n, not a newline byte.
std::string EffectiveRowTerminator(const BcpSettings& s) {
  return s.row_terminator.empty() ? std::string("\\n") : SeparatorEscape(s.row_terminator);
}

namespace {

// Points to one member of S of any of the three stored types; the visitors below branch on the
// alternative it holds.
template <class S>
using Member = std::variant<std::string S::*, int S::*, bool S::*>;

template <class S>
struct Field {
  const char* name;
  Member<S> member;
};

// Every stored bcp value but the direction (an enum) and the derived hint, in store order.
const std::vector<Field<BcpSettings>>& BcpFields() {
  using B = BcpSettings;
  // A function-local static, built once on first use and then shared by save, load and SetField.
  // Password, direction and Hint have no rows, so WriteFields never writes a password.
  static const std::vector<Field<B>> fields = {{"BCPPath", &B::bcp_path},
                                               {"Servername", &B::server},
                                               {"Database", &B::database},
                                               {"Table", &B::table},
                                               {"Login", &B::login},
                                               {"Owner", &B::owner},
                                               {"View", &B::view},
                                               {"Query", &B::query},
                                               {"FieldSeparator", &B::field_separator},
                                               {"RowTerminator", &B::row_terminator},
                                               {"MaxErrors", &B::max_errors},
                                               {"FirstRow", &B::first_row},
                                               {"LastRow", &B::last_row},
                                               {"BatchSize", &B::batch_size},
                                               {"PacketSize", &B::packet_size},
                                               {"FormatFile", &B::format_file},
                                               {"DataFile", &B::data_file},
                                               {"ErrorFile", &B::error_file},
                                               {"InputFile", &B::input_file},
                                               {"OutputFile", &B::output_file},
                                               {"CopyOperation", &B::copy_operation},
                                               {"Active", &B::active},
                                               {"V7Operation", &B::v7_operation},
                                               {"CodePageValue", &B::code_page_value},
                                               {"CodePage", &B::code_page},
                                               {"QI", &B::quoted_identifiers},
                                               {"Trust", &B::trusted},
                                               {"Regional", &B::regional},
                                               {"HasNull", &B::keep_nulls},
                                               {"TablLock", &B::table_lock},
                                               {"Constraint", &B::check_constraints}};
  return fields;
}

// Every stored Oracle value but the user id (stored without its password).
const std::vector<Field<OracleSettings>>& OracleFields() {
  using O = OracleSettings;
  // user_id and data_file have no rows. SaveOracleSettings writes the user name by itself, and the
  // data file is set only through SetOracleValue or the form.
  static const std::vector<Field<O>> fields = {{"OutputType", &O::output_type},
                                               {"LoaderPath", &O::loader_path},
                                               {"Method", &O::method},
                                               {"ControlFile", &O::control_file},
                                               {"LogFile", &O::log_file},
                                               {"BadFile", &O::bad_file},
                                               {"DiscardFile", &O::discard_file},
                                               {"ParamFile", &O::param_file},
                                               {"Skip", &O::skip},
                                               {"Errors", &O::errors},
                                               {"Readsize", &O::read_size},
                                               {"Load", &O::load},
                                               {"Discards", &O::discards},
                                               {"Rows", &O::rows},
                                               {"Bind", &O::bind},
                                               {"Direct", &O::direct},
                                               {"Parallel", &O::parallel},
                                               {"Silent", &O::silent},
                                               {"SkipUnusableIndexes", &O::skip_unusable_indexes},
                                               {"SkipIndexMaintenance", &O::skip_index_maintenance},
                                               {"CommitDiscontinued", &O::commit_discontinued}};
  return fields;
}

template <class S>
void WriteFields(SettingsStore& st, const std::string& key, const S& s,
                 const std::vector<Field<S>>& fields) {
  // The visitor's parameter type fixes T at compile time, so each row goes to the matching
  // WriteText, WriteInteger or WriteBool with no runtime type check.
  for (const auto& f : fields) {
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            st.WriteText(key, f.name, s.*member);
          } else if constexpr (std::is_same_v<T, int>) {
            st.WriteInteger(key, f.name, s.*member);
          } else {
            st.WriteBool(key, f.name, s.*member);
          }
        },
        f.member);
  }
}

template <class S>
void ReadFields(const SettingsStore& st, const std::string& key, S& s,
                const std::vector<Field<S>>& fields) {
  for (const auto& f : fields) {
    // Overload resolution on the member's type picks the string, int or bool Read.
    std::visit([&](auto member) { Read(st, key, f.name, s.*member); }, f.member);
  }
}

// Sets one field from text; false when the name is unknown or the text is not its type.
template <class S>
bool SetField(S& s, const std::vector<Field<S>>& fields, const std::string& name,
              const std::string& value) {
  // A linear search by name; the first row with that name wins.
  for (const auto& f : fields) {
    if (name != f.name) continue;
    return std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(s.*member)>;
          if constexpr (std::is_same_v<T, std::string>) {
            s.*member = value;
            return true;
          } else {
            // Integers and flags share this decimal parse, and the whole text must be a number:
            // "12x", " 12" and "" fail, while "-3" passes. For a flag, any nonzero number sets
            // true, so "2" counts the same as "1".
            int number = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            if (ec != std::errc() || end != value.data() + value.size()) return false;
            if constexpr (std::is_same_v<T, bool>) {
              s.*member = number != 0;
            } else {
              s.*member = number;
            }
            return true;
          }
        },
        f.member);
  }
  // No row has this name.
  return false;
}

// 0 is In and 1 is Out; any other value, such as -1 or 5, is NotAssigned.
BcpDirection DirectionOf(int value) {
  return value == 0 ? BcpDirection::In : value == 1 ? BcpDirection::Out : BcpDirection::NotAssigned;
}

}  // namespace

void SaveBcpSettings(SettingsStore& st, const BcpSettings& s) {
  const auto key = BcpKey();
  WriteFields(st, key, s, BcpFields());
  // Stored as the enum's integer: -1, 0 or 1.
  st.WriteInteger(key, "Direction", static_cast<int>(s.direction));
  st.WriteText(key, "Hint", s.Hint());
  // A password is asked for at run time; one left by an earlier version goes.
  st.DeleteValue(key, "Password");
  st.Sync();
}

void LoadBcpSettings(const SettingsStore& st, BcpSettings& s) {
  const auto key = BcpKey();
  ReadFields(st, key, s, BcpFields());
  // The current direction is the fallback when the store has none.
  int direction = static_cast<int>(s.direction);
  Read(st, key, "Direction", direction);
  s.direction = DirectionOf(direction);
  // Any stored version text other than "v7", "" included, becomes "v6", so VersionText and the
  // version tab only ever see these two values.
  if (s.active != "v7") s.active = "v6";
}

bool SetBcpValue(BcpSettings& s, const std::string& name, const std::string& value) {
  // Password has no table row, so it is set here, and it stays in memory only.
  if (name == "Password") {
    s.password = value;
    return true;
  }
  // Parsed like an integer field, then passed through DirectionOf: "1" gives Out, "7" gives
  // NotAssigned, and "x" is rejected with the direction left unchanged.
  if (name == "Direction") {
    int direction = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), direction);
    if (ec != std::errc() || end != value.data() + value.size()) return false;
    s.direction = DirectionOf(direction);
    return true;
  }
  return SetField(s, BcpFields(), name, value);
}

void SaveOracleSettings(SettingsStore& st, const OracleSettings& s) {
  const auto key = OracleKey();
  // Only the name part goes to the store, so "u/p" is written as "u".
  st.WriteText(key, "UserID", s.UserName());
  WriteFields(st, key, s, OracleFields());
  st.Sync();
}

void LoadOracleSettings(const SettingsStore& st, OracleSettings& s) {
  const auto key = OracleKey();
  // With no stored UserID, the in-memory id, password included, is left untouched.
  if (st.ValueExists(key, "UserID")) {
    // The stored text is the user name; a password typed this session is kept.
    const auto password = s.Password();
    auto name = st.ReadText(key, "UserID");
    // Drops any slash in the stored text and everything after it.
    name = name.substr(0, name.find('/'));
    // Example: stored "u" plus password "p" typed this session gives "u/p"; stored "u" with no
    // password gives "u/"; both empty gives "".
    s.user_id = name.empty() && password.empty() ? std::string() : name + "/" + password;
  }
  ReadFields(st, key, s, OracleFields());
}

bool SetOracleValue(OracleSettings& s, const std::string& name, const std::string& value) {
  // UserID takes the full "name/password" text, unlike its stored form.
  if (name == "UserID") {
    s.user_id = value;
    return true;
  }
  // DataFile has no table row because it is not stored, so it is set here.
  if (name == "DataFile") {
    s.data_file = value;
    return true;
  }
  return SetField(s, OracleFields(), name, value);
}

}  // namespace qz
