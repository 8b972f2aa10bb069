#include "database/event_log.h"

#include <QDateTime>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace qz {

std::string EventLog::FormatLine(const std::string& time, const std::string& text,
                                 const std::string& dataset) {
  if (dataset.empty()) return time + " " + text;
  return time + " " + text + "(" + dataset + ")";
}

void EventLog::Add(const std::string& text, const std::string& dataset) {
  if (!Enabled()) return;
  std::string time = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss").toStdString();
  lines_.push_back(FormatLine(time, text, dataset));
}

bool EventLog::Write(Prompter& prompter) {
  if (!Enabled()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path log(file_);
  const fs::file_status status = fs::status(log, ec);
  // Only a log file is moved aside: a folder or device typed as the log path stays untouched.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    prompter.Fail(kLogNotWritten + file_);
    return false;
  }
  if (fs::exists(status)) {
    fs::path bak = log;
    bak.replace_extension(".bak");
    fs::remove(bak, ec);
    fs::rename(log, bak, ec);
    if (ec) prompter.Warn(kLogNotRenamed);
  }
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines_) out << line << "\r\n";
  out.close();
  // Lines that could not be written stay for the next write.
  if (!out) {
    prompter.Fail(kLogNotWritten + file_);
    return false;
  }
  lines_.clear();
  return true;
}

}  // namespace qz
