#pragma once
// TVKReport: while switched on, a record of every export: the profile that made the data and
// the export's parameters, as lines whose cells are separated by the byte 249.
#include <memory>
#include <string>
#include <vector>

#include "profile/data_profile.h"

namespace qz {

inline constexpr char kReportSeparator = '\xF9';  // 249

class TVKReport {
 public:
  // date_time: the regional short date and long time of the start.
  explicit TVKReport(const std::string& date_time);

  // The parameters of the current export: file type, separator, delimiter, file name, rows.
  void ReportExport(std::string type, std::string separator, std::string delimiter,
                    std::string file, std::string rows);
  // The profile block and the current export's parameters. profile_file: the profile last
  // opened in the main window ("" when none was).
  void ReportProfile(const DataProfile& profile, const std::string& profile_file);
  // Back to the heading lines only.
  void Restart(const std::string& date_time);

  const std::vector<std::string>& Lines() const { return lines_; }
  // A profile has been reported since the start (the show entries are enabled).
  bool Reported() const { return reported_; }

 private:
  std::vector<std::string> lines_;
  std::vector<std::string> parameters_ = std::vector<std::string>(5);
  bool reported_ = false;
};

// The report of the process; null while "Build Report" is off.
std::unique_ptr<TVKReport>& TheReport();
// ReportExport then ReportProfile on the process's report, when there is one.
void ReportToReport(const std::string& type, const std::string& separator,
                    const std::string& delimiter, const std::string& file, long long rows,
                    const DataProfile& profile);
// The profile file last opened in the main window (the report's "DP: " line).
std::string& ReportedProfileFile();

// A cell as the report shows it: a path becomes "..\" + its file name.
std::string ShortenedCell(const std::string& cell);
// The lines joined by CR LF (none after the last), as the report file holds them.
std::string ReportText(const std::vector<std::string>& lines);
// One line of the report window: "DP:" and "Export Parameters:" lines whole in the first
// column, others split at the separator into at most nine columns.
std::vector<std::string> ReportRowCells(const std::string& line);

}  // namespace qz
