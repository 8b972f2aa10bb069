#pragma once
// Sorting a selected run of one build-grid column by the kind of value it holds.
#include <optional>
#include <string>
#include <string_view>

#include "buildgrid/build_store.h"
#include "generation/date_format.h"
#include "platform/regional.h"
#include "profile/data_profile.h"
#include "profile/data_types.h"

namespace qz {

// The data type the typed grid operations see for a column: a data-file column (Id with "-")
// by its value kind, any other by its Type text. nullopt: plain text.
std::optional<TSelectTypez> ColumnDataType(const DataProfile& profile, int column);

// The date order found for a Dates or DateTimes column: the first letter of its Format
// ("d", "m", "y"); for a data-file column the first letter of the regional short date format.
std::optional<DateOrder> ColumnDateOrder(const DataProfile& profile, int column,
                                         const RegionalChars& regional);

// The "Sort As" entries of the sort dialog, in their list order.
inline constexpr const char* kSortAsNames[] = {
    "Text", "Integer", "Float / Real No", "Date", "DateTime", "Time", "Binary No", "Hexdecimal No"};
// The entry preset for a column's data type.
SortAs PresetSortAs(std::optional<TSelectTypez> type);
// A Binary value as the sort reads it: each digit 1 to 9 counts as a set bit.
std::int64_t BinaryNumberValue(std::string_view s);

struct SortRequest {
  int column = 1;
  int top = 1;  // first and last selected rows
  int bottom = 1;
  bool descending = false;
  std::optional<DateOrder> date_order;  // the "Sort By" choice
};

// The date order used when a sort of dates is given none: the one the last dated sort set,
// else the first letter of the regional short date format.
DateOrder CurrentShortDateOrder(const RegionalChars& regional);

// Sorts rows top..bottom of the column by the comparison of the column's data type (not by
// the "Sort As" choice). Values are moved whole, so signs, grouping and masks stay as they
// were. Returns "" on success, else the type's conversion message; then the column is left
// as it was (no value is lost or half-moved). Fewer than two rows do nothing.
std::string SortColumn(const DataProfile& profile, BuildStore& store, const SortRequest& request,
                       const RegionalChars& regional);

// The same order applied to whole rows: rows top..bottom of columns 1..columns move together,
// ordered by the request column's values (equal values keep their order). On a conversion
// error nothing moves.
std::string SortRows(const DataProfile& profile, BuildStore& store, const SortRequest& request,
                     int columns, const RegionalChars& regional);

// Whether the grid's rows are records, so that sorting one column alone would tear them
// apart: a column of names and addresses (People, Business) or of a database table (Id "O").
bool GridRowsAreRecords(const DataProfile& profile, int columns);

}  // namespace qz
