// SQLExport: two lines per row, "INSERT INTO table (fields)" and "VALUES(...)" + terminator,
// with an optional command line every n rows.
#include "export/export_writer.h"

namespace qz {

namespace {

// A plain numeric literal: optional minus, digits, at most one "." with digits around it.
bool IsSqlNumber(std::string_view v) {
  std::size_t i = 0;
  if (i < v.size() && v[i] == '-') ++i;
  std::size_t digits = 0, dots = 0;
  for (; i < v.size(); ++i) {
    if (v[i] >= '0' && v[i] <= '9') ++digits;
    else if (v[i] == '.' && dots == 0 && digits > 0) ++dots;
    else return false;
  }
  return digits > 0 && v.back() != '.';
}

// A word that SQL reads as one token (True, False, 1, Yes): letters, digits and "_".
bool IsSqlWord(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
      return false;
  return true;
}

class SqlWriter : public ExportWriter {
 public:
  explicit SqlWriter(const WriterInput& in)
      : columns_(in.columns),
        value_quote_(in.settings.value_quote.substr(0, 1)),
        terminator_(in.settings.terminator),
        chars_(in.chars) {
    const std::string fq = in.settings.field_quote.substr(0, 1);
    MemorySink names;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i) names.Append(',');
      names.Append(fq);
      AppendEscaped(names, columns_[i].name, fq);
      names.Append(fq);
    }
    insert_line_ = "INSERT INTO " + in.settings.table + " (" + names.Bytes() + ")\r\n";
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
        // Bare as the list item is, unless it would not read as one SQL token.
        if (IsSqlWord(values[i]) || value_quote_.empty()) sink.Append(values[i]);
        else Quoted(sink, values[i]);
      } else if (col.value_class == ValueClass::Number) {
        reduced_.clear();
        ReduceNumberTo(values[i], chars_, reduced_);
        // Dates and times stay readable after the reduction but are no SQL numbers: bare,
        // 12/12/2000 would be computed as a division, so they are written as text.
        if (IsSqlNumber(reduced_) || value_quote_.empty()) sink.Append(reduced_);
        else Quoted(sink, reduced_);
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
  ReduceChars chars_;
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
