/*
 * Formats the log's lines and stores them in the log held by the current platform state, passing
 * each added line to the listener right after it is stored.
 */
#include "platform/error_log.h"

#include "platform/platform_session.h"

namespace qz {

const char* ErrorKindName(int code) {
  static const char* const kNames[] = {"External File",
                                       "Data Bits",
                                       "Binary",
                                       "Char",
                                       "Number",
                                       "Date",
                                       "Datetime",
                                       "Time",
                                       "Hexdecimal",
                                       "Integer",
                                       "Logical",
                                       "Mixed",
                                       "Scientific",
                                       "Saving to file",
                                       "Initialising Text export",
                                       "Setting fixed display text export"};
  // The 16 names follow the codes 100..115 in order, so code - 100 indexes them; for example, 104
  // gives "Number", and any other code gives an empty kind.
  if (code < 100 || code > 115) return "";
  return kNames[code - 100];
}

void ErrorLog::Add(int code, const std::string& message) {
  lines_.push_back(std::string("Error in ") + ErrorKindName(code) + " conversion " + message);
  // The listener gets a reference into lines_, which stays valid only until the next line is added
  // or the log is cleared.
  if (listener_) listener_(lines_.back());
}

void ErrorLog::AddNote(const std::string& text) {
  lines_.push_back(text);
  if (listener_) listener_(lines_.back());
}

ErrorLog& TheErrorLog() {
  return CurrentPlatformState().error_log;
}

}  // namespace qz
