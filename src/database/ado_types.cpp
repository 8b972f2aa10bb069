/*
 * Translates between ADO type codes, their names and field classes, and decides which profile
 * types and date roles a column may take. Codes map to names through kNames. The reverse lookup
 * consults kReverseExceptions first, so a name shared by several codes resolves to one chosen
 * code. FieldClassOf and AdoTypeOf convert between codes and classes, and FieldClassMessageName
 * names a class for messages. IsCompatible and the date-role table decide what may fill a column,
 * and ProfileTypeFor derives the profile Type cell from a code once a date role has overridden its
 * class. All tables are constant, so no function here keeps state.
 */
#include "database/ado_types.h"

#include <stdexcept>

namespace qz {

// This is list order, not code order: index 1 is adTinyInt although its code is 16. An index into
// this array is therefore not an ADO code.
const std::array<const char*, 40> kAdoTypeNames = {"adEmpty",
                                                   "adTinyInt",
                                                   "adSmallInt",
                                                   "adInteger",
                                                   "adBigInt",
                                                   "adUnsignedTinyInt",
                                                   "adUnsignedSmallInt",
                                                   "adUnsignedInt",
                                                   "adUnsignedBigInt",
                                                   "adSingle",
                                                   "adDouble",
                                                   "adCurrency",
                                                   "adDecimal",
                                                   "adNumeric",
                                                   "adBoolean",
                                                   "adError",
                                                   "adUserDefined",
                                                   "adVariant",
                                                   "adIDispatch",
                                                   "adIUnknown",
                                                   "adGUID",
                                                   "adDate",
                                                   "adDBDate",
                                                   "adDBTime",
                                                   "adDBTimeStamp",
                                                   "adBSTR",
                                                   "adChar",
                                                   "adVarChar",
                                                   "adLongVarChar",
                                                   "adWChar",
                                                   "adVarWChar",
                                                   "adLongVarWChar",
                                                   "adBinary",
                                                   "adVarBinary",
                                                   "adLongVarBinary",
                                                   "adChapter",
                                                   "adFileTime",
                                                   "adDBFileTime",
                                                   "adPropVariant",
                                                   "adVarNumeric"};

namespace {

// One code and name pair. Several entries may share a code or a name, and every lookup takes the
// first match in table order.
struct CodeName {
  int code;
  const char* name;
};

// The naming direction, code to name.
constexpr CodeName kNames[] = {{0, "adEmpty"},
                               {2, "adSmallInt"},
                               {3, "adInteger"},
                               {4, "adSingle"},
                               {5, "adDouble"},
                               {6, "adCurrency"},
                               {7, "adDate"},
                               {8, "adBSTR"},
                               {9, "adIDispatch"},
                               {10, "adError"},
                               {11, "adBoolean"},
                               {12, "adVariant"},
                               {13, "adIUnknown"},
                               {14, "adDecimal"},
                               {16, "adTinyInt"},
                               {17, "adUnsignedTinyInt"},
                               {18, "adUnsignedSmallInt"},
                               {19, "adUnsignedInt"},
                               {20, "adBigInt"},
                               {21, "adUnsignedBigInt"},
                               {64, "adFileTime"},
                               {72, "adGUID"},
                               {128, "adBinary"},
                               {129, "adChar"},
                               {200, "adChar"},
                               {201, "adChar"},
                               {130, "adWChar"},
                               {202, "adWChar"},
                               {203, "adWChar"},
                               {131, "adNumeric"},
                               {132, "adUserDefined"},
                               {133, "adDBDate"},
                               {134, "adDBTime"},
                               {135, "adDBTimeStamp"},
                               {136, "adChapter"},
                               {137, "adDBFileTime"},
                               {138, "adPropVariant"},
                               {139, "adVarNumeric"},
                               {204, "adVarBinary"},
                               {205, "adLongVarBinary"}};

// The reverse direction where it differs from the naming one.
constexpr CodeName kReverseExceptions[] = {{129, "adVarChar"},      {202, "adWChar"},
                                           {202, "adVarWChar"},     {201, "adLongVarChar"},
                                           {203, "adLongVarWChar"}, {129, "adChar"}};

}  // namespace

// A linear scan where the first match wins. Because 129, 200 and 201 all map to "adChar", the name
// does not tell which of them the column was. A code absent from kNames, such as 15, falls through
// to "adIUnknown".
std::string AdoTypeName(int code) {
  for (const CodeName& c : kNames)
    if (c.code == code) return c.name;
  return "adIUnknown";
}

// The exceptions are scanned before kNames, so a name found in both takes the exception's code.
// Example: "adWChar" gives 202 here, not the 130 that kNames lists first. Round trip:
// AdoTypeName(200) is "adChar" and AdoTypeCode("adChar") is 129, so a varchar code does not
// survive naming and lookup back.
int AdoTypeCode(std::string_view name) {
  for (const CodeName& c : kReverseExceptions)
    if (name == c.name) return c.code;
  for (const CodeName& c : kNames)
    if (name == c.name) return c.code;
  // An unknown name gives 13, the same code as "adIUnknown", which matches AdoTypeName's fallback.
  return ado::kIUnknown;
}

// Codes are grouped by how their values are stored; for instance 10 (adError) is classed Integer.
// Code 6 falls under BCD, so no code yields Currency or AutoInc, and only the default yields
// Unknown.
FieldClass FieldClassOf(int t) {
  switch (t) {
    case 2:
    case 16:
      return FieldClass::Smallint;
    case 3:
    case 10:
    case 19:
      return FieldClass::Integer;
    case 17:
    case 18:
      return FieldClass::Word;
    case 20:
    case 21:
      return FieldClass::Largeint;
    case 4:
    case 5:
      return FieldClass::Float;
    case 6:
    case 14:
    case 131:
    case 139:
      return FieldClass::BCD;
    case 11:
      return FieldClass::Boolean;
    case 133:
      return FieldClass::Date;
    case 134:
      return FieldClass::Time;
    case 7:
    case 64:
    case 135:
    case 137:
      return FieldClass::DateTime;
    case 129:
      return FieldClass::FixedChar;
    case 200:
      return FieldClass::String;
    case 8:
    case 130:
    case 202:
      return FieldClass::WideString;
    case 201:
    case 203:
      return FieldClass::Memo;
    case 128:
      return FieldClass::Bytes;
    case 204:
      return FieldClass::VarBytes;
    case 205:
      return FieldClass::Blob;
    case 136:
      return FieldClass::DataSet;
    case 12:
    case 138:
      return FieldClass::Variant;
    case 13:
      return FieldClass::Interface;
    case 9:
      return FieldClass::IDispatch;
    case 72:
      return FieldClass::GUID;
    default:
      return FieldClass::Unknown;
  }
}

// The entries follow the FieldClass enumerators one for one, 25 in the same order, because the
// enum value indexes this array. Adding or reordering an enumerator needs the same change here.
const char* FieldClassName(FieldClass cls) {
  static const char* const names[] = {"Unknown", "String",   "Smallint",  "Integer",    "Word",
                                      "Boolean", "Float",    "Currency",  "BCD",        "Date",
                                      "Time",    "DateTime", "Bytes",     "VarBytes",   "AutoInc",
                                      "Blob",    "Memo",     "FixedChar", "WideString", "Largeint",
                                      "DataSet", "Variant",  "Interface", "IDispatch",  "GUID"};
  return names[static_cast<int>(cls)];
}

// Several classes collapse onto one code: String and WideString both give 200, Integer and AutoInc
// give 3, and Currency and BCD give 6. FieldClassOf(AdoTypeOf(c)) therefore returns c only for
// some classes; for example WideString gives 200, which comes back as String. DataSet has no case
// and reaches the throw.
int AdoTypeOf(FieldClass cls) {
  switch (cls) {
    case FieldClass::Unknown:
      return 0;
    case FieldClass::String:
    case FieldClass::WideString:
      return 200;
    case FieldClass::Smallint:
      return 2;
    case FieldClass::Integer:
    case FieldClass::AutoInc:
      return 3;
    case FieldClass::Word:
      return 18;
    case FieldClass::Boolean:
      return 11;
    case FieldClass::Float:
      return 5;
    case FieldClass::Currency:
    case FieldClass::BCD:
      return 6;
    case FieldClass::Date:
      return 133;
    case FieldClass::Time:
      return 134;
    case FieldClass::DateTime:
      return 135;
    case FieldClass::Bytes:
      return 128;
    case FieldClass::VarBytes:
      return 204;
    case FieldClass::Blob:
      return 205;
    case FieldClass::Memo:
      return 201;
    case FieldClass::FixedChar:
      return 129;
    case FieldClass::Largeint:
      return 20;
    case FieldClass::Variant:
      return 12;
    case FieldClass::Interface:
      return 13;
    case FieldClass::IDispatch:
      return 9;
    case FieldClass::GUID:
      return 72;
    default:
      throw std::runtime_error(std::string("No matching ADO data type for ") + FieldClassName(cls));
  }
}

// These names do not follow AdoTypeOf. String is "adChar" although AdoTypeOf gives 200, and
// Smallint is "adTinyInt", which AdoTypeCode turns into 16, not 2. Currency and AutoInc have no
// case and fall to the default, giving "".
std::string FieldClassMessageName(FieldClass cls) {
  switch (cls) {
    case FieldClass::Unknown:
      return "adEmpty";
    case FieldClass::String:
      return "adChar";
    case FieldClass::Smallint:
      return "adTinyInt";
    case FieldClass::Integer:
      return "adInteger";
    case FieldClass::Word:
      return "adUnsignedTinyInt";
    case FieldClass::Boolean:
      return "adBoolean";
    case FieldClass::Float:
      return "adSingle";
    case FieldClass::BCD:
      return "adCurrency";
    case FieldClass::Date:
      return "adDate";
    case FieldClass::Time:
      return "adDBTime";
    case FieldClass::DateTime:
      return "adDBTimeStamp";
    case FieldClass::Bytes:
      return "adBinary";
    case FieldClass::VarBytes:
      return "adVarBinary";
    case FieldClass::Blob:
      return "adLongVarBinary";
    case FieldClass::Memo:
      return "adLongVarChar";
    case FieldClass::FixedChar:
      return "adChar";
    case FieldClass::WideString:
      return "adBSTR";
    case FieldClass::Largeint:
      return "adBigInt";
    case FieldClass::DataSet:
      return "adChapter";
    case FieldClass::Variant:
      return "adVariant";
    case FieldClass::Interface:
      return "adIUnknown";
    case FieldClass::IDispatch:
      return "adIDispatch";
    case FieldClass::GUID:
      return "adGUID";
    default:
      return "";
  }
}

namespace {

// The four classes whose columns hold text. These are the only ones the string-producing profile
// types may fill.
bool IsCharacterClass(FieldClass c) {
  return c == FieldClass::String || c == FieldClass::Memo || c == FieldClass::FixedChar ||
         c == FieldClass::WideString;
}

bool IsIn(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

// The default branch covers Unknown, the byte and blob classes, AutoInc, DataSet, Variant,
// Interface, IDispatch and GUID. None of these takes generated data.
bool TakesGeneratedData(FieldClass c) {
  switch (c) {
    case FieldClass::String:
    case FieldClass::Smallint:
    case FieldClass::Integer:
    case FieldClass::Word:
    case FieldClass::Boolean:
    case FieldClass::Float:
    case FieldClass::Currency:
    case FieldClass::BCD:
    case FieldClass::Date:
    case FieldClass::Time:
    case FieldClass::DateTime:
    case FieldClass::Memo:
    case FieldClass::FixedChar:
    case FieldClass::WideString:
    case FieldClass::Largeint:
      return true;
    default:
      return false;
  }
}

// The ranges are ADO codes. 2 to 7 covers smallint through date, 129 to 131 covers char, wchar and
// numeric, and 200 to 203 covers the variable and long character codes. This is not the same set
// as the classes FieldClassOf gives: 8 (adBSTR) is excluded although it classes as WideString, and
// 139 is excluded although it classes as BCD.
bool UsableForProfile(int t) {
  return (t >= 2 && t <= 7) || t == 11 || t == 14 || (t >= 16 && t <= 21) || t == 64 ||
         (t >= 129 && t <= 131) || (t >= 133 && t <= 135) || t == 137 || (t >= 200 && t <= 203);
}

// TextObject is tested first because it also appears in the character list below. A text object
// may fill any class that takes generated data, while the other listed types fill character
// columns only. Example: "Integers" on a Word column is true, "Number" on an Integer column is
// false, and any unlisted type name is false.
bool IsCompatible(std::string_view type, FieldClass c) {
  using F = FieldClass;
  if (type == "TextObject" && TakesGeneratedData(c)) return true;
  if (IsIn(type, {"People", "Business", "Binary", "Bits", "Characters", "Hexdecimals", "Mixed",
                  "TextObject", "ScanFiles", "Roman", "Fraction", "Credit", "LargeNo", "ISODates",
                  "Masks", "Scientific"}))
    return IsCharacterClass(c);
  if (type == "Currencies") return c == F::Currency || c == F::BCD;
  if (type == "Dates") return c == F::Date || c == F::DateTime;
  if (type == "DateTimes") return c == F::Date || c == F::Time || c == F::DateTime;
  if (type == "FloatPoint" || type == "Number")
    return c == F::Float || c == F::Currency || c == F::BCD;
  if (type == "Integers" || type == "LongInteger")
    return c == F::Smallint || c == F::Integer || c == F::Word || c == F::Largeint;
  if (type == "Logical") return c == F::Boolean;
  if (type == "Times") return c == F::Time || c == F::DateTime;
  return false;
}

// Only these four codes count. 64 and 137 are left out even though FieldClassOf classes both as
// DateTime.
bool IsDateTimeType(int t) {
  return t == 7 || t == 133 || t == 134 || t == 135;
}

namespace {

// The date roles of each date or time column type: the first is the one the Active dialog
// proposes, so that a proposal is never refused by the check that follows it. A DATE column
// takes "Dates" (a date without a time of day is what it stores).
struct DateRoles {
  std::string_view ado_name;
  std::array<std::string_view, 3> roles;  // "" ends the list
};
// adDBTimeStamp is the only type that accepts all three roles. adDBTime refuses "Dates", and
// adDate and adDBDate refuse "Times".
constexpr std::array<DateRoles, 4> kDateRoles = {{
    {"adDate", {"DateTimes", "Dates", ""}},
    {"adDBDate", {"Dates", "DateTimes", ""}},
    {"adDBTime", {"Times", "DateTimes", ""}},
    {"adDBTimeStamp", {"DateTimes", "Dates", "Times"}},
}};

// A linear search over the four entries. Any other name gives nullptr, which the callers below
// turn into a refusal or an empty proposal.
const DateRoles* DateRolesOf(std::string_view ado_name) {
  for (const DateRoles& d : kDateRoles)
    if (d.ado_name == ado_name) return &d;
  return nullptr;
}

}  // namespace

bool DateRoleAllowed(std::string_view role, std::string_view name) {
  const DateRoles* d = DateRolesOf(name);
  // The empty-role test is needed because three entries pad their role list with "". Without it,
  // an empty role would match that padding and be accepted for adDate, adDBDate and adDBTime.
  if (!d || role.empty()) return false;
  for (std::string_view r : d->roles)
    if (r == role) return true;
  return false;
}

std::string ProposedDateRole(std::string_view name) {
  const DateRoles* d = DateRolesOf(name);
  return d ? std::string(d->roles[0]) : std::string();
}

// The date role replaces the class derived from the code before the switch, so the role rather
// than the column type picks the profile type. Example: code 135 with kRoleDates gives {"Dates",
// false}. Code 200 with kNoDateRole gives {"", true}, taking its width from the column size. Code
// 6 gives "Number" because FieldClassOf files it under BCD. Classes without a profile type, such
// as Bytes or GUID, give {"", false}.
ProfileTypeOfColumn ProfileTypeFor(int ado_type, int date_kind) {
  FieldClass c = FieldClassOf(ado_type);
  if (date_kind == kRoleDateTimes)
    c = FieldClass::DateTime;
  else if (date_kind == kRoleDates)
    c = FieldClass::Date;
  else if (date_kind == kRoleTimes)
    c = FieldClass::Time;
  using F = FieldClass;
  switch (c) {
    case F::String:
    case F::Memo:
    case F::FixedChar:
    case F::WideString:
      return {"", true};
    case F::Smallint:
    case F::Integer:
    case F::Word:
      return {"Integers", false};
    case F::Largeint:
      return {"LongInteger", false};
    case F::Float:
    case F::BCD:
      return {"Number", false};
    case F::Currency:
      return {"Currencies", false};
    case F::Boolean:
      return {"Logical", false};
    case F::Date:
      return {"Dates", false};
    case F::Time:
      return {"Times", false};
    case F::DateTime:
      return {"DateTimes", false};
    default:
      return {"", false};
  }
}

}  // namespace qz
