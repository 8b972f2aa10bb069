#include "export/office_export.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <charconv>
#include <memory>

#include "platform/byte_sink.h"
#include "platform/scratch_file.h"

namespace qz {

namespace {

using T = TSelectTypez;

// The finished package at path: through a FileSink, so a regular file is replaced whole, a link
// is followed and a device or pipe gets the bytes straight.
std::string PutInPlace(const std::string& made, FileSink& sink) {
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
  try {
    return std::make_unique<FileSink>(path);
  } catch (const std::exception& e) {
    error = e.what();
  }
  return nullptr;
}

void Report(Progress& progress, int r, int rows) {
  progress.SetColumnBar(rows > 0 ? static_cast<int>(static_cast<std::int64_t>(r) * 100 / rows) : 0);
  progress.Pump();
}

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A run of text, tabs as tab elements.
std::string Runs(std::string_view text) {
  std::string out = "<w:r>";
  std::string part;
  auto flush = [&] {
    if (!part.empty())
      out += "<w:t xml:space=\"preserve\">" + XmlEscaped(OfficeUtf8(part)) + "</w:t>";
    part.clear();
  };
  for (char c : text) {
    if (c == '\t') {
      flush();
      out += "<w:tab/>";
    } else {
      part += c;
    }
  }
  flush();
  return out + "</w:r>";
}

std::string Paragraph(std::string_view text) {
  return "<w:p>" + Runs(text) + "</w:p>";
}

bool AddEntry(zip_t* zip, const char* name, const std::string& bytes) {
  zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
  if (!src) return false;
  if (zip_file_add(zip, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(src);
    return false;
  }
  return true;
}

}  // namespace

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
  return v;
}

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
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1])
    return std::nullopt;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && d.day == 29 && !leap) return std::nullopt;
  return d;
}

std::string OfficeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

OfficeResult WriteGridXlsx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const SheetTarget& target,
                           Progress& progress, const ReduceChars& chars) {
  OfficeResult result;
  constexpr int kNewSheets = 3;
  if (target.sheet < 1 || target.sheet > kNewSheets) {
    result.error = "Sheet" + std::to_string(target.sheet) + " not in spreadsheet.";
    return result;
  }
  auto sink = OpenTarget(path, result.error);
  if (!sink) return result;
  ScratchFile scratch;
  lxw_workbook* book = scratch.Path().empty() ? nullptr : workbook_new(scratch.Path().c_str());
  if (!book) {
    result.error = "Cannot write " + path;
    return result;
  }
  lxw_worksheet* sheets[kNewSheets];
  for (int i = 0; i < kNewSheets; ++i)
    sheets[i] = workbook_add_worksheet(book, ("Sheet" + std::to_string(i + 1)).c_str());
  lxw_worksheet* sheet = sheets[target.sheet - 1];
  worksheet_activate(sheet);
  lxw_format* date_format = workbook_add_format(book);
  format_set_num_format(date_format, "m/d/yyyy");
  const int ncols = std::min(static_cast<int>(columns.size()), kMaxExcelColumn - target.column + 1);
  result.columns_cut = ncols < static_cast<int>(columns.size());
  std::vector<OfficeCellKind> kinds;
  for (const auto& c : columns) kinds.push_back(OfficeCellKindOf(c));
  for (int r = 1; r <= rows; ++r) {
    const auto row = static_cast<lxw_row_t>(target.row + r - 2);
    for (int k = 1; k <= ncols; ++k) {
      const auto col = static_cast<lxw_col_t>(target.column + k - 2);
      const std::string_view text = store.CellText(k, r);
      if (text.empty()) continue;
      const OfficeCellKind kind = kinds[static_cast<std::size_t>(k - 1)];
      if (kind == OfficeCellKind::Number) {
        if (auto v = OfficeNumber(text, chars)) {
          worksheet_write_number(sheet, row, col, *v, nullptr);
          continue;
        }
      } else if (kind == OfficeCellKind::Date) {
        if (auto d = OfficeDate(text, columns[static_cast<std::size_t>(k - 1)].rule.format)) {
          lxw_datetime dt = {d->year, d->month, d->day, 0, 0, 0};
          worksheet_write_datetime(sheet, row, col, &dt, date_format);
          continue;
        }
      }
      worksheet_write_string(sheet, row, col, OfficeUtf8(text).c_str(), nullptr);
    }
    result.rows = r;
    Report(progress, r, rows);
    if (!progress.Running()) break;
  }
  if (workbook_close(book) != LXW_NO_ERROR) {
    result.error = "Cannot write " + path;
    return result;
  }
  result.error = PutInPlace(scratch.Path(), *sink);
  return result;
}

std::string DocxBodyXml(const BuildStore& store, const std::vector<ExportColumn>& columns, int rows,
                        const DocxOptions& options, Progress& progress, OfficeResult& result) {
  const int ncols = static_cast<int>(columns.size());
  std::string body;
  if (options.layout == WordLayout::Standard) {
    for (int r = 1; r <= rows; ++r) {
      std::string line;
      for (int k = 1; k <= ncols; ++k) {
        if (k > 1) line += options.separator;
        line += store.CellText(k, r);
      }
      body += Paragraph(line);
      result.rows = r;
      Report(progress, r, rows);
      if (!progress.Running()) break;
    }
  } else {
    constexpr int kColumnTwips = 1701;  // 3 cm
    body +=
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
        "<w:tblCellSpacing w:w=\"0\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>";
    for (int k = 0; k < ncols; ++k)
      body += "<w:gridCol w:w=\"" + std::to_string(kColumnTwips) + "\"/>";
    body += "</w:tblGrid>";
    auto table_row = [&](auto cell_text) {
      body += "<w:tr>";
      for (int k = 1; k <= ncols; ++k)
        body += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(kColumnTwips) +
                "\" w:type=\"dxa\"/></w:tcPr>" + Paragraph(cell_text(k)) + "</w:tc>";
      body += "</w:tr>";
    };
    table_row([&](int k) { return std::string(columns[static_cast<std::size_t>(k - 1)].name); });
    for (int r = 1; r <= rows; ++r) {
      table_row([&](int k) { return std::string(store.CellText(k, r)); });
      result.rows = r;
      Report(progress, r, rows);
      if (!progress.Running()) break;
    }
    body += "</w:tbl><w:p/>";
  }
  return body;
}

OfficeResult WriteGridDocx(const BuildStore& store, const std::vector<ExportColumn>& columns,
                           int rows, const std::string& path, const DocxOptions& options,
                           Progress& progress) {
  OfficeResult result;
  auto sink = OpenTarget(path, result.error);
  if (!sink) return result;
  const std::string body = DocxBodyXml(store, columns, rows, options, progress, result);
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
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:body>" +
      body + section + "</w:body></w:document>";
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
  const bool ok = AddEntry(zip, "[Content_Types].xml", types) &&
                  AddEntry(zip, "_rels/.rels", rels) &&
                  AddEntry(zip, "word/document.xml", document);
  if (!ok || zip_close(zip) != 0) {
    zip_discard(zip);
    result.error = "Cannot write " + path;
    return result;
  }
  result.error = PutInPlace(scratch.Path(), *sink);
  return result;
}

}  // namespace qz
