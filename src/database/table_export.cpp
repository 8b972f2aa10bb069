/*
 * Exports tables as a persisted XML rowset, as delimited text, or as INSERT scripts, reading each
 * table through a TableCursor and appending to a ByteSink. ExportTables drives a run: for each
 * table it counts the rows on db, opens a cursor on the connection that RowConnection supplies
 * (with the catalog read on db), chooses the file and writes through WriteTable. The report
 * collects rows, files and skipped tables with their reasons. Progress is shared: the column bar
 * moves per table, the row bar per row, and Running is checked between rows and between tables so
 * the user can stop the run. In folder mode each table gets its own FileSink, committed after the
 * table is written; otherwise one shared sink is committed once at the end.
 */
#include "database/table_export.h"

#include <cctype>
#include <map>
#include <memory>

#include "database/streaming_connection.h"
#include "export/xml_export.h"

namespace qz {

namespace {

// Lines end in CR LF in all three layouts.
constexpr const char* kCrLf = "\r\n";

int Percent(std::int64_t done, std::int64_t total) {
  // Integer percent, capped at 100. For example, 250 of 1000 gives 25 and 3 of 7 gives 42; a total
  // of 0 or less gives 0.
  return total <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(done * 100 / total, 100));
}

// Counts a written row, moves the row bar and lets the window breathe; false when the user
// has stopped the run.
bool RowDone(std::int64_t rows, std::int64_t row_count, Progress& progress) {
  progress.SetRowBar(Percent(rows, row_count));
  progress.Pump();
  return progress.Running();
}

// ---- XML ------------------------------------------------------------------------------

// Text for a single-quoted attribute value.
void AppendAttribute(std::string& out, std::string_view text) {
  // After AppendXmlAttribute's escaping, any apostrophe still present becomes &apos;, so it cannot
  // close the single-quoted attribute.
  std::string escaped;
  AppendXmlAttribute(escaped, text);
  for (char c : escaped) {
    if (c == '\'')
      out += "&apos;";
    else
      out += c;
  }
}

bool IsXmlName(const std::string& name) {
  // The first character must be a letter or underscore; the rest may be letters, digits, _, - or
  // '.'. For example, "Order Date" (a blank) and "1st" are rejected. Under the C locale a
  // non-ASCII byte is not a letter, so such names are rejected too.
  if (name.empty()) return false;
  auto start = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!start(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
  // Names beginning with "xml" are reserved.
  return !(name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'x' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'm' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'l');
}

// The datatype facts the schema writes for one ADO type.
struct XmlType {
  const char* type;
  const char* dbtype;  // "" when the dt:type says it all
  int max_length;      // 0: the column's size
  int precision;       // 0: none written
  bool fixed;
  bool long_kind;
};

// A precision of -1 (the decimal kinds) makes the schema take scale and precision from the column
// itself. Any ADO type not listed here is written as a long string.
XmlType XmlTypeOf(int ado_type) {
  switch (ado_type) {
    case ado::kSmallInt:
      return {"i2", "", 2, 5, true, false};
    case ado::kInteger:
      return {"int", "", 4, 10, true, false};
    case ado::kBigInt:
      return {"i8", "", 8, 19, true, false};
    case ado::kTinyInt:
      return {"i1", "", 1, 3, true, false};
    case ado::kUnsignedTinyInt:
      return {"ui1", "", 1, 3, true, false};
    case ado::kUnsignedSmallInt:
      return {"ui2", "", 2, 5, true, false};
    case ado::kUnsignedInt:
      return {"ui4", "", 4, 10, true, false};
    case ado::kUnsignedBigInt:
      return {"ui8", "", 8, 20, true, false};
    case ado::kSingle:
      return {"r4", "", 4, 7, true, false};
    case ado::kDouble:
      return {"float", "", 8, 15, true, false};
    case ado::kCurrency:
      return {"i8", "currency", 8, 19, true, false};
    case ado::kBoolean:
      return {"boolean", "", 2, 0, true, false};
    case ado::kDecimal:
    case ado::kNumeric:
    case ado::kVarNumeric:
      return {"number", "numeric", 19, -1, true, false};
    case ado::kDBDate:
      return {"date", "", 6, 0, true, false};
    case ado::kDBTime:
      return {"time", "", 6, 0, true, false};
    case ado::kDate:
    case ado::kDBTimeStamp:
      return {"dateTime", "timestamp", 16, 19, true, false};
    case ado::kChar:
      return {"string", "str", 0, 0, true, false};
    case ado::kVarChar:
      return {"string", "str", 0, 0, false, false};
    case ado::kLongVarChar:
      return {"string", "str", 0, 0, false, true};
    case ado::kWChar:
      return {"string", "", 0, 0, true, false};
    case ado::kBSTR:
    case ado::kVarWChar:
      return {"string", "", 0, 0, false, false};
    case ado::kLongVarWChar:
      return {"string", "", 0, 0, false, true};
    case ado::kBinary:
      return {"bin.hex", "", 0, 0, true, false};
    case ado::kVarBinary:
      return {"bin.hex", "", 0, 0, false, false};
    case ado::kLongVarBinary:
      return {"bin.hex", "", 0, 0, false, true};
    case ado::kGUID:
      return {"uuid", "", 16, 0, true, false};
    default:
      return {"string", "", 0, 0, false, true};
  }
}

// The attribute name a column's values go under in the rows.
std::vector<std::string> XmlAttributeNames(const std::vector<TableField>& fields) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size(); ++i)
    names.push_back(IsXmlName(fields[i].ado.name) ? fields[i].ado.name : "c" + std::to_string(i));
  return names;
}

void WriteXmlSchema(const std::vector<TableField>& fields, const std::vector<std::string>& names,
                    ByteSink& sink) {
  // The schema opens the document and declares one AttributeType per column. It ends by opening
  // rs:data; WriteTableXml fills the rows and closes it.
  std::string out =
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\r\n"
      "\txmlns:z='#RowsetSchema'>\r\n"
      "<s:Schema id='RowsetSchema'>\r\n"
      "\t<s:ElementType name='row' content='eltOnly'>\r\n";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const TableField& f = fields[i];
    XmlType t = XmlTypeOf(f.ado.type);
    out += "\t\t<s:AttributeType name='";
    AppendAttribute(out, names[i]);
    out += "'";
    // rs:name is written only when the attribute name was replaced.
    if (names[i] != f.ado.name) {
      out += " rs:name='";
      AppendAttribute(out, f.ado.name);
      out += "'";
    }
    out += " rs:number='" + std::to_string(i + 1) + "'";
    if (f.nullable) out += " rs:nullable='true'";
    out += " rs:writeunknown='true'>\r\n\t\t\t<s:datatype dt:type='";
    out += t.type;
    out += "'";
    if (*t.dbtype) out += std::string(" rs:dbtype='") + t.dbtype + "'";
    // A type without a fixed width uses the column's defined size, e.g. 40 for a 40-character
    // text.
    int max_length = t.max_length ? t.max_length : f.ado.defined_size;
    out += " dt:maxLength='" + std::to_string(max_length) + "'";
    // Negative: the column's own scale and precision. Positive: the type's fixed precision. Zero:
    // nothing.
    if (t.precision < 0) {
      out += " rs:scale='" + std::to_string(f.scale) + "' rs:precision='" +
             std::to_string(f.ado.precision) + "'";
    } else if (t.precision > 0) {
      out += " rs:precision='" + std::to_string(t.precision) + "'";
    }
    if (t.fixed) out += " rs:fixedlength='true'";
    if (t.long_kind) out += " rs:long='true'";
    if (!f.nullable) out += " rs:maybenull='false'";
    out += "/>\r\n\t\t</s:AttributeType>\r\n";
  }
  out += "\t\t<s:extends type='rs:rowbase'/>\r\n\t</s:ElementType>\r\n</s:Schema>\r\n<rs:data>\r\n";
  // The whole schema goes to the sink in one Append.
  sink.Append(out);
}

// A value as the persisted rowset holds it: ISO dates with "T", booleans as True/False.
void AppendXmlValue(std::string& out, const TableField& f, const std::string& raw) {
  // Booleans go through TextExportValue with a default TableValueFormat. For date-times, the blank
  // after the ten-character date part becomes T; other values are written as read.
  if (f.cls == FieldClass::Boolean) {
    std::string v = TextExportValue(f, raw, TableValueFormat{});
    AppendAttribute(out, v);
  } else if (f.cls == FieldClass::DateTime && raw.size() > 10 && raw[10] == ' ') {
    std::string v = raw;
    v[10] = 'T';
    AppendAttribute(out, v);
  } else {
    AppendAttribute(out, raw);
  }
}

// ---- Text -----------------------------------------------------------------------------

// A value between delimiters, a delimiter inside it doubled so that readers find its end.
void AppendDelimited(std::string& line, const std::string& value, const std::string& delimiter) {
  // Only the delimiter's first character is doubled: with delimiter ", the value a"b becomes
  // "a""b". With an empty delimiter the value is written unchanged.
  line += delimiter;
  if (delimiter.empty()) {
    line += value;
  } else {
    for (char c : value) {
      line += c;
      if (c == delimiter[0]) line += c;
    }
  }
  line += delimiter;
}

// Line breaks inside a value would end the record: each CR LF, CR or LF becomes one blank.
void FlattenLineBreaks(std::string& line) {
  // For example, "a\r\nb\nc" becomes "a b c"; a CR LF pair counts as one break.
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += c;
    }
  }
  line.swap(out);
}

}  // namespace

std::int64_t WriteTableXml(TableCursor& cursor, ByteSink& sink, std::int64_t row_count,
                           Progress& progress) {
  const std::vector<TableField>& fields = cursor.Fields();
  std::vector<std::string> names = XmlAttributeNames(fields);
  WriteXmlSchema(fields, names, sink);
  std::int64_t rows = 0;
  std::string line;
  // Running is tested before each fetch. The closing tags after the loop are written whether the
  // run ends or is stopped, so every XML file is closed.
  while (progress.Running() && cursor.Next()) {
    line = "\t<z:row";
    const DbRow& row = cursor.Row();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!row[i]) continue;  // a NULL is an absent attribute
      line += ' ';
      line += names[i];
      line += "='";
      AppendXmlValue(line, fields[i], *row[i]);
      line += '\'';
    }
    line += "/>\r\n";
    sink.Append(line);
    // The row is counted only after it is appended, so the returned count equals the rows in the
    // sink.
    if (!RowDone(++rows, row_count, progress)) break;
  }
  sink.Append("</rs:data>\r\n</xml>\r\n");
  return rows;
}

std::int64_t WriteTableText(TableCursor& cursor, ByteSink& sink, const TextExportChoices& choices,
                            const TableValueFormat& format, std::int64_t row_count,
                            Progress& progress) {
  const std::vector<TableField>& fields = cursor.Fields();
  // Header names are joined by the separator without delimiters and flattened like a row.
  if (choices.header) {
    std::string header;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) header += choices.separator;
      header += fields[i].ado.name;
    }
    FlattenLineBreaks(header);
    sink.Append(header);
    sink.Append(kCrLf);
  }
  std::int64_t rows = 0;
  std::string line;
  while (progress.Running() && cursor.Next()) {
    line.clear();
    const DbRow& row = cursor.Row();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) line += choices.separator;
      // NULLs and binary kinds are empty values, so later columns stay under their names.
      if (!row[i] || !RendersAsText(fields[i].cls)) {
        line += choices.delimiter;
        line += choices.delimiter;
      } else {
        AppendDelimited(line, TextExportValue(fields[i], *row[i], format), choices.delimiter);
      }
    }
    FlattenLineBreaks(line);
    sink.Append(line);
    sink.Append(kCrLf);
    if (!RowDone(++rows, row_count, progress)) break;
  }
  return rows;
}

std::int64_t WriteInsertScript(DbConnection& db, TableCursor& cursor, ByteSink& sink,
                               const ScriptChoices& choices, const TableValueFormat& format,
                               std::int64_t row_count, Progress& progress) {
  const std::vector<TableField>& fields = cursor.Fields();
  // A column the server computes (a generated column, an identity that refuses values) would
  // make every INSERT fail: it is left out, as the pump leaves it out.
  std::vector<std::size_t> written;
  // Only columns whose attributes say they are updatable, or may be, are written. If none
  // qualifies, every column is written.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].ado.attributes & (ado::kFldUpdatable | ado::kFldUnknownUpdatable))
      written.push_back(i);
  if (written.empty())
    for (std::size_t i = 0; i < fields.size(); ++i) written.push_back(i);
  // The INSERT head is built once and copied at the start of every row.
  std::string head = "INSERT INTO " + db.Quote(cursor.Table()) + " ( ";
  for (std::size_t k = 0; k < written.size(); ++k)
    head += (k ? ", " : "") + db.Quote(fields[written[k]].ado.name);
  head += " )\r\n";
  // Requiring every > 0 also keeps the modulo below from dividing by zero.
  const bool commands = choices.insert_command && !choices.command.empty() && choices.every > 0;
  std::int64_t rows = 0;
  std::string line;
  while (progress.Running() && cursor.Next()) {
    line = head;
    line += "VALUES ( ";
    const DbRow& row = cursor.Row();
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (k) line += ", ";
      line += SqlScriptValue(fields[written[k]], row[written[k]], format);
    }
    line += " )";
    line += choices.terminator;
    line += kCrLf;
    ++rows;
    // With every 100, the command follows rows 100, 200 and so on. It joins the same line, so the
    // row and the command reach the sink in one Append.
    if (commands && rows % choices.every == 0) line += choices.command + choices.terminator + kCrLf;
    sink.Append(line);
    if (!RowDone(rows, row_count, progress)) break;
  }
  return rows;
}

std::string TableFileStem(const std::string& table) {
  // For example, "a/b" becomes "a_b" and ".." becomes "_..", so a table name can never climb out
  // of the folder.
  std::string name = table;
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name == "." || name == "..") name = "_" + name;
  return name;
}

std::string TableFileName(const std::string& folder, const std::string& table, TableLayout layout) {
  // Indexed by the layout's integer value, so the array's order must stay that of TableLayout's
  // values. For example, ("out", "a/b", Sql) gives "out/a_b.SQL"; an empty folder gives the bare
  // file name.
  static const char* const kExtensions[] = {".xml", ".txt", ".SQL"};
  const std::string name = TableFileStem(table);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name + kExtensions[static_cast<int>(layout)];
}

namespace {

// Writes one table into sink; returns its rows.
std::int64_t WriteTable(DbConnection& db, TableCursor& cursor, const TableExportOptions& o,
                        ByteSink& sink, std::int64_t row_count, Progress& progress) {
  switch (o.layout) {
    case TableLayout::Xml:
      return WriteTableXml(cursor, sink, row_count, progress);
    case TableLayout::Text:
      return WriteTableText(cursor, sink, o.text, o.values, row_count, progress);
    case TableLayout::Sql:
      return WriteInsertScript(db, cursor, sink, o.script, o.values, row_count, progress);
  }
  // Reached only for a layout value outside the three cases.
  return 0;
}

}  // namespace

TableRunReport ExportTables(DbConnection& db, const std::vector<std::string>& tables,
                            const TableExportOptions& options, const std::string& target,
                            bool folder_mode, Prompter& prompter, Progress& progress) {
  TableRunReport report;
  // Rows are read on the connection RowConnection supplies for options.streaming; counts and
  // catalog facts stay on db. PlanFor gives each table's chunk plan.
  RowConnection rows_from(db, options.streaming);
  // An embedded database's own file is never a target.
  const std::string database_file = db.DatabaseFile();
  std::unique_ptr<FileSink> shared;  // the one file of a run without a folder
  // The file each table of a folder run went to: names that differ only in characters a file
  // name cannot hold ("a/b" and "a_b") would otherwise replace each other's file.
  std::map<std::string, std::string> table_of_file;
  const std::int64_t n = static_cast<std::int64_t>(tables.size());
  for (std::int64_t k = 0; k < n; ++k) {
    const std::string& table = tables[static_cast<std::size_t>(k)];
    progress.SetColumnBar(Percent(k, n));
    progress.SetRowBar(0);
    try {
      std::int64_t count = TableRowCount(db, table);
      // A table with no rows is skipped with a warning, except in XML, which still writes its
      // schema.
      if (count < 1 && options.layout != TableLayout::Xml) {
        prompter.Warn(table + " has " + std::to_string(count) + " records.");
        continue;
      }
      DbConnection& source = rows_from.Get();
      // The cursor is opened before any file, so a table that cannot be read goes to skipped
      // without a file being created for it.
      TableCursor cursor(source, table, &db, rows_from.PlanFor(table));
      const std::string file = folder_mode ? TableFileName(target, table, options.layout) : target;
      if (folder_mode) {
        // With "a/b" exported first, "a_b" maps to the same file, and its error sends it to
        // skipped.
        auto [at, fresh] = table_of_file.emplace(file, table);
        if (!fresh)
          throw std::runtime_error("its file " + file + " holds the table " + at->second +
                                   " of this run");
      }
      std::unique_ptr<FileSink> own;
      try {
        if (folder_mode)
          own = std::make_unique<FileSink>(file, database_file);
        else if (!shared)
          shared = std::make_unique<FileSink>(target, database_file);
      } catch (const std::exception&) {
        // The SQL layout also tells the user; every layout rethrows, so the table is recorded as
        // skipped.
        if (options.layout == TableLayout::Sql) prompter.Fail("Error opening SQL file.");
        throw;
      }
      // Called for every table with the file it goes to; outside folder mode this is always the
      // target.
      if (options.on_file) options.on_file(file);
      ByteSink& sink = own ? static_cast<ByteSink&>(*own) : *shared;
      report.rows += WriteTable(db, cursor, options, sink, count, progress);
      // A folder file is committed as soon as its table is written; the shared file waits until
      // after the loop.
      if (own) {
        own->Commit();
        report.files.push_back(file);
      }
    } catch (const std::exception& e) {
      report.skipped.emplace_back(table, e.what());
    }
    // Checked after every table, including skipped ones.
    if (!progress.Running()) {
      report.stopped = true;
      break;
    }
  }
  if (shared) {
    try {
      shared->Commit();
      report.files.push_back(shared->Target());
    } catch (const std::exception& e) {
      // A failed commit of the shared file is recorded under the target's name.
      report.skipped.emplace_back(target, e.what());
    }
  }
  // After a full run the bar shows 100; a stopped run leaves it where it was.
  progress.SetColumnBar(report.stopped ? progress.ColumnBar() : 100);
  report.streamed = rows_from.Streams();
  return report;
}

std::string SkippedTablesText(const TableRunReport& report) {
  // Empty when nothing was skipped; otherwise a heading, then one CR LF line of "table: reason"
  // per skipped table.
  if (report.skipped.empty()) return {};
  std::string text = "These tables were not exported:";
  for (const auto& [table, reason] : report.skipped) text += "\r\n" + table + ": " + reason;
  return text;
}

}  // namespace qz
