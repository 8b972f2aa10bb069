#pragma once
// The check of an automation source's type line against the table it is pumped into, and
// the one rule that pairs source values with table fields (the check and the pump share it).
#include <stdexcept>
#include <string>
#include <vector>

#include "database/ado_types.h"
#include "database/data_object_tree.h"
#include "platform/prompter.h"

namespace qz {

// A table field as pumping sees it.
struct PumpField {
  std::string name;
  FieldClass cls = FieldClass::Unknown;
  bool can_modify = true;
  std::int64_t size = 0;  // characters of a text column
  bool skip = false;      // the field object says no data is made for it
  // The Format the source's date or time values for this field were written with; empty
  // when not known (AttachDatePatterns).
  std::string date_pattern{};
};

// The fields of a table node with field objects, in tree order.
std::vector<PumpField> PumpFieldsOf(const TableNode& table);

// The indexes of the fields that take a source value, in order: fields that can be modified,
// are not skipped and whose class takes generated data.
std::vector<std::size_t> TakingFields(const std::vector<PumpField>& fields);

// Gives each taking field paired with a Dates, DateTimes or Times column of the source the
// Format its profile row wrote the values with, when the profile's rows are the source's
// columns (the same type names in order). Any other profile (none, a source written by hand,
// a profile changed since) leaves the patterns empty.
void AttachDatePatterns(std::vector<PumpField>& fields, const std::vector<std::string>& type_names,
                        const std::string& profile_path);

// Thrown when a list has fewer items than asked for (the pump's list-index failure).
class ListIndexError : public std::runtime_error {
 public:
  explicit ListIndexError(std::size_t index)
      : std::runtime_error("List index out of bounds (" + std::to_string(index) + ")") {}
};

enum class TableCheck { Ok = 1, Count = 2, Mismatch = 3, Internal = 4, NilFields = 5 };
// The message of a failed check ("Count error." ...).
const char* TableCheckMessage(TableCheck result);

// Pairs names with the taking fields and tests each pair for compatibility; every failing
// pair beeps and shows its mismatch message. Fewer names than taking fields throws
// ListIndexError.
TableCheck CheckTableAgainstSource(const std::vector<std::string>& type_names,
                                   const std::vector<PumpField>& fields, const std::string& table,
                                   Prompter& prompter);

}  // namespace qz
