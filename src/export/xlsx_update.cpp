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

void ClearCell(xmlNodePtr cell) {
  while (cell->children) {
    xmlNodePtr c = cell->children;
    xmlUnlinkNode(c);
    xmlFreeNode(c);
  }
  xmlUnsetProp(cell, X("t"));
  xmlUnsetProp(cell, X("s"));
}

long long DateSerial(const CivilDate& d) {
  // Days from 1899-12-30 (the spreadsheet's day 0 for dates after February 1900).
  auto days = [](long long y, unsigned m, unsigned day) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe);
  };
  return days(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) -
         days(1899, 12, 30);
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
                            Progress& progress, const ReduceChars& chars) {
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
  for (int r = 1; r <= rows; ++r) {
    const int row_number = target.row + r - 1;
    xmlNodePtr row = FindOrInsert(
        data, "row", row_number, [](xmlNodePtr n) { return std::atoi(Attr(n, "r").c_str()); }, "r",
        std::to_string(row_number));
    for (int k = 1; k <= ncols; ++k) {
      const int column = target.column + k - 1;
      const std::string ref = ColumnLetters(column) + std::to_string(row_number);
      xmlNodePtr cell = FindOrInsert(
          row, "c", column, [](xmlNodePtr n) { return ColumnOfRef(Attr(n, "r")); }, "r", ref);
      ClearCell(cell);
      const std::string_view text = store.CellText(k, r);
      const OfficeCellKind kind = kinds[static_cast<std::size_t>(k - 1)];
      if (kind == OfficeCellKind::Number) {
        if (auto v = OfficeNumber(text, chars)) {
          char buf[64];
          std::snprintf(buf, sizeof buf, "%.17g", *v);
          xmlNewTextChild(cell, cell->ns, X("v"), X(buf));
          continue;
        }
      } else if (kind == OfficeCellKind::Date && date_xf >= 0) {
        if (auto d = OfficeDate(text, columns[static_cast<std::size_t>(k - 1)].rule.format)) {
          xmlSetProp(cell, X("s"), X(std::to_string(date_xf).c_str()));
          xmlNewTextChild(cell, cell->ns, X("v"), X(std::to_string(DateSerial(*d)).c_str()));
          continue;
        }
      }
      xmlSetProp(cell, X("t"), X("inlineStr"));
      xmlNodePtr is = xmlNewChild(cell, cell->ns, X("is"), nullptr);
      xmlNodePtr t = xmlNewTextChild(is, cell->ns, X("t"), X(OfficeUtf8(text).c_str()));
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
  if (!ok || !package.Commit()) return fail("Cannot write " + path);
  return result;
}

}  // namespace qz
