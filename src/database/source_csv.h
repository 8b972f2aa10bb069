#pragma once
// An automation source's rows as CSV for a server's own bulk load: the same fields take the
// values as in the direct pump and every value passes the same conversion, written in the
// plain form servers read (numbers with ".", ISO dates and times, logicals as 1 and 0).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/pump_values.h"
#include "database/table_check.h"
#include "platform/byte_sink.h"
#include "profile/automation_source.h"

namespace qz {

struct SourceCsvLayout {
  PumpChars chars;
  // What an empty logical is written as: COPY's csv reads an unquoted empty field as NULL,
  // LOAD DATA without an escape character the word NULL. Texts are always quoted.
  std::string null_text;
};

// The columns the CSV rows fill, in order: the fields taking values, those of an unknown
// type left out (they get no value).
std::vector<std::string> SourceCsvColumns(const std::vector<PumpField>& fields);

// Writes every remaining row of the reader, lines ended by CR LF. on_row is told each row
// written and returns false to stop. Throws std::runtime_error naming the row and field of a
// value that does not convert, ListIndexError for a row short of values. Returns the rows.
std::int64_t WriteSourceAsCsv(SourceRowReader& reader, const std::vector<PumpField>& fields,
                              const SourceCsvLayout& layout, ByteSink& out,
                              const std::function<bool(std::int64_t)>& on_row);

}  // namespace qz
