#pragma once
// The ADO column type codes, their names both ways, the field classes they fall into, and
// what a field class means for profiles and pumping.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// ADO DataTypeEnum values used by the database windows.
namespace ado {
inline constexpr int kEmpty = 0, kSmallInt = 2, kInteger = 3, kSingle = 4, kDouble = 5,
                     kCurrency = 6, kDate = 7, kBSTR = 8, kIDispatch = 9, kError = 10,
                     kBoolean = 11, kVariant = 12, kIUnknown = 13, kDecimal = 14, kTinyInt = 16,
                     kUnsignedTinyInt = 17, kUnsignedSmallInt = 18, kUnsignedInt = 19, kBigInt = 20,
                     kUnsignedBigInt = 21, kFileTime = 64, kGUID = 72, kBinary = 128, kChar = 129,
                     kWChar = 130, kNumeric = 131, kUserDefined = 132, kDBDate = 133, kDBTime = 134,
                     kDBTimeStamp = 135, kChapter = 136, kDBFileTime = 137, kPropVariant = 138,
                     kVarNumeric = 139, kVarChar = 200, kLongVarChar = 201, kVarWChar = 202,
                     kLongVarWChar = 203, kVarBinary = 204, kLongVarBinary = 205;
// Field attribute bits.
inline constexpr int kFldUpdatable = 0x4, kFldUnknownUpdatable = 0x8, kFldIsNullable = 0x20;
}  // namespace ado

// The 40 ADO type names in their fixed order (the Passive editor's list).
extern const std::array<const char*, 40> kAdoTypeNames;

// The name shown for a code; 129, 200 and 201 are all "adChar", 130, 202 and 203 all
// "adWChar"; an unknown code is "adIUnknown".
std::string AdoTypeName(int code);
// The code of a name; "adVarChar" gives 129, "adWChar" and "adVarWChar" 202,
// "adLongVarChar" 201, "adLongVarWChar" 203, an unknown name 13.
int AdoTypeCode(std::string_view name);

enum class FieldClass {
  Unknown,
  String,
  Smallint,
  Integer,
  Word,
  Boolean,
  Float,
  Currency,
  BCD,
  Date,
  Time,
  DateTime,
  Bytes,
  VarBytes,
  AutoInc,
  Blob,
  Memo,
  FixedChar,
  WideString,
  Largeint,
  DataSet,
  Variant,
  Interface,
  IDispatch,
  GUID
};

FieldClass FieldClassOf(int ado_type);
// The ADO type of a class; throws std::runtime_error "No matching ADO data type for %s"
// for a class without one.
int AdoTypeOf(FieldClass cls);
// "String", "Smallint", ...
const char* FieldClassName(FieldClass cls);
// The ADO type name that stands for a class in messages ("adChar", ...); "" for none.
std::string FieldClassMessageName(FieldClass cls);

// Classes whose columns take generated data.
bool TakesGeneratedData(FieldClass cls);
// ADO types whose field objects take part in profiles and the Active datatype dialog.
bool UsableForProfile(int ado_type);
// Whether a profile type name can fill a column of this class.
bool IsCompatible(std::string_view profile_type, FieldClass cls);
// A date or time column (adDate, adDBDate, adDBTime, adDBTimeStamp).
bool IsDateTimeType(int ado_type);

// Date roles of a field object.
inline constexpr int kNoDateRole = -1, kRoleDateTimes = 0, kRoleDates = 1, kRoleTimes = 2;
// Whether the Active dialog lets a date role ("Dates", "DateTimes", "Times") be set on a
// column of this ADO type name.
bool DateRoleAllowed(std::string_view role, std::string_view ado_type_name);
// The date role the Active dialog proposes for a column of this ADO type name (always one
// DateRoleAllowed accepts); "" for a type that is not a date or time.
std::string ProposedDateRole(std::string_view ado_type_name);

// The profile Type cell for a column (after the date role overrides its class), and
// whether its Width cell takes the column size: character classes leave the type empty
// and take the width.
struct ProfileTypeOfColumn {
  std::string type;  // "" for character columns
  bool width_from_size = false;
};
ProfileTypeOfColumn ProfileTypeFor(int ado_type, int date_kind);

}  // namespace qz
