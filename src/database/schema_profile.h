#pragma once
// How each column of a table is filled: a complete profile row (a rule inside the column's
// type, size and CHECK limits; names, addresses and the like recognised by their names),
// a draw from a foreign key's parent, one of a CHECK's listed values, or nothing (the server
// computes it) with the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/fill_plan.h"
#include "database/schema_model.h"
#include "profile/data_profile.h"

namespace qz {

enum class FillSource { Profile, ForeignKey, Choice, LeftOut };

struct SchemaColumnFill {
  std::string column;
  FillSource source = FillSource::LeftOut;
  std::string note;                       // what fills it, or why nothing does
  int profile_row = 0;                    // Profile: its data row
  int null_percent = 0;                   // share of NULLs, 0..100
  bool unique = false;                    // the values may not repeat
  bool deferred = false;                  // ForeignKey: set in the second pass
  const SchemaForeignKey* key = nullptr;  // ForeignKey
  std::size_t key_part = 0;               // ForeignKey: which of the key's columns
  const SchemaColumn* schema = nullptr;
};

struct TableFill {
  const SchemaTable* table = nullptr;
  DataProfile profile;
  std::vector<SchemaColumnFill> columns;  // the table's columns, in order
};

// The NULL share and uniqueness a column's schema asks for; the profile's own word, where a
// row carries one, is read through ProfileNullPercent and ProfileUnique.
int SchemaNullPercent(const SchemaTable& table, const SchemaColumn& column);
bool SchemaUnique(const SchemaTable& table, const SchemaColumn& column);
int ProfileNullPercent(const DataProfile& profile, int row, int schema_default);
bool ProfileUnique(const DataProfile& profile, int row, bool schema_default);

// The first free integer key of a column (max + 1), read before a table is filled.
struct KeyStarts {
  std::vector<std::pair<std::string, std::int64_t>> next;  // column, first free value
  std::int64_t For(const std::string& column) const;
};

// Derives the fill of one table: a complete profile for the columns that take generated
// values. rows is the count the run makes (it bounds sequences).
TableFill DeriveTableFill(const SchemaTable& table, const FillPlan& plan, std::int64_t rows,
                          const KeyStarts& starts);

// Uses a profile the user edited instead: its rows fill the columns they name (letter case
// ignored); the other columns keep what DeriveTableFill gave them, except that columns the
// derived profile filled and the user's does not name are left out.
void UseEditedProfile(TableFill& fill, const DataProfile& edited);

// The plan's line for one column ("name: People first name", "id: left out, ...").
std::string DescribeColumnFill(const TableFill& fill, const SchemaColumnFill& column);

}  // namespace qz
