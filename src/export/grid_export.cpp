/*
 * Writes a grid of cell texts to a file as delimited or fixed-width text or as a SQL script.
 * WriteGridRows drives any ExportWriter: Begin once, WriteRow for each row with that row's texts
 * from the store, then Finish and Flush, checking memory along the way through LowMemoryWatch.
 * ExportGridToFile wraps this in a FileSink, commits only after writing, and turns an exception
 * into an error text. GridTextWriter decides for each column, from QuotedAsText and
 * StrippedAsNumber, which values are quoted and which lose their grouping.
 */
#include "export/grid_export.h"

#include <algorithm>
#include <cstring>

#include "platform/error_log.h"

namespace qz {

namespace {

using T = TSelectTypez;

bool HoldsAny(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

class GridTextWriter : public ExportWriter {
 public:
  GridTextWriter(const std::vector<ExportColumn>& columns, const GridTextSettings& s)
      : columns_(columns), s_(s) {
    // Only the first character of the separator and of the quote counts; an empty quote stays
    // empty.
    s_.separator = s_.separator.substr(0, 1);
    s_.quote = s_.quote.substr(0, 1);
    const bool single = columns.size() == 1;
    for (const auto& c : columns) {
      // The per-column choices are fixed once here and looked up by position in WriteRow.
      quoted_.push_back(QuotedAsText(c, single));
      stripped_.push_back(StrippedAsNumber(c));
    }
    // Text values written bare under "None (CSV only)" are quoted when they hold what would
    // split them: the separator, the quote or a line break.
    csv_quote_ = s_.quote.empty() ? std::string("\"") : s_.quote;
    csv_specials_ = s_.separator + csv_quote_ + "\r\n";
    // Without a quote specials_ is empty, so under Text Only only a quoted_ column is wrapped.
    specials_ = s_.quote.empty() ? std::string() : s_.separator + s_.quote + "\r\n";
  }

  const char* Name() const override { return "TextExport"; }

  void Begin(ByteSink& sink) override {
    // Fixed-width output and output without a header row get no heading line.
    if (s_.fixed || !s_.header) return;
    const std::size_t n = columns_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& heading = columns_[i].name;
      const bool last = i + 1 == n;
      if (s_.quoting == GridQuoting::None) {
        // The last heading of several goes out as it is.
        sink.Append(last && n > 1 ? heading : StripGrouping(heading, s_.grouping));
      } else {
        Quoted(sink, heading);
      }
      if (!last) sink.Append(s_.separator);
    }
    sink.Append("\r\n");
  }

  void WriteRow(ByteSink& sink, std::int64_t, std::span<const std::string> values) override {
    if (s_.fixed) {
      for (std::size_t i = 0; i < values.size(); ++i) {
        // Columns beyond the widths list get width 0 and are written unpadded; with width 6, "42"
        // becomes four spaces then "42". No separator goes between fixed fields.
        const int width = i < s_.widths.size() ? s_.widths[i] : 0;
        const auto len = static_cast<int>(values[i].size());
        // Right-aligned; a longer value is written whole.
        if (len < width) sink.Append(std::string(static_cast<std::size_t>(width - len), ' '));
        sink.Append(values[i]);
      }
      sink.Append("\r\n");
      return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) sink.Append(s_.separator);
      const std::string& v = values[i];
      switch (s_.quoting) {
        case GridQuoting::None:
          // Under None, number columns lose their grouping and are never quoted.
          if (stripped_[i]) {
            sink.Append(StripGrouping(v, s_.grouping));
          } else if (HoldsAny(v, csv_specials_)) {
            sink.Append(csv_quote_);
            AppendEscaped(sink, v, csv_quote_);
            sink.Append(csv_quote_);
          } else {
            sink.Append(v);
          }
          break;
        case GridQuoting::TextOnly:
          // A bare value holding the separator (a grouped number in comma-separated text)
          // would split into two fields: it is quoted as text is.
          if (quoted_[i] || HoldsAny(v, specials_))
            Quoted(sink, v);
          else
            sink.Append(v);
          break;
        case GridQuoting::AllFields:
          Quoted(sink, v);
          break;
      }
    }
    sink.Append("\r\n");
  }

 private:
  // Quote + text + quote, a quote inside doubled so that the value reads back whole.
  void Quoted(ByteSink& sink, std::string_view text) {
    sink.Append(s_.quote);
    AppendEscaped(sink, text, s_.quote);
    sink.Append(s_.quote);
  }

  // A reference to the caller's columns, so the writer must not outlive that vector. Values passed
  // to WriteRow must not outnumber the columns, because quoted_ and stripped_ are indexed by
  // position.
  const std::vector<ExportColumn>& columns_;
  GridTextSettings s_;
  std::vector<bool> quoted_;
  std::vector<bool> stripped_;
  std::string csv_quote_;
  std::string csv_specials_;
  std::string specials_;  // what a bare "Text Only" value may not hold (none without a quote)
};

}  // namespace

bool QuotedAsText(const ExportColumn& column, bool single_column) {
  if (!column.type) return true;  // People, Business and other names of no data type
  switch (*column.type) {
    case T::Binary:
    case T::Characters:
    case T::Hexdecimals:
    case T::Mixed:
      return true;
    // These types are quoted only when there are two or more columns; a single column of them is
    // written bare.
    case T::TextObject:
    case T::ScanFiles:
    case T::Roman:
    case T::Fraction:
    case T::Credit:
    case T::LargeNo:
    case T::ISODates:
    case T::Masks:
      return !single_column;
    default:
      return false;
  }
}

// Marks the numeric types whose values have their grouping stripped; a column with no type is
// never stripped.
bool StrippedAsNumber(const ExportColumn& column) {
  if (!column.type) return false;
  switch (*column.type) {
    case T::Currencies:
    case T::FloatPoint:
    case T::Integers:
    case T::LongInteger:
    case T::Number:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<ExportWriter> MakeGridTextWriter(const std::vector<ExportColumn>& columns,
                                                 const GridTextSettings& settings) {
  return std::make_unique<GridTextWriter>(columns, settings);
}

std::vector<ExportColumn> GridSqlColumns(const DataProfile& profile) {
  std::vector<ExportColumn> columns = ExportColumns(profile);
  // The script writes scientific values as text.
  for (auto& c : columns)
    if (c.type == T::Scientific) c.value_class = ValueClass::Text;
  return columns;
}

std::unique_ptr<ExportWriter> MakeGridSqlWriter(const DataProfile& profile,
                                                const std::vector<ExportColumn>& columns,
                                                const GridSqlSettings& settings,
                                                const ReduceChars& chars) {
  // Only the quotes, the table name and the terminator come from the grid settings. The layout is
  // fixed to Sql, sql_command is off, and the other fields keep their ExportSettings defaults.
  ExportSettings s;
  s.layout = ExportLayout::Sql;
  s.field_quote = settings.field_quote;
  s.value_quote = settings.value_quote;
  s.table = settings.table;
  s.terminator = settings.terminator;
  s.sql_command = false;
  return MakeSqlWriter(WriterInput{profile, columns, s, chars});
}

// Without facts or a prompter this never stops the export. Memory is checked on rows 1, 65, 129
// and so on, and on the last row. After one answer other than Abort, ignore_ skips every later
// check.
bool LowMemoryWatch::Continue(int row, int rows) {
  // Reading the memory status costs a file read: once per 64 rows is often enough.
  if (ignore_ || !env_.facts || !env_.prompter || (row % 64 != 1 && row != rows) ||
      !IsMemoryLow(*env_.facts, env_.memory))
    return true;
  if (AskLowMemory(*env_.facts, env_.memory, *env_.prompter, env_.thousands) == Answer::Abort)
    return false;
  ignore_ = true;
  return true;
}

GridExportResult WriteGridRows(const BuildStore& store, int columns, int rows, ExportWriter& writer,
                               ByteSink& sink, Progress& progress, const GridExportEnv& env) {
  GridExportResult result;
  progress.SetColumnBar(0);
  writer.Begin(sink);
  // One buffer is reused for every row; a negative column count is clamped to an empty buffer.
  std::vector<std::string> values(static_cast<std::size_t>(std::max(columns, 0)));
  LowMemoryWatch memory(env);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c)
      values[static_cast<std::size_t>(c - 1)] = store.CellText(c, r);
    writer.WriteRow(sink, r, values);
    result.rows = r;
    // The product is taken in 64 bits so that a large row count cannot overflow it: row 3 of 12
    // gives 25. When rows is 0 or less the loop does not run, so there is no division.
    progress.SetColumnBar(static_cast<int>(static_cast<std::int64_t>(r) * 100 / rows));
    progress.Pump();
    // Continue can return false only when a prompter is set, so the Warn below always has one.
    if (!memory.Continue(r, rows)) {
      result.aborted = true;
      env.prompter->Warn(kNotAllExported);
      break;
    }
  }
  // Finish and Flush also run after an abort, so the rows written so far are ended properly.
  writer.Finish(sink);
  sink.Flush();
  return result;
}

GridExportResult ExportGridToFile(const BuildStore& store, int columns, int rows,
                                  ExportWriter& writer, const std::string& path, Progress& progress,
                                  const GridExportEnv& env) {
  GridExportResult result;
  try {
    FileSink sink(path);
    // On an exception, result keeps its defaults apart from error, and Commit is skipped.
    result = WriteGridRows(store, columns, rows, writer, sink, progress, env);
    sink.Commit();
  } catch (const std::exception& e) {
    result.error = e.what();
    ErrorLogAdd(ErrorKind::SavingToFile, result.error);
  }
  return result;
}

}  // namespace qz
