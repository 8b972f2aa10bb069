/*
 * Turns source rows into CSV lines for a server's bulk load. WriteSourceAsCsv works out once which
 * fields take values and their bind kinds; then for each row PutValue parses every value by its
 * kind and writes it in a fixed plain form, throwing on the first value that does not convert.
 * Fields of kind None are skipped, so each line's columns match SourceCsvColumns.
 */
#include "database/source_csv.h"

#include <cstdio>

namespace qz {

namespace {

void Put(ByteSink& out, std::string_view text) {
  out.Append(text);
}

void PutQuoted(ByteSink& out, std::string_view text) {
  // An embedded quote is doubled, so a"b becomes "a""b" and commas or line breaks inside text stay
  // in the field.
  out.Append('"');
  for (char c : text) {
    if (c == '"') out.Append('"');
    out.Append(c);
  }
  out.Append('"');
}

void PutDate(ByteSink& out, const SQL_TIMESTAMP_STRUCT& t) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", t.year, t.month, t.day);
  Put(out, std::string_view(buf, static_cast<std::size_t>(n)));
}

void PutTime(ByteSink& out, unsigned hour, unsigned minute, unsigned second,
             SQLUINTEGER nanoseconds) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", hour, minute, second);
  // The fraction arrives in nanoseconds and is written as six digits of microseconds: 1500000
  // becomes .001500. A zero fraction writes none, and digits finer than a microsecond are dropped.
  if (nanoseconds > 0) n += std::snprintf(buf + n, sizeof buf - n, ".%06u", nanoseconds / 1000);
  Put(out, std::string_view(buf, static_cast<std::size_t>(n)));
}

void PutValue(ByteSink& out, BindKind kind, std::string_view text, const SourceCsvLayout& layout,
              std::int64_t row, const PumpField& f) {
  switch (kind) {
    case BindKind::Text:
      PutQuoted(out, text);
      return;
    case BindKind::Int64: {
      auto v = ParseInteger(text);
      if (!v) ThrowConversionFailure(row, f.name, text, kind);
      // The parsed number is written, not the source text, so only what converts reaches the
      // server.
      Put(out, std::to_string(*v));
      return;
    }
    case BindKind::Double: {
      auto v = ParseDouble(text, layout.chars.decimal);
      if (!v) ThrowConversionFailure(row, f.name, text, kind);
      char buf[32];
      // Seventeen significant digits are enough for the double to read back unchanged.
      const int n = std::snprintf(buf, sizeof buf, "%.17g", *v);
      Put(out, std::string_view(buf, static_cast<std::size_t>(n)));
      return;
    }
    case BindKind::Decimal: {
      auto v = ParseDecimal(text, layout.chars.decimal);
      if (!v) ThrowConversionFailure(row, f.name, text, kind);
      Put(out, *v);
      return;
    }
    case BindKind::Bit: {
      const Tristate t = ParseBoolean(text);
      // A Null result is written as layout.null_text unquoted, so the server reads NULL rather
      // than text.
      Put(out, t == Tristate::Null ? std::string_view(layout.null_text)
                                   : (t == Tristate::True ? "1" : "0"));
      return;
    }
    case BindKind::Date:
    case BindKind::Timestamp: {
      auto v = ParseSourceDate(text, f.date_pattern, layout.chars, kind == BindKind::Timestamp);
      if (!v) ThrowConversionFailure(row, f.name, text, kind);
      PutDate(out, *v);
      if (kind == BindKind::Timestamp) {
        out.Append(' ');
        PutTime(out, v->hour, v->minute, v->second, v->fraction);
      }
      return;
    }
    case BindKind::Time: {
      auto v = ParseSourceTime(text, f.date_pattern, layout.chars);
      if (!v) ThrowConversionFailure(row, f.name, text, kind);
      // Times are written with no fraction, even when one was read.
      PutTime(out, v->hour, v->minute, v->second, 0);
      return;
    }
    case BindKind::None:
      return;
  }
}

}  // namespace

std::vector<std::string> SourceCsvColumns(const std::vector<PumpField>& fields) {
  std::vector<std::string> names;
  for (std::size_t i : TakingFields(fields))
    if (BindKindOf(fields[i].cls) != BindKind::None) names.push_back(fields[i].name);
  return names;
}

std::int64_t WriteSourceAsCsv(SourceRowReader& reader, const std::vector<PumpField>& fields,
                              const SourceCsvLayout& layout, ByteSink& out,
                              const std::function<bool(std::int64_t)>& on_row) {
  const std::vector<std::size_t> taking = TakingFields(fields);
  std::vector<BindKind> kinds;
  for (std::size_t i : taking) kinds.push_back(BindKindOf(fields[i].cls));
  std::vector<std::string_view> values;
  std::int64_t row = 0;
  while (reader.Next(values)) {
    ++row;
    // Values are indexed by position among the taking fields, so a row with fewer values throws
    // with the count it had.
    if (values.size() < taking.size()) throw ListIndexError(values.size());
    bool first = true;
    for (std::size_t k = 0; k < taking.size(); ++k) {
      if (kinds[k] == BindKind::None) continue;
      if (!first) out.Append(',');
      first = false;
      PutValue(out, kinds[k], values[k], layout, row, fields[taking[k]]);
    }
    Put(out, "\r\n");
    // on_row runs after the line is complete, so the row that stops the run is still written and
    // counted in the result.
    if (on_row && !on_row(row)) break;
  }
  return row;
}

}  // namespace qz
