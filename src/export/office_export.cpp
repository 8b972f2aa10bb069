/*
 * Writes the build grid as an Excel workbook through libxlsxwriter and as a Word document
 * assembled by hand into a zip package through libzip, and holds the helpers that turn a cell's
 * text into a number, date or text cell. Both writers open the target sink before any other work,
 * build the package in a scratch file, and only at the end copy it into the target with
 * PutInPlace. Cell conversion goes OfficeCellKindOf (from the column type), then OfficeCellOf,
 * which tries OfficeNumber or OfficeDate and falls back to text cut to kMaxCellChars and converted
 * by OfficeUtf8. Each row loop asks LowMemoryWatch first, reports progress after the row and stops
 * once progress is no longer running.
 */
#include "export/office_export.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <charconv>
#include <memory>

#include "platform/byte_sink.h"
#include "platform/code_page.h"
#include "platform/scratch_file.h"

namespace qz {

namespace {

using T = TSelectTypez;

// The finished package at path: through a FileSink, so a regular file is replaced whole, a link
// is followed and a device or pipe gets the bytes straight.
std::string PutInPlace(const std::string& made, FileSink& sink) {
  // Any exception from copying or committing discards the sink and returns its message; an empty
  // string means success, which callers store straight into result.error.
  try {
    AppendFileBytes(sink, made);
    sink.Commit();
  } catch (const std::exception& e) {
    sink.Discard();
    return e.what();
  }
  return {};
}

// The target's sink, opened before any work so that a refused target ends the export at once.
std::unique_ptr<FileSink> OpenTarget(const std::string& path, std::string& error) {
  // A null return tells the caller to stop, with the exception's text already in error.
  try {
    return std::make_unique<FileSink>(path);
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

// The share of rows as a percent: r 50 of 200 rows gives 25. The 64-bit product keeps r * 100 from
// overflowing int on large grids, and zero rows gives 0 instead of a division by zero.
void Report(Progress& progress, int r, int rows) {
  progress.SetColumnBar(rows > 0 ? static_cast<int>(static_cast<std::int64_t>(r) * 100 / rows) : 0);
  progress.Pump();
}

// A Unicode code as UTF-8.
void AppendUtf8(ByteSink& out, unsigned code) {
  // Three bytes cover every code below 0x10000. Example: 0xE9 gives C3 A9, 0x20AC gives E2 82 AC.
  char* p = out.Reserve(3);
  if (code < 0x80) {
    p[0] = static_cast<char>(code);
    out.Advance(1);
  } else if (code < 0x800) {
    p[0] = static_cast<char>(0xC0 | (code >> 6));
    p[1] = static_cast<char>(0x80 | (code & 0x3F));
    out.Advance(2);
  } else {
    p[0] = static_cast<char>(0xE0 | (code >> 12));
    p[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    p[2] = static_cast<char>(0x80 | (code & 0x3F));
    out.Advance(3);
  }
}

// Windows-1252 text as XML character data in UTF-8, by the rules of OfficeUtf8, in one pass
// straight into out (the bulk of a large document).
void AppendXmlText(ByteSink& out, std::string_view text) {
  // from marks the start of the pending run of plain bytes; the run goes out in one Append
  // whenever a byte needing other treatment is met, so plain text is never copied byte by byte.
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"') continue;
    out.Append(text.substr(from, i - from));
    from = i + 1;
    switch (c) {
      case '&':
        out.Append("&amp;");
        continue;
      case '<':
        out.Append("&lt;");
        continue;
      case '>':
        out.Append("&gt;");
        continue;
      case '"':
        out.Append("&quot;");
        continue;
      // Tab, newline and carriage return stay as raw characters, which XML character data allows.
      case '\t':
      case '\n':
      case '\r':
        out.Append(static_cast<char>(c));
        continue;
      default:
        break;
    }
    const unsigned code = Cp1252Code(c);
    if (code >= 0xA0) AppendUtf8(out, code);  // controls and unassigned bytes dropped
  }
  // The run after the last special byte; for text with no special bytes this is the whole text in
  // a single append.
  out.Append(text.substr(from));
}

// A paragraph of one run of text, tabs as tab elements.
void AppendParagraph(ByteSink& out, std::string_view text) {
  // Text is split at tabs; each non-empty stretch becomes a w:t with xml:space preserve so its
  // leading and trailing spaces survive. Example: "a\t\tb" gives a, two w:tab elements, then b.
  out.Append("<w:p><w:r>");
  std::size_t from = 0;
  auto flush = [&](std::size_t to) {
    if (to > from) {
      out.Append("<w:t xml:space=\"preserve\">");
      AppendXmlText(out, text.substr(from, to - from));
      out.Append("</w:t>");
    }
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\t') continue;
    flush(i);
    out.Append("<w:tab/>");
    from = i + 1;
  }
  flush(text.size());
  out.Append("</w:r></w:p>");
}

// A null source means creating it failed. libzip takes ownership of the source only when
// zip_file_add succeeds, so on failure it is freed here.
bool AddSource(zip_t* zip, const char* name, zip_source_t* src) {
  if (!src) return false;
  if (zip_file_add(zip, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(src);
    return false;
  }
  return true;
}

bool AddEntry(zip_t* zip, const char* name, const std::string& bytes) {
  // With freep 0 the archive refers to the bytes without owning them, so the string must stay
  // alive until zip_close, as the callers' locals do.
  return AddSource(zip, name, zip_source_buffer(zip, bytes.data(), bytes.size(), 0));
}

// A part read from a file only when the archive is written, so it is never held whole. The
// fastest deflate: a large grid's part takes most of the export's time at the default level
// and shrinks only a little more.
bool AddFileEntry(zip_t* zip, const char* name, const std::string& path) {
  // Start 0 and length -1 take the whole file; the entry is then located by name so its
  // compression can be set to deflate level 1.
  if (!AddSource(zip, name, zip_source_file(zip, path.c_str(), 0, -1))) return false;
  const zip_int64_t index = zip_name_locate(zip, name, 0);
  return index >= 0 &&
         zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
}

// Digits with an optional minus beyond 2^53, where a double no longer holds every whole
// number.
bool IsWholeNumberBeyondDouble(std::string_view s) {
  // The sign is dropped, anything other than digits (a decimal point included) returns false,
  // leading zeros go, then length and lexical order are compared. "9007199254740993" is true;
  // "0009007199254740992" equals the limit and is false; "000" becomes empty and is false.
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
  s.remove_prefix(std::min(s.find_first_not_of('0'), s.size()));
  constexpr std::string_view kLimit = "9007199254740992";  // 2^53
  return s.size() > kLimit.size() || (s.size() == kLimit.size() && s > kLimit);
}

}  // namespace

// One or two letters, either case, read in base 26 with A as 1: "AB" gives 28, "zz" gives 702.
// Anything else gives 0.
int ExcelColumnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 2) return 0;
  int n = 0;
  for (char c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') return 0;
    n = n * 26 + (c - 64);
  }
  return n;
}

OfficeCellKind OfficeCellKindOf(const ExportColumn& column) {
  if (!column.type) return OfficeCellKind::Text;
  switch (*column.type) {
    case T::Integers:
    case T::LongInteger:
    case T::Number:
    case T::Currencies:
    case T::FloatPoint:
      return OfficeCellKind::Number;
    case T::Dates:
      return OfficeCellKind::Date;
    default:
      return OfficeCellKind::Text;
  }
}

// The reduced text has its decimal character turned into '.' and is rejected on any other
// character below '0' except '-' and '.'. from_chars must consume the whole string, and whole
// numbers past 2^53 are refused so their digits are not rounded; every refusal makes OfficeCellOf
// write the text instead.
std::optional<double> OfficeNumber(std::string_view text, const ReduceChars& chars) {
  auto reduced = ReduceNumber(text, chars);
  if (!reduced || reduced->empty()) return std::nullopt;
  std::string s = *reduced;
  for (char& c : s) {
    if (c == chars.decimal)
      c = '.';
    else if (c < '0' && c != '-' && c != '.')
      return std::nullopt;  // a date or time separator
  }
  double v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (IsWholeNumberBeyondDouble(s)) return std::nullopt;
  return v;
}

// The first y, M and d in the pattern, with Y, m and D folded to them, fix the field order:
// "dd/mm/yyyy" gives "dMy". The text must split into exactly three digit groups, any byte from A
// to z rejects it, and the year group must have exactly four digits.
std::optional<CivilDate> OfficeDate(std::string_view text, std::string_view pattern) {
  std::string order;
  for (char c : pattern) {
    const char k = c == 'Y' ? 'y' : c == 'm' ? 'M' : c == 'D' ? 'd' : c;
    if ((k == 'y' || k == 'M' || k == 'd') && order.find(k) == std::string::npos) order += k;
  }
  if (order.size() != 3) return std::nullopt;
  std::vector<std::string> groups(1);
  for (char c : text) {
    if (c >= '0' && c <= '9')
      groups.back() += c;
    else if (!groups.back().empty())
      groups.emplace_back();
    if (c >= 'A' && c <= 'z') return std::nullopt;  // month or day names
  }
  if (groups.back().empty()) groups.pop_back();
  if (groups.size() != 3) return std::nullopt;
  CivilDate d;
  for (std::size_t i = 0; i < 3; ++i) {
    // Only the first six digits are read, which keeps std::stoi within int for long digit runs.
    const int v = std::stoi(groups[i].substr(0, 6));
    if (order[i] == 'y') {
      if (groups[i].size() != 4) return std::nullopt;
      d.year = v;
    } else if (order[i] == 'M') {
      d.month = v;
    } else {
      d.day = v;
    }
  }
  // February allows 29 here, and the leap test below removes the case when the year is not leap:
  // 29/2/1900 is rejected (divisible by 100, not by 400), 29/2/2000 is accepted. Years before 1900
  // are rejected.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1])
    return std::nullopt;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
  return d;
}

// Bytes whose code is a control (below 0x20 except tab, newline and carriage return, or 0x80 to
// 0x9F) are dropped; the runs between them are converted in one call each. No markup escaping is
// done here.
std::string OfficeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const unsigned code = Cp1252Code(c);
    const bool control =
        (code < 0x20 && c != '\t' && c != '\n' && c != '\r') || (code >= 0x80 && code < 0xA0);
    if (!control) continue;
    AppendCp1252AsUtf8(out, text.substr(from, i - from));
    from = i + 1;
  }
  AppendCp1252AsUtf8(out, text.substr(from));
  return out;
}

// days counts days from the civil calendar's epoch, so the difference counts from 31 December 1899
// and 1 January 1900 gives 1. From 1 March 1900 on, one more is added because Excel's serials
// include a 29 February 1900: 1 March 1900 is 60 days on, giving 61.
long long ExcelDateSerial(const CivilDate& d) {
  auto days = [](long long y, unsigned m, unsigned day) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe);
  };
  const long long since =
      days(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) -
      days(1899, 12, 31);
  const bool before_march_1900 = d.year < 1900 || (d.year == 1900 && d.month < 3);
  return before_march_1900 ? since : since + 1;
}

// A number or date that does not parse falls through to a text cell, and cut records whether the
// text was longer than kMaxCellChars.
OfficeCell OfficeCellOf(std::string_view text, OfficeCellKind kind, std::string_view date_format,
                        const ReduceChars& chars) {
  OfficeCell cell;
  if (kind == OfficeCellKind::Number) {
    if (auto v = OfficeNumber(text, chars)) {
      cell.kind = kind;
      cell.number = *v;
      return cell;
    }
  } else if (kind == OfficeCellKind::Date) {
    if (auto d = OfficeDate(text, date_format)) {
      cell.kind = kind;
      cell.date = *d;
      return cell;
    }
  }
  // One byte is one character of the code page, so the cut counts characters.
  cell.cut = text.size() > kMaxCellChars;
  cell.text = OfficeUtf8(cell.cut ? text.substr(0, kMaxCellChars) : text);
  return cell;
}

// A new workbook has three sheets, so only target sheets 1 to 3 are accepted. target.row and
// target.column count from 1 and libxlsxwriter from 0, hence the minus 2 below (r 1 goes to row
// target.row - 1).
OfficeResult WriteGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const SheetTarget& target,
                           Progress& progress, const ReduceChars& chars, const GridExportEnv& env) {
  OfficeResult result;
  constexpr int kNewSheets = 3;
  if (target.sheet < 1 || target.sheet > kNewSheets) {
    result.error = "Sheet" + std::to_string(target.sheet) + " not in spreadsheet.";
    return result;
  }
  auto sink = OpenTarget(path, result.error);
  if (!sink) return result;
  ScratchFile scratch;
  // Rows go to the file as they are written (they come in order), so memory stays flat
  // however many there are.
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  // An empty scratch path leaves no workbook and takes the same error path as a failed
  // workbook_new_opt.
  lxw_workbook* book =
      scratch.Path().empty() ? nullptr : workbook_new_opt(scratch.Path().c_str(), &options);
  if (!book) {
    result.error = "Cannot write " + path;
    return result;
  }
  lxw_worksheet* sheets[kNewSheets];
  for (int i = 0; i < kNewSheets; ++i)
    sheets[i] = workbook_add_worksheet(book, ("Sheet" + std::to_string(i + 1)).c_str());
  // The chosen sheet is made the one shown when the file is opened.
  lxw_worksheet* sheet = sheets[target.sheet - 1];
  worksheet_activate(sheet);
  lxw_format* date_format = workbook_add_format(book);
  format_set_num_format(date_format, "m/d/yyyy");
  // Only the columns from target.column through kMaxExcelColumn are written; columns_cut reports
  // any dropped.
  const int ncols = std::min(static_cast<int>(columns.size()), kMaxExcelColumn - target.column + 1);
  result.columns_cut = ncols < static_cast<int>(columns.size());
  std::vector<OfficeCellKind> kinds;
  for (const auto& c : columns) kinds.push_back(OfficeCellKindOf(c));
  LowMemoryWatch memory(env);
  bool failed = false;
  for (int r = 1; r <= rows && !failed; ++r) {
    if (!memory.Continue(r, rows)) break;
    const auto row = static_cast<lxw_row_t>(target.row + r - 2);
    for (int k = 1; k <= ncols; ++k) {
      const auto col = static_cast<lxw_col_t>(target.column + k - 2);
      const std::string_view text = store.CellText(k, r);
      // Empty cells are not written at all, so they stay blank.
      if (text.empty()) continue;
      const auto i = static_cast<std::size_t>(k - 1);
      // The column's rule format is the pattern OfficeDate reads the field order from.
      const OfficeCell cell = OfficeCellOf(text, kinds[i], columns[i].rule.format, chars);
      lxw_error e = LXW_NO_ERROR;
      if (cell.kind == OfficeCellKind::Number) {
        e = worksheet_write_number(sheet, row, col, cell.number, nullptr);
      } else if (cell.kind == OfficeCellKind::Date) {
        lxw_datetime dt = {cell.date.year, cell.date.month, cell.date.day, 0, 0, 0};
        e = worksheet_write_datetime(sheet, row, col, &dt, date_format);
      } else {
        e = worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr);
        result.cells_cut += cell.cut;
      }
      failed |= e != LXW_NO_ERROR;
    }
    if (failed) break;
    result.rows = r;
    Report(progress, r, rows);
    if (!progress.Running()) break;
  }
  // workbook_close runs even after a failed write, so the book is freed; the partial package is
  // then not copied to the target.
  if (workbook_close(book) != LXW_NO_ERROR || failed) {
    result.error = "Cannot write " + path;
    return result;
  }
  result.error = PutInPlace(scratch.Path(), *sink);
  return result;
}

// Standard layout gives one paragraph per row, cells joined by the separator; the other layout is
// a fixed-width table, every column 1701 twips, with a header row of column names and then one
// table row per grid row. result.rows records the last row fully written.
void WriteDocxBody(const BuildStore& store, const std::vector<ExportColumn>& columns, int rows,
                   const DocxOptions& options, Progress& progress, const GridExportEnv& env,
                   OfficeResult& result, ByteSink& out) {
  const int ncols = static_cast<int>(columns.size());
  LowMemoryWatch memory(env);
  std::string line;
  if (options.layout == WordLayout::Standard) {
    for (int r = 1; r <= rows; ++r) {
      if (!memory.Continue(r, rows)) break;
      line.clear();
      for (int k = 1; k <= ncols; ++k) {
        if (k > 1) line += options.separator;
        line += store.CellText(k, r);
      }
      AppendParagraph(out, line);
      result.rows = r;
      Report(progress, r, rows);
      if (!progress.Running()) break;
    }
    return;
  }
  constexpr const char* kColumnTwips = "1701";  // 3 cm
  out.Append(
      "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
      "<w:tblCellSpacing w:w=\"0\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>");
  for (int k = 0; k < ncols; ++k) {
    out.Append("<w:gridCol w:w=\"");
    out.Append(kColumnTwips);
    out.Append("\"/>");
  }
  out.Append("</w:tblGrid>");
  // cell_text gives column k's text, so the header and the data rows share one row layout.
  auto table_row = [&](auto cell_text) {
    out.Append("<w:tr>");
    for (int k = 1; k <= ncols; ++k) {
      out.Append("<w:tc><w:tcPr><w:tcW w:w=\"");
      out.Append(kColumnTwips);
      out.Append("\" w:type=\"dxa\"/></w:tcPr>");
      AppendParagraph(out, cell_text(k));
      out.Append("</w:tc>");
    }
    out.Append("</w:tr>");
  };
  table_row([&](int k) { return std::string_view(columns[static_cast<std::size_t>(k - 1)].name); });
  for (int r = 1; r <= rows; ++r) {
    if (!memory.Continue(r, rows)) break;
    table_row([&](int k) { return store.CellText(k, r); });
    result.rows = r;
    Report(progress, r, rows);
    if (!progress.Running()) break;
  }
  // The table is followed by an empty paragraph, which ends the body before the section
  // properties.
  out.Append("</w:tbl><w:p/>");
}

OfficeResult WriteGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const DocxOptions& options,
                           Progress& progress, const GridExportEnv& env) {
  OfficeResult result;
  auto sink = OpenTarget(path, result.error);
  if (!sink) return result;
  // Only mail merge with landscape gets the wide page with 567-twip margins; every other case is
  // A4 portrait (11906 by 16838 twips) with 1440-twip margins.
  std::string section = "<w:sectPr>";
  if (options.layout == WordLayout::MailMerge && options.landscape)
    section +=
        "<w:pgSz w:w=\"22680\" w:h=\"15309\" w:orient=\"landscape\"/>"
        "<w:pgMar w:top=\"567\" w:right=\"567\" w:bottom=\"567\" w:left=\"567\" "
        "w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>";
  else
    section +=
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
        "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
  section += "</w:sectPr>";
  // The document part goes to a scratch file row by row; the archive reads it from there
  // when it is written, so neither holds the rows in memory.
  ScratchFile document;
  try {
    // An empty scratch path throws so it takes the same error path as a failed write of the part.
    if (document.Path().empty()) throw std::runtime_error("no scratch file");
    FileSink part(document.Path());
    part.Append(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:body>");
    WriteDocxBody(store, columns, rows, options, progress, env, result, part);
    part.Append(section);
    part.Append("</w:body></w:document>");
    part.Commit();
  } catch (const std::exception&) {
    result.error = "Cannot write " + path;
    return result;
  }
  // The package is kept minimal: content types, the root relationship pointing at
  // word/document.xml, and the document part itself.
  const std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  ScratchFile scratch;
  int error = 0;
  zip_t* zip = scratch.Path().empty()
                   ? nullptr
                   : zip_open(scratch.Path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    result.error = "Cannot write " + path;
    return result;
  }
  // The document part is read from its scratch file only inside zip_close, so that ScratchFile
  // must still be in scope when the archive closes.
  const bool ok = AddEntry(zip, "[Content_Types].xml", types) &&
                  AddEntry(zip, "_rels/.rels", rels) &&
                  AddFileEntry(zip, "word/document.xml", document.Path());
  // A failed add skips zip_close; a failed zip_close leaves the archive open. zip_discard frees it
  // in both cases, and nothing is copied to the target.
  if (!ok || zip_close(zip) != 0) {
    zip_discard(zip);
    result.error = "Cannot write " + path;
    return result;
  }
  result.error = PutInPlace(scratch.Path(), *sink);
  return result;
}

}  // namespace qz
