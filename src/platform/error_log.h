#pragma once
// The error log: lines "Error in <kind> conversion <message>" from generators and exports.
// One process-wide log; the "View Last Output" window shows it.
#include <functional>
#include <string>
#include <vector>

namespace qz {

// The log's kind codes, 100 to 115, in their fixed order.
enum class ErrorKind : int {
  ExternalFile = 100,
  DataBits = 101,
  Binary = 102,
  Char = 103,
  Number = 104,
  Date = 105,
  Datetime = 106,
  Time = 107,
  Hexdecimal = 108,
  Integer = 109,
  Logical = 110,
  Mixed = 111,
  Scientific = 112,
  SavingToFile = 113,
  InitialisingTextExport = 114,
  SettingFixedDisplayTextExport = 115,
};

// The kind name of a code ("External File" ... ); "" outside 100..115.
const char* ErrorKindName(int code);

class ErrorLog {
 public:
  // Appends "Error in " + kind + " conversion " + message.
  void Add(int code, const std::string& message);
  void Add(ErrorKind kind, const std::string& message) { Add(static_cast<int>(kind), message); }
  // Appends a run's result line as it is ("1234 rows written to out.csv in 1.25 s"), so the
  // last output shows how the last runs ended beside their errors.
  void AddNote(const std::string& text);
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Called after every added line (the log window refreshes from it).
  void SetListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> listener_;
};

// The process-wide log: the error log window and the command line's report read the one log
// every run of the process adds to. Runs take the log they write to as a parameter; only
// start-up and the run environments' unset defaults name this one.
ErrorLog& TheErrorLog();
inline void ErrorLogAdd(int code, const std::string& message) {
  TheErrorLog().Add(code, message);
}
inline void ErrorLogAdd(ErrorKind kind, const std::string& message) {
  TheErrorLog().Add(kind, message);
}

}  // namespace qz
