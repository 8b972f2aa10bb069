#pragma once
// The one table from ODBC SQL types (with size, precision, signedness, nullability and
// updatability) to the ADO field facts the database windows work with.
#include <cstdint>
#include <string>

#include "database/db_connection.h"

namespace qz {

// A column as ADO's recordset field describes it.
struct AdoField {
  std::string name;
  int type = 0;                   // ADO DataTypeEnum
  std::int32_t defined_size = 0;  // characters or bytes
  int precision = 0;              // 0..255
  int attributes = 0;             // ado::kFld... bits
};

// The ADO type code of an ODBC SQL type; unsigned integers get the unsigned codes.
int AdoTypeOfSqlType(int sql_type, bool is_unsigned);
// The whole field: type, size, precision and attribute bits.
AdoField AdoFieldOf(const RecordsetField& field);

}  // namespace qz
