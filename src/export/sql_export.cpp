// SQLExport: two lines per row, "INSERT INTO table (fields)" and "VALUES(...)" + terminator,
// with an optional command line every n rows.
#include <cctype>

#include "export/export_writer.h"

namespace qz {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from i on; returns how many.
std::size_t SkipDigits(std::string_view v, std::size_t& i) {
  const std::size_t from = i;
  while (i < v.size() && IsDigit(v[i])) ++i;
  return i - from;
}

// A plain numeric literal: optional minus, digits, optionally "." and digits, optionally an
// exponent ("E" or "e", an optional sign, digits).
bool IsSqlNumber(std::string_view v) {
  std::size_t i = 0;
  if (i < v.size() && v[i] == '-') ++i;
  if (SkipDigits(v, i) == 0) return false;
  if (i < v.size() && v[i] == '.') {
    ++i;
    if (SkipDigits(v, i) == 0) return false;
  }
  if (i < v.size() && (v[i] == 'E' || v[i] == 'e')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    if (SkipDigits(v, i) == 0) return false;
  }
  return i == v.size();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A Logical item SQL reads as a literal: a number, TRUE or FALSE. Any other word (Yes, No, On)
// would be read as a column name.
bool IsSqlLogicalLiteral(std::string_view v) {
  return IsSqlNumber(v) || EqualsNoCase(v, "TRUE") || EqualsNoCase(v, "FALSE");
}

// The table name in the field-name quote, as the field names are, so that a name cannot end
// the statement early. A qualified name (schema.table) has each part quoted.
std::string QuotedTable(std::string_view table, const std::string& fq) {
  if (fq.empty()) return std::string(table);
  MemorySink out;
  for (std::size_t from = 0;;) {
    const std::size_t dot = table.find('.', from);
    out.Append(fq);
    AppendEscaped(out, table.substr(from, dot == std::string_view::npos ? dot : dot - from), fq);
    out.Append(fq);
    if (dot == std::string_view::npos) break;
    out.Append('.');
    from = dot + 1;
  }
  return out.Bytes();
}

class SqlWriter : public ExportWriter {
 public:
  explicit SqlWriter(const WriterInput& in)
      : columns_(in.columns),
        value_quote_(in.settings.value_quote.substr(0, 1)),
        terminator_(in.settings.terminator),
        reducer_(in.chars, false) {
    const std::string fq = in.settings.field_quote.substr(0, 1);
    MemorySink names;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i) names.Append(',');
      names.Append(fq);
      AppendEscaped(names, columns_[i].name, fq);
      names.Append(fq);
    }
    insert_line_ =
        "INSERT INTO " + QuotedTable(in.settings.table, fq) + " (" + names.Bytes() + ")\r\n";
    if (columns_.size() > 1 && in.settings.sql_command && !in.settings.command.empty() &&
        in.settings.command_every > 0) {
      command_line_ = in.settings.command + terminator_ + "\r\n";
      every_ = in.settings.command_every;
    }
  }

  const char* Name() const override { return "SQLExport"; }

  void WriteRow(ByteSink& sink, std::int64_t row, std::span<const std::string> values) override {
    sink.Append(insert_line_);
    sink.Append("VALUES(");
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) sink.Append(',');
      const ExportColumn& col = columns_[i];
      if (col.logical) {
        // Bare as the list item is when SQL reads it as a literal, as text otherwise.
        if (IsSqlLogicalLiteral(values[i]) || value_quote_.empty())
          sink.Append(values[i]);
        else
          Quoted(sink, values[i]);
      } else if (col.value_class == ValueClass::Number) {
        reduced_.resize(values[i].size() + 1);
        const std::size_t n = reducer_.Reduce(values[i], reduced_.data());
        // A value that cannot be reduced without changing its meaning is written as text.
        const std::string_view v = n == NumberReducer::kNotReducible
                                       ? std::string_view(values[i])
                                       : std::string_view(reduced_.data(), n);
        // Dates and times stay readable after the reduction but are no SQL numbers: bare,
        // 12/12/2000 would be computed as a division, so they are written as text.
        if (IsSqlNumber(v) || value_quote_.empty())
          sink.Append(v);
        else
          Quoted(sink, v);
      } else {
        Quoted(sink, values[i]);
      }
    }
    sink.Append(')');
    sink.Append(terminator_);
    sink.Append("\r\n");
    if (every_ > 0 && row % every_ == 0) sink.Append(command_line_);
  }

 private:
  void Quoted(ByteSink& sink, std::string_view v) {
    sink.Append(value_quote_);
    AppendEscaped(sink, v, value_quote_);
    sink.Append(value_quote_);
  }

  const std::vector<ExportColumn>& columns_;
  std::string value_quote_;
  std::string terminator_;
  NumberReducer reducer_;
  std::string insert_line_;
  std::string command_line_;
  std::int64_t every_ = 0;
  std::string reduced_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeSqlWriter(const WriterInput& in) {
  return std::make_unique<SqlWriter>(in);
}

}  // namespace qz
