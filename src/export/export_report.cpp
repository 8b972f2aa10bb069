/*
 * Builds the export report as a list of text lines: a heading with the date and nine column
 * titles, then, for each reported export, a "DP:" line, one line per profile row and a block of
 * export parameters. ReportToReport is the entry point. It does nothing while the process's report
 * is null. Otherwise it stores the parameters first and then appends the profile block, because
 * ReportProfile writes out the parameters_ that ReportExport left. The report and the profile file
 * name live in the session's ExportState. ReportText joins the lines with CR LF for the file, and
 * ReportRowCells splits a line back into the window's columns.
 */
#include "export/export_report.h"

#include <filesystem>

#include "export/export_session.h"
#include "profile/profile_row.h"

namespace qz {

namespace {

// Puts the separator only between cells, so {"a", "b"} gives "a", byte 249, "b", with nothing
// before the first cell or after the last.
std::string Joined(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += kReportSeparator;
    line += cells[i];
  }
  return line;
}

}  // namespace

TVKReport::TVKReport(const std::string& date_time) {
  Restart(date_time);
}

void TVKReport::Restart(const std::string& date_time) {
  // Replaces every line, so the blocks of earlier exports are dropped and only the three heading
  // lines remain: the date, an empty line and the titles.
  lines_ = {
      "Date " + date_time, "",
      Joined({"Name", "Type", "Format", "Range", "Start", "Stop", "Order", "Width", "AsDataType"})};
  reported_ = false;
}

void TVKReport::ReportExport(std::string type, std::string separator, std::string delimiter,
                             std::string file, std::string rows) {
  parameters_ = {std::move(type), std::move(separator), std::move(delimiter), std::move(file),
                 std::move(rows)};
}

void TVKReport::ReportProfile(const DataProfile& profile, const std::string& profile_file) {
  // Only the file name of the profile path is shown; an empty name shows "Unknown".
  lines_.push_back("DP: " + (profile_file.empty()
                                 ? std::string("Unknown")
                                 : std::filesystem::path(profile_file).filename().string()));
  // In the order the rows are stored, not as displayed.
  for (int r = 1; r <= profile.RowCount(); ++r) {
    std::string line;
    // Each of the eight cells is followed by the separator, so the ninth cell, AsDataType, holds
    // the value kind only when the Id contains '-' and is empty otherwise.
    for (Col c : {Col::Name, Col::Type, Col::Format, Col::Range, Col::Start, Col::Stop, Col::Order,
                  Col::Width})
      line += ShortenedCell(profile.Text(c, r)) + kReportSeparator;
    const std::string id = profile.Text(Col::Id, r);
    if (id.find('-') != std::string::npos) line += ValueKindName(ValueKindOf(id));
    lines_.push_back(line);
  }
  lines_.push_back("Export Parameters:");
  lines_.push_back(Joined({"File Type", "Separator", "Delimiter", "Folder", "Rows"}));
  // Before any ReportExport this is five empty cells.
  lines_.push_back(Joined(parameters_));
  lines_.push_back("");
  lines_.push_back("");
  reported_ = true;
}

std::unique_ptr<TVKReport>& TheReport() {
  return CurrentExportState().report;
}

std::string& ReportedProfileFile() {
  return CurrentExportState().reported_profile_file;
}

void ReportToReport(const std::string& type, const std::string& separator,
                    const std::string& delimiter, const std::string& file, long long rows,
                    const DataProfile& profile) {
  TVKReport* report = TheReport().get();
  if (!report) return;
  report->ReportExport(type, separator, delimiter, file, std::to_string(rows));
  report->ReportProfile(profile, ReportedProfileFile());
}

std::string ShortenedCell(const std::string& cell) {
  // A cell counts as a path when it contains a drive form ":\" or starts with '/';
  // "C:\data\in.txt" becomes "..\in.txt".
  const bool path = cell.find(":\\") != std::string::npos || (!cell.empty() && cell[0] == '/');
  if (!path) return cell;
  // Any path cell holds a slash or backslash, so this always finds one and slash + 1 never passes
  // the end.
  const std::size_t slash = cell.find_last_of("/\\");
  return "..\\" + cell.substr(slash + 1);
}

std::string ReportText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::vector<std::string> ReportRowCells(const std::string& line) {
  // The test matches anywhere in the line, and such a line stays one cell.
  if (line.find("Export Parameters:") != std::string::npos || line.find("DP:") != std::string::npos)
    return {line};
  std::vector<std::string> cells(1);
  for (char c : line) {
    // Once nine cells exist, later separators stay in the ninth cell's text. A profile row with
    // eight trailing separators gives nine cells, the last empty when no kind was written.
    if (c == kReportSeparator && cells.size() < 9)
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

}  // namespace qz
