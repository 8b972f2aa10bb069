// Writing the rows into an existing workbook: only the chosen sheet's part (and, for dates,
// one added cell format in the styles part) is rewritten; every other part of the package
// is copied as it was.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "export/formula_shift.h"
#include "export/office_export.h"
#include "export/zip_xml.h"

namespace qz {

namespace {

namespace fs = std::filesystem;
// The part of the n-th sheet (from 1), or "" when the workbook has fewer.
std::string SheetPart(zip_t* zip, int n) {
  auto book = ReadEntry(zip, "xl/workbook.xml");
  auto rels = ReadEntry(zip, "xl/_rels/workbook.xml.rels");
  Doc b, r;
  if (!book || !rels || !Parse(*book, b) || !Parse(*rels, r)) return {};
  xmlNodePtr sheets = Child(xmlDocGetRootElement(b.doc), "sheets");
  std::string id;
  int i = 0;
  for (xmlNodePtr s = sheets ? sheets->children : nullptr; s; s = s->next) {
    if (!IsElement(s, "sheet") || ++i != n) continue;
    // r:id in the relationships namespace.
    for (xmlAttrPtr a = s->properties; a; a = a->next)
      if (std::strcmp(reinterpret_cast<const char*>(a->name), "id") == 0 && a->children)
        id = reinterpret_cast<const char*>(a->children->content);
  }
  if (id.empty()) return {};
  for (xmlNodePtr rel = xmlDocGetRootElement(r.doc)->children; rel; rel = rel->next) {
    if (!IsElement(rel, "Relationship") || Attr(rel, "Id") != id) continue;
    std::string target = Attr(rel, "Target");
    return target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
  }
  return {};
}

std::string ColumnLetters(int column) {
  std::string s;
  while (column > 0) {
    s.insert(s.begin(), static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return s;
}

// The column of a cell reference ("AB7" is 28). The letters of a damaged reference may go on
// past any sheet's last column: such a column counts as one beyond every real column instead of
// overflowing.
int ColumnOfRef(const std::string& ref) {
  constexpr int kBeyondEveryColumn = 1 << 20;  // a sheet has at most 16384 columns
  int n = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    n = n * 26 + (c - 64);
    if (n > kBeyondEveryColumn) return kBeyondEveryColumn;
  }
  return n;
}

// The child of parent for key (row number or column), created in order when missing.
template <typename KeyOf>
xmlNodePtr FindOrInsert(xmlNodePtr parent, const char* name, int key, KeyOf key_of,
                        const std::string& ref_attr, const std::string& ref) {
  xmlNodePtr after = nullptr;
  for (xmlNodePtr c = parent->children; c; c = c->next) {
    if (!IsElement(c, name)) continue;
    const int k = key_of(c);
    if (k == key) return c;
    if (k > key) break;
    after = c;
  }
  xmlNodePtr node = xmlNewNode(parent->ns, X(name));
  xmlSetProp(node, X(ref_attr.c_str()), X(ref.c_str()));
  if (after)
    xmlAddNextSibling(after, node);
  else if (parent->children)
    xmlAddPrevSibling(parent->children, node);
  else
    xmlAddChild(parent, node);
  return node;
}

// The formula blocks of a sheet: a formula shared by a block of cells is written out once, in
// the block's first cell, and the others name it by its number. Overwriting that first cell
// would leave the others without a formula, so each gets the formula moved to its place first.
class SharedFormulas {
 public:
  explicit SharedFormulas(xmlNodePtr sheet_data) {
    for (xmlNodePtr row = sheet_data->children; row; row = row->next) {
      if (!IsElement(row, "row")) continue;
      for (xmlNodePtr cell = row->children; cell; cell = cell->next) {
        if (!IsElement(cell, "c")) continue;
        xmlNodePtr f = Child(cell, "f");
        if (f && Attr(f, "t") == "shared") members_[cell] = f;
      }
    }
  }

  // Called before a cell's formula is cleared: when it is the first cell of a block, every
  // other cell of the block gets a formula of its own.
  void Unshare(xmlNodePtr cell) {
    const auto found = members_.find(cell);
    if (found == members_.end()) return;
    xmlNodePtr f = found->second;
    members_.erase(found);
    if (Attr(f, "ref").empty()) return;
    const std::string si = Attr(f, "si");
    xmlChar* text = xmlNodeGetContent(f);
    const std::string formula = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    int row0 = 0, column0 = 0;
    if (!ParseCellRef(Attr(cell, "r"), row0, column0)) return;
    for (auto it = members_.begin(); it != members_.end();) {
      const auto [other, of] = *it;
      if (Attr(of, "si") != si) {
        ++it;
        continue;
      }
      it = members_.erase(it);  // a formula of its own now
      int row = 0, column = 0;
      if (!ParseCellRef(Attr(other, "r"), row, column)) continue;
      xmlUnsetProp(of, X("t"));
      xmlUnsetProp(of, X("si"));
      xmlUnsetProp(of, X("ref"));
      const std::string moved = ShiftFormula(formula, row - row0, column - column0);
      xmlNodeSetContent(of, nullptr);
      xmlNodeAddContent(of, X(moved.c_str()));
    }
  }

 private:
  std::unordered_map<xmlNodePtr, xmlNodePtr> members_;  // cell, its shared <f>
};

// The calculation chain lists the cells that hold formulas; one that no longer does makes the
// spreadsheet program repair the file, and the program rebuilds a missing chain by itself.
bool DropCalcChain(zip_t* zip, std::string& types_out, std::string& rels_out) {
  const zip_int64_t index = zip_name_locate(zip, "xl/calcChain.xml", 0);
  if (index < 0) return true;
  auto types = ReadEntry(zip, "[Content_Types].xml");
  auto rels = ReadEntry(zip, "xl/_rels/workbook.xml.rels");
  Doc t, r;
  if (!types || !rels || !Parse(*types, t) || !Parse(*rels, r)) return false;
  auto drop = [](xmlDocPtr doc, const char* element, const char* attr, const std::string& end) {
    for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n;) {
      xmlNodePtr next = n->next;
      const std::string value = IsElement(n, element) ? Attr(n, attr) : "";
      if (value.size() >= end.size() &&
          value.compare(value.size() - end.size(), end.size(), end) == 0) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
      }
      n = next;
    }
  };
  drop(t.doc, "Override", "PartName", "/xl/calcChain.xml");
  drop(r.doc, "Relationship", "Target", "calcChain.xml");
  types_out = Serialize(t.doc);
  rels_out = Serialize(r.doc);
  return zip_delete(zip, static_cast<zip_uint64_t>(index)) == 0;
}

void ClearCell(xmlNodePtr cell) {
  while (cell->children) {
    xmlNodePtr c = cell->children;
    xmlUnlinkNode(c);
    xmlFreeNode(c);
  }
  xmlUnsetProp(cell, X("t"));
  xmlUnsetProp(cell, X("s"));
}

// Appends a date cell format (built-in format 14) to the styles; its index, or -1.
int AddDateFormat(zip_t* zip, std::string& styles_out) {
  auto bytes = ReadEntry(zip, "xl/styles.xml");
  Doc d;
  if (!bytes || !Parse(*bytes, d)) return -1;
  xmlNodePtr xfs = Child(xmlDocGetRootElement(d.doc), "cellXfs");
  if (!xfs) return -1;
  int count = 0;
  for (xmlNodePtr c = xfs->children; c; c = c->next)
    if (IsElement(c, "xf")) ++count;
  xmlNodePtr xf = xmlNewChild(xfs, xfs->ns, X("xf"), nullptr);
  for (auto [k, v] : {std::pair{"numFmtId", "14"},
                      {"fontId", "0"},
                      {"fillId", "0"},
                      {"borderId", "0"},
                      {"xfId", "0"},
                      {"applyNumberFormat", "1"}})
    xmlSetProp(xf, X(k), X(v));
  xmlSetProp(xfs, X("count"), X(std::to_string(count + 1).c_str()));
  styles_out = Serialize(d.doc);
  return count;
}

}  // namespace

OfficeResult UpdateGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                            int rows, const std::string& path, const SheetTarget& target,
                            Progress& progress, const ReduceChars& chars,
                            const GridExportEnv& env) {
  OfficeResult result;
  PackageUpdate package(path);
  if (!package.Copied()) {
    result.error = path + " file not found.";
    return result;
  }
  auto fail = [&](const std::string& why) {
    result.error = why;
    return result;
  };
  zip_t* zip = package.Zip();
  if (!zip) return fail(path + " is not a workbook");
  const std::string part = SheetPart(zip, target.sheet);
  auto sheet_bytes = part.empty() ? std::nullopt : ReadEntry(zip, part);
  Doc sheet;
  if (!sheet_bytes || !Parse(*sheet_bytes, sheet))
    return fail("Sheet" + std::to_string(target.sheet) + " not in spreadsheet.");
  xmlNodePtr data = Child(xmlDocGetRootElement(sheet.doc), "sheetData");
  if (!data) return fail("Sheet" + std::to_string(target.sheet) + " not in spreadsheet.");
  std::vector<OfficeCellKind> kinds;
  bool dates = false;
  for (const auto& c : columns) {
    kinds.push_back(OfficeCellKindOf(c));
    dates |= kinds.back() == OfficeCellKind::Date;
  }
  std::string styles;
  const int date_xf = dates ? AddDateFormat(zip, styles) : -1;
  const int ncols = std::min(static_cast<int>(columns.size()), kMaxExcelColumn - target.column + 1);
  result.columns_cut = ncols < static_cast<int>(columns.size());
  SharedFormulas shared(data);
  bool formulas_cleared = false;
  LowMemoryWatch memory(env);
  for (int r = 1; r <= rows; ++r) {
    if (!memory.Continue(r, rows)) break;
    const int row_number = target.row + r - 1;
    xmlNodePtr row = FindOrInsert(
        data, "row", row_number, [](xmlNodePtr n) { return std::atoi(Attr(n, "r").c_str()); }, "r",
        std::to_string(row_number));
    for (int k = 1; k <= ncols; ++k) {
      const int column = target.column + k - 1;
      const std::string ref = ColumnLetters(column) + std::to_string(row_number);
      xmlNodePtr cell = FindOrInsert(
          row, "c", column, [](xmlNodePtr n) { return ColumnOfRef(Attr(n, "r")); }, "r", ref);
      if (Child(cell, "f")) {
        shared.Unshare(cell);
        formulas_cleared = true;
      }
      ClearCell(cell);
      const auto i = static_cast<std::size_t>(k - 1);
      OfficeCell value =
          OfficeCellOf(store.CellText(k, r), kinds[i], columns[i].rule.format, chars);
      if (value.kind == OfficeCellKind::Date && date_xf < 0) value.kind = OfficeCellKind::Text;
      if (value.kind == OfficeCellKind::Number) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", value.number);
        xmlNewTextChild(cell, cell->ns, X("v"), X(buf));
        continue;
      }
      if (value.kind == OfficeCellKind::Date) {
        xmlSetProp(cell, X("s"), X(std::to_string(date_xf).c_str()));
        xmlNewTextChild(cell, cell->ns, X("v"),
                        X(std::to_string(ExcelDateSerial(value.date)).c_str()));
        continue;
      }
      result.cells_cut += value.cut;
      xmlSetProp(cell, X("t"), X("inlineStr"));
      xmlNodePtr is = xmlNewChild(cell, cell->ns, X("is"), nullptr);
      xmlNodePtr t = xmlNewTextChild(is, cell->ns, X("t"), X(value.text.c_str()));
      xmlSetProp(t, X("xml:space"), X("preserve"));
    }
    result.rows = r;
    progress.SetColumnBar(static_cast<int>(static_cast<long long>(r) * 100 / rows));
    progress.Pump();
    if (!progress.Running()) break;
  }
  // The sheet's recorded extent would be out of date; readers work it out without it.
  if (xmlNodePtr dim = Child(xmlDocGetRootElement(sheet.doc), "dimension")) {
    xmlUnlinkNode(dim);
    xmlFreeNode(dim);
  }
  const std::string sheet_out = Serialize(sheet.doc);
  bool ok = Replace(zip, part, sheet_out);
  if (ok && date_xf >= 0) ok = Replace(zip, "xl/styles.xml", styles);
  std::string types, rels;
  if (ok && formulas_cleared) {
    ok = DropCalcChain(zip, types, rels);
    if (ok && !types.empty())
      ok = Replace(zip, "[Content_Types].xml", types) &&
           Replace(zip, "xl/_rels/workbook.xml.rels", rels);
  }
  if (!ok || !package.Commit()) return fail("Cannot write " + path);
  return result;
}

}  // namespace qz
