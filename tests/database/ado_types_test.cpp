// The fixed ADO tables: names both ways, field classes, profile types, compatibility and
// the ODBC to ADO mapping.
#include "database/ado_types.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include "database/data_object_tree.h"
#include "database/odbc_type_map.h"

namespace qz {
namespace {

// Several codes share one name: 129, 200 and 201 all give "adChar", and 130, 202 and 203 give
// "adWChar". Codes outside the table, such as 1, 15, 999 and -1, fall back to "adIUnknown".
TEST(AdoTypeNames, NamingACodeFollowsTheTableWithItsSharedNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "adEmpty"},       {2, "adSmallInt"},        {3, "adInteger"},       {7, "adDate"},
      {11, "adBoolean"},    {16, "adTinyInt"},        {20, "adBigInt"},       {64, "adFileTime"},
      {72, "adGUID"},       {128, "adBinary"},        {129, "adChar"},        {200, "adChar"},
      {201, "adChar"},      {130, "adWChar"},         {202, "adWChar"},       {203, "adWChar"},
      {131, "adNumeric"},   {132, "adUserDefined"},   {135, "adDBTimeStamp"}, {139, "adVarNumeric"},
      {204, "adVarBinary"}, {205, "adLongVarBinary"}, {1, "adIUnknown"},      {15, "adIUnknown"},
      {999, "adIUnknown"},  {-1, "adIUnknown"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(AdoTypeName(code), name) << code;
}

// The reverse lookup is no inverse of AdoTypeName. "adVarChar" gives 129, and "adWChar" gives 202
// rather than 130. Matching is case-sensitive, since "adinteger" fails. Any unknown name, the
// empty one included, yields 13.
TEST(AdoTypeNames, ReverseLookupHasItsOwnOddCases) {
  const std::pair<const char*, int> cases[] = {
      {"adVarChar", 129},     {"adWChar", 202},        {"adVarWChar", 202},
      {"adLongVarChar", 201}, {"adLongVarWChar", 203}, {"adChar", 129},
      {"adInteger", 3},       {"adDBDate", 133},       {"adDBTime", 134},
      {"adDouble", 5},        {"adCurrency", 6},       {"adDecimal", 14},
      {"adEmpty", 0},         {"nonsense", 13},        {"", 13},
      {"adinteger", 13}};
  for (const auto& [name, code] : cases) EXPECT_EQ(AdoTypeCode(name), code) << name;
}

TEST(AdoTypeNames, FortyNamesInTheirOrderEachFindsACode) {
  // The name table holds exactly 40 entries, with "adChar" at index 26 and "adVarNumeric" last.
  ASSERT_EQ(kAdoTypeNames.size(), 40u);
  EXPECT_STREQ(kAdoTypeNames[0], "adEmpty");
  EXPECT_STREQ(kAdoTypeNames[26], "adChar");
  EXPECT_STREQ(kAdoTypeNames[39], "adVarNumeric");
  // Every listed name but the unknown-interface one itself resolves to a code other than
  // the unknown-name answer.
  for (const char* n : kAdoTypeNames)
    if (std::string(n) != "adIUnknown") EXPECT_NE(AdoTypeCode(n), 13) << n;
}

TEST(FieldClasses, EachCodeFallsIntoItsClassAndBack) {
  using F = FieldClass;
  // Many codes map to one class. For example, 2 and 16 are both Smallint, 6, 14, 131 and 139 are
  // all BCD, and 0 and 132 are Unknown.
  const std::pair<int, F> cases[] = {
      {2, F::Smallint},   {16, F::Smallint},    {3, F::Integer},      {10, F::Integer},
      {19, F::Integer},   {17, F::Word},        {18, F::Word},        {20, F::Largeint},
      {21, F::Largeint},  {4, F::Float},        {5, F::Float},        {6, F::BCD},
      {14, F::BCD},       {131, F::BCD},        {139, F::BCD},        {11, F::Boolean},
      {133, F::Date},     {134, F::Time},       {7, F::DateTime},     {64, F::DateTime},
      {135, F::DateTime}, {137, F::DateTime},   {129, F::FixedChar},  {200, F::String},
      {8, F::WideString}, {130, F::WideString}, {202, F::WideString}, {201, F::Memo},
      {203, F::Memo},     {128, F::Bytes},      {204, F::VarBytes},   {205, F::Blob},
      {136, F::DataSet},  {12, F::Variant},     {138, F::Variant},    {13, F::Interface},
      {9, F::IDispatch},  {72, F::GUID},        {0, F::Unknown},      {132, F::Unknown}};
  for (const auto& [code, cls] : cases) EXPECT_EQ(FieldClassOf(code), cls) << code;

  // AdoTypeOf picks one code per class, and that code need not map back to the same class.
  // WideString gives 200, yet FieldClassOf(200) is String.
  EXPECT_EQ(AdoTypeOf(F::WideString), 200);
  EXPECT_EQ(AdoTypeOf(F::AutoInc), 3);
  EXPECT_EQ(AdoTypeOf(F::Currency), 6);
  EXPECT_EQ(AdoTypeOf(F::Word), 18);
  // A class with no ADO code makes AdoTypeOf throw std::runtime_error, with a message that names
  // the class.
  try {
    AdoTypeOf(F::DataSet);
    FAIL() << "DataSet has no ADO type";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No matching ADO data type for DataSet");
  }
}

TEST(FieldClasses, MessageNamesAndGeneratedData) {
  // BCD is reported as "adCurrency" and WideString as "adBSTR". AutoInc has no message name and
  // gives an empty string.
  EXPECT_EQ(FieldClassMessageName(FieldClass::BCD), "adCurrency");
  EXPECT_EQ(FieldClassMessageName(FieldClass::WideString), "adBSTR");
  EXPECT_EQ(FieldClassMessageName(FieldClass::AutoInc), "");
  // Memo takes generated data, while Blob and GUID do not.
  EXPECT_TRUE(TakesGeneratedData(FieldClass::Memo));
  EXPECT_FALSE(TakesGeneratedData(FieldClass::Blob));
  EXPECT_FALSE(TakesGeneratedData(FieldClass::GUID));
}

TEST(ProfileTypes, ColumnsGiveTypeOrWidthAfterTheirDateRole) {
  struct Case {
    int ado;
    int date_kind;
    const char* type;
    bool width;
  } cases[] = {{6, -1, "Number", false},  // adCurrency is of class BCD
               {135, 1, "Dates", false},  // a timestamp with the Dates role
               {135, -1, "DateTimes", false},
               {133, -1, "Dates", false},
               {134, -1, "Times", false},
               {133, 0, "DateTimes", false},
               {200, -1, "", true},
               {129, -1, "", true},
               {201, -1, "", true},
               {202, -1, "", true},
               {3, -1, "Integers", false},
               {18, -1, "Integers", false},
               {20, -1, "LongInteger", false},
               {5, -1, "Number", false},
               {131, -1, "Number", false},
               {11, -1, "Logical", false}};
  // A date kind of -1 leaves the type to the ADO code. Otherwise the kind overrides it: 135 with
  // kind 1 gives "Dates", and 133 with kind 0 gives "DateTimes". The text codes 200, 129, 201 and
  // 202 give no type and take their width from the field size.
  for (const Case& c : cases) {
    ProfileTypeOfColumn t = ProfileTypeFor(c.ado, c.date_kind);
    EXPECT_EQ(t.type, c.type) << c.ado << "/" << c.date_kind;
    EXPECT_EQ(t.width_from_size, c.width) << c.ado;
  }
}

TEST(ProfileTypes, UsableTypes) {
  // Being mapped to a class does not make a code usable. For example, 139 is BCD but is refused,
  // while 131 is accepted.
  for (int t : {2,  3,  4,   5,   6,   7,   11,  14,  16,  17,  18,  19,  20,
                21, 64, 129, 130, 131, 133, 134, 135, 137, 200, 201, 202, 203})
    EXPECT_TRUE(UsableForProfile(t)) << t;
  for (int t : {0, 1, 8, 9, 10, 12, 13, 15, 72, 128, 132, 136, 138, 139, 204, 205})
    EXPECT_FALSE(UsableForProfile(t)) << t;
}

TEST(Compatibility, ProfileTypesAgainstClasses) {
  using F = FieldClass;
  struct Case {
    const char* type;
    F cls;
    bool ok;
  } cases[] = {{"Characters", F::String, true}, {"Masks", F::Memo, true},
               {"People", F::WideString, true}, {"Characters", F::Integer, false},
               {"Currencies", F::BCD, true},    {"Currencies", F::Float, false},
               {"Dates", F::DateTime, true},    {"Dates", F::Time, false},
               {"DateTimes", F::Time, true},    {"Times", F::Date, false},
               {"Number", F::Currency, true},   {"FloatPoint", F::Integer, false},
               {"LongInteger", F::Word, true},  {"Logical", F::Boolean, true},
               {"Logical", F::Integer, false},  {"TextObject", F::Integer, true},
               {"TextObject", F::Blob, false},  {"Crypto", F::String, false},
               {"Numb2Word", F::String, false}};
  // The match depends on both sides. "Currencies" fits BCD but not Float, and "TextObject" fits
  // Integer but not Blob. "Crypto" and "Numb2Word" are refused even for String.
  for (const Case& c : cases) EXPECT_EQ(IsCompatible(c.type, c.cls), c.ok) << c.type;
}

TEST(Compatibility, DateRolesAllowedPerAdoTypeName) {
  // A role is checked against the ADO type name. A time column refuses "Dates" and adDate refuses
  // "Times", while a timestamp accepts both.
  EXPECT_FALSE(DateRoleAllowed("Dates", "adDBTime"));
  EXPECT_FALSE(DateRoleAllowed("Times", "adDate"));
  EXPECT_TRUE(DateRoleAllowed("DateTimes", "adDBDate"));
  EXPECT_TRUE(DateRoleAllowed("Dates", "adDBDate"));  // a DATE column holds a date
  EXPECT_TRUE(DateRoleAllowed("Dates", "adDBTimeStamp"));
  EXPECT_TRUE(DateRoleAllowed("Times", "adDBTimeStamp"));
}

// The Active dialog's proposal for each date or time column is one its check accepts.
TEST(Compatibility, TheProposedDateRoleIsAllowedForEveryDateType) {
  const std::pair<const char*, const char*> cases[] = {{"adDate", "DateTimes"},
                                                       {"adDBDate", "Dates"},
                                                       {"adDBTime", "Times"},
                                                       {"adDBTimeStamp", "DateTimes"}};
  // Each proposal must also pass DateRoleAllowed, so the proposer and the check cannot drift
  // apart. A non-date type gets the empty role, which the check refuses.
  for (const auto& [type, role] : cases) {
    EXPECT_EQ(ProposedDateRole(type), role) << type;
    EXPECT_TRUE(DateRoleAllowed(ProposedDateRole(type), type)) << type;
  }
  EXPECT_EQ(ProposedDateRole("adInteger"), "");
  EXPECT_FALSE(DateRoleAllowed("", "adDate"));
}

TEST(OdbcTypeMap, EveryOdbcTypeToItsAdoCode) {
  struct Case {
    int sql;
    bool is_unsigned;
    int ado;
  } cases[] = {{SQL_CHAR, false, 129},
               {SQL_VARCHAR, false, 200},
               {SQL_LONGVARCHAR, false, 201},
               {SQL_WCHAR, false, 130},
               {SQL_WVARCHAR, false, 202},
               {SQL_WLONGVARCHAR, false, 203},
               {SQL_DECIMAL, false, 131},
               {SQL_NUMERIC, false, 131},
               {SQL_SMALLINT, false, 2},
               {SQL_SMALLINT, true, 18},
               {SQL_INTEGER, false, 3},
               {SQL_INTEGER, true, 19},
               {SQL_TINYINT, false, 16},
               {SQL_TINYINT, true, 17},
               {SQL_BIGINT, false, 20},
               {SQL_BIGINT, true, 21},
               {SQL_REAL, false, 4},
               {SQL_FLOAT, false, 5},
               {SQL_DOUBLE, false, 5},
               {SQL_BIT, false, 11},
               {SQL_BINARY, false, 128},
               {SQL_VARBINARY, false, 204},
               {SQL_LONGVARBINARY, false, 205},
               {SQL_TYPE_DATE, false, 133},
               {SQL_TYPE_TIME, false, 134},
               {SQL_TYPE_TIMESTAMP, false, 135},
               {SQL_GUID, false, 72},
               {SQL_INTERVAL_DAY, false, 12}};
  // The unsigned flag moves each integer type to its unsigned code, for example SQL_SMALLINT from
  // 2 to 18. SQL_FLOAT and SQL_DOUBLE both give 5, and SQL_INTERVAL_DAY gives 12.
  for (const Case& c : cases) EXPECT_EQ(AdoTypeOfSqlType(c.sql, c.is_unsigned), c.ado) << c.sql;
}

TEST(OdbcTypeMap, SizePrecisionAndAttributesBecomeTheFieldObject) {
  RecordsetField name{"name", SQL_VARCHAR, 40, 0, false, SQL_NO_NULLS, SQL_ATTR_READWRITE_UNKNOWN};
  // FieldObjectOf takes the converted field together with its position and catalog, which are
  // copied straight into Position and Catalog.
  TMyRec r = FieldObjectOf(AdoFieldOf(name), 2, "customers");
  EXPECT_EQ(r.AdoType, 200);
  EXPECT_EQ(r.Size, 40);
  EXPECT_EQ(r.Precision, 0);
  EXPECT_EQ(r.Position, 2);
  EXPECT_EQ(r.Catalog, "customers");
  // Both default fields come back as the text "N/A" rather than as empty strings.
  EXPECT_EQ(r.HasDefault, "N/A");
  EXPECT_EQ(r.DefaultValue, "N/A");
  EXPECT_EQ(r.DateKind, -1);
  // SQL_NO_NULLS gives Nullable false.
  EXPECT_FALSE(r.Nullable);
  EXPECT_TRUE(r.CanModify);  // updatability unknown counts as modifiable

  RecordsetField price{"price", SQL_DECIMAL, 10, 2, false, SQL_NULLABLE, SQL_ATTR_WRITE};
  r = FieldObjectOf(AdoFieldOf(price), 1, "t");
  EXPECT_EQ(r.AdoType, 131);
  // For a decimal, the column size 10 moves into Precision and Size becomes 0. For the varchar
  // above, the size 40 stayed in Size.
  EXPECT_EQ(r.Size, 0);
  EXPECT_EQ(r.Precision, 10);
  EXPECT_TRUE(r.Nullable);
  EXPECT_TRUE(r.CanModify);

  RecordsetField stamp{
      "at", SQL_TYPE_TIMESTAMP, 26, 6, false, SQL_NULLABLE_UNKNOWN, SQL_ATTR_READONLY};
  r = FieldObjectOf(AdoFieldOf(stamp), 1, "t");
  EXPECT_EQ(r.Size, 0);
  EXPECT_EQ(r.Precision, 0);  // no precision for timestamps
  // SQL_NULLABLE_UNKNOWN counts as not nullable, and SQL_ATTR_READONLY gives CanModify false.
  EXPECT_FALSE(r.Nullable);
  EXPECT_FALSE(r.CanModify);

  RecordsetField big{"n", SQL_BIGINT, 19, 0, false, SQL_NULLABLE, SQL_ATTR_WRITE};
  EXPECT_EQ(FieldObjectOf(AdoFieldOf(big), 1, "t").Precision, 0);  // adBigInt keeps none
}

}  // namespace
}  // namespace qz
