/*
 * Builds the plain-text report: a Data Source line, then for each table a dashed heading, its
 * index lines and one comma-separated line per column, with every line ended by CR LF. Tables
 * whose fields cannot be read are passed to open_failed and skipped, while a failure to read
 * indexes only leaves the index section empty.
 */
#include "database/structure_report.h"

#include "database/ado_types.h"
#include "database/data_object_tree.h"

namespace qz {

namespace {

const std::string kDashes(30, '-');

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  // Parts are joined by commas with no spaces and no quoting, so a comma inside a name reads as
  // two values.
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

}  // namespace

std::vector<std::string> StructureIndexLines(const std::vector<IndexInfo>& indexes) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const IndexInfo& x = indexes[i];
    const bool last = i + 1 == indexes.size();
    std::vector<std::string> parts;
    // With three indexes of which the first is unnamed, that first one is shown as "<Un-named
    // Primary>"; only an unnamed last index is shown as "<Primary>".
    parts.push_back(!x.name.empty() ? x.name : last ? "<Primary>" : "<Un-named Primary>");
    if (x.unique) parts.push_back("Unique");
    if (x.primary) parts.push_back("Primary");
    // Servers report no case-insensitive indexes through ODBC.
    if (!x.descending_fields.empty()) parts.push_back("Descending");
    lines.push_back(Join(parts) + (last ? "" : ","));
  }
  return lines;
}

std::string StructureColumnLine(const std::string& table, const AdoField& f, int i) {
  // FieldObjectOf takes the column number counted from 1, while the FieldNo value in the line
  // shows i counted from 0.
  TMyRec r = FieldObjectOf(f, i + 1, table);
  // CanModify fills both the Updateable and the Modify values, and the last two values are always
  // "n/a" and "Unknown".
  return Join({table, f.name, AdoTypeName(f.type), r.CanModify ? "Update" : "NO Updates",
               std::to_string(i), std::to_string(r.Size), std::to_string(r.Precision),
               r.CanModify ? "True" : "False", r.Nullable ? "NULLS" : "NOT NULL", "n/a",
               "Unknown"});
}

std::string MakeStructureReport(DbConnection& db, const std::string& root,
                                const std::vector<std::string>& tables,
                                const std::function<void(const std::string&)>& open_failed) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line("Data Source " + root);
  line("");
  for (const std::string& table : tables) {
    std::vector<AdoField> fields;
    try {
      // The fields are read before any heading is written, so a table that fails leaves no partial
      // section in the report.
      fields = ReadAdoFields(db, table);
    } catch (const DbError&) {
      if (open_failed) open_failed(table);
      continue;
    }
    line(kDashes);
    line("Tablename " + table);
    line(kDashes);
    line("");
    line("Index Information");
    line("");
    std::vector<IndexInfo> indexes;
    try {
      indexes = db.Indexes(table);
    } catch (const DbError&) {
      // A provider failure ends the section quietly.
    }
    for (const std::string& l : StructureIndexLines(indexes)) line(l);
    line("");
    line("Field Information");
    line("");
    line(kStructureFieldHeader);
    line("");
    for (std::size_t i = 0; i < fields.size(); ++i)
      line(StructureColumnLine(table, fields[i], static_cast<int>(i)));
    line("");
  }
  return out;
}

}  // namespace qz
