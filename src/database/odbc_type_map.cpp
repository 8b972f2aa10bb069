/*
 * Maps an ODBC column description to the ADO field facts the database windows use. A linear scan
 * of a fixed table gives each SQL type a signed and an unsigned ADO code, and types not in the
 * table become the variant code. AdoFieldOf then adds the clamped defined size, a precision for
 * some ADO types, and attribute bits taken from the column's updatability and nullability.
 */
#include "database/odbc_type_map.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "database/ado_types.h"

namespace qz {

namespace {

// One table row holds an SQL type code and the ADO codes for signed and unsigned columns. Only the
// four integer widths have a different unsigned code; every other row repeats the same code.
struct SqlToAdo {
  int sql_type;
  int ado_signed;
  int ado_unsigned;
};

// Decimal and numeric columns both become adNumeric, as the ODBC provider reports them.
constexpr SqlToAdo kMap[] = {
    {SQL_CHAR, ado::kChar, ado::kChar},
    {SQL_VARCHAR, ado::kVarChar, ado::kVarChar},
    {SQL_LONGVARCHAR, ado::kLongVarChar, ado::kLongVarChar},
    {SQL_WCHAR, ado::kWChar, ado::kWChar},
    {SQL_WVARCHAR, ado::kVarWChar, ado::kVarWChar},
    {SQL_WLONGVARCHAR, ado::kLongVarWChar, ado::kLongVarWChar},
    {SQL_DECIMAL, ado::kNumeric, ado::kNumeric},
    {SQL_NUMERIC, ado::kNumeric, ado::kNumeric},
    {SQL_TINYINT, ado::kTinyInt, ado::kUnsignedTinyInt},
    {SQL_SMALLINT, ado::kSmallInt, ado::kUnsignedSmallInt},
    {SQL_INTEGER, ado::kInteger, ado::kUnsignedInt},
    {SQL_BIGINT, ado::kBigInt, ado::kUnsignedBigInt},
    {SQL_REAL, ado::kSingle, ado::kSingle},
    {SQL_FLOAT, ado::kDouble, ado::kDouble},
    {SQL_DOUBLE, ado::kDouble, ado::kDouble},
    {SQL_BIT, ado::kBoolean, ado::kBoolean},
    {SQL_BINARY, ado::kBinary, ado::kBinary},
    {SQL_VARBINARY, ado::kVarBinary, ado::kVarBinary},
    {SQL_LONGVARBINARY, ado::kLongVarBinary, ado::kLongVarBinary},
    {SQL_TYPE_DATE, ado::kDBDate, ado::kDBDate},
    {SQL_DATE, ado::kDBDate, ado::kDBDate},
    {SQL_TYPE_TIME, ado::kDBTime, ado::kDBTime},
    {SQL_TIME, ado::kDBTime, ado::kDBTime},
    {SQL_TYPE_TIMESTAMP, ado::kDBTimeStamp, ado::kDBTimeStamp},
    {SQL_TIMESTAMP, ado::kDBTimeStamp, ado::kDBTimeStamp},
    {SQL_GUID, ado::kGUID, ado::kGUID},
    {-154 /* SQL Server time(n) */, ado::kDBTime, ado::kDBTime},
    {-155 /* SQL Server datetimeoffset */, ado::kDBTimeStamp, ado::kDBTimeStamp},
};

// Compares an ADO type code against fixed values. It must be given the mapped ADO type, not the
// SQL type, as AdoFieldOf does.
bool TakesPrecision(int t) {
  return (t >= 3 && t <= 6) || t == 14 || t == 16 || t == 131;
}

}  // namespace

// The first matching row wins, so an SQL type listed twice would only ever use its earlier row.
int AdoTypeOfSqlType(int sql_type, bool is_unsigned) {
  for (const SqlToAdo& m : kMap)
    if (m.sql_type == sql_type) return is_unsigned ? m.ado_unsigned : m.ado_signed;
  return ado::kVariant;  // intervals and driver-specific types: kept out of profiles
}

AdoField AdoFieldOf(const RecordsetField& f) {
  AdoField a;
  a.name = f.name;
  a.type = AdoTypeOfSqlType(f.sql_type, f.is_unsigned);
  // Column sizes are 64-bit, so clamping keeps a negative or oversized value from wrapping: a size
  // of 4294967296 becomes 2147483647, and -1 becomes 0.
  a.defined_size =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(f.column_size, 0, 0x7fffffff));
  // Precision is the column size capped at 255. For example, 38 stays 38 and 1000 becomes 255.
  if (TakesPrecision(a.type))
    a.precision = static_cast<int>(std::clamp<std::int64_t>(f.column_size, 0, 255));
  // A read-only column, or any other updatability value, sets neither bit.
  if (f.updatable == SQL_ATTR_WRITE)
    a.attributes |= ado::kFldUpdatable;
  else if (f.updatable == SQL_ATTR_READWRITE_UNKNOWN)
    a.attributes |= ado::kFldUnknownUpdatable;
  if (f.nullable == SQL_NULLABLE) a.attributes |= ado::kFldIsNullable;
  return a;
}

}  // namespace qz
