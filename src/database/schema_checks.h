#pragma once
// The simple CHECK constraints a filler can keep to: `col IN (...)`, `col BETWEEN a AND b`,
// comparisons of a column with a number, and `length(col)` against a number, joined by AND.
// Anything else (OR, expressions over two columns, functions) is left alone: it gives no
// limits, and the caller says the check was not understood.
#include <string>
#include <vector>

#include "database/schema_model.h"

namespace qz {

// Reads one CHECK's text (any server's spelling: casts, quoted names, ANY (ARRAY[...])) and
// narrows the limits of the columns it names. False when the text is not of the simple
// forms (no limits are changed then).
bool ApplyCheck(const std::string& check, SchemaTable& table);

// The CHECK clauses of a CREATE TABLE statement (SQLite keeps only that text).
std::vector<std::string> ChecksOfCreateTable(const std::string& sql);

}  // namespace qz
