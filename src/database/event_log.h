#pragma once
// The DataObjects event log: timestamped lines kept in memory while a log file is set, and
// written to that file (the previous one moved to ".bak") when a connection closes.
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace qz {

inline constexpr const char* kDefaultLogFile = "VKLog.log";
inline constexpr const char* kLogNotRenamed = "Previous logfile was not renamed";
inline constexpr const char* kLogNotWritten = "Cannot write the log file ";

class EventLog {
 public:
  // Lines are kept only while a file is set ("" turns logging off).
  void SetFile(const std::string& path) { file_ = path; }
  const std::string& File() const { return file_; }
  bool Enabled() const { return !file_.empty(); }

  // "yyyy/mm/dd hh:nn:ss <text>", or with a dataset: "yyyy/mm/dd hh:nn:ss <text>(<dataset>)".
  void Add(const std::string& text, const std::string& dataset = {});
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // Writes every line (CR LF after each) to the file after moving an existing one to the
  // ".bak" name; warns through prompter when the move fails. Empties the list once written;
  // a path that is not a file, or a failed write, is reported and keeps the lines.
  bool Write(Prompter& prompter);

  // The line for a time text and an event (exposed for tests).
  static std::string FormatLine(const std::string& time, const std::string& text,
                                const std::string& dataset);

 private:
  std::string file_;
  std::vector<std::string> lines_;
};

}  // namespace qz
