#pragma once
// The command lines of the outside bulk loaders, built as argument lists (never one string
// for a shell), and their validity rules. A shown or copied command carries "****" in place
// of a secret.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bulkcopy/bulk_settings.h"

namespace qz {

inline constexpr const char* kBcpInvalidMessage = "BCP invalid settings error";
inline constexpr const char* kBcpNoDirectionMessage = "BCP direction is not assigned.";
inline constexpr const char* kMaskedSecret = "****";

// A program and its arguments as the child gets them.
struct CommandLine {
  std::string program;
  std::vector<std::string> args;
  std::map<std::size_t, std::string> shown_args;  // an argument holding a secret, as shown
  std::string standard_input;                     // written to the child, then its input is closed

  // The command for display and the clipboard: each part quoted for a POSIX shell when it
  // needs it, secrets masked.
  std::string Display() const;
};

// The bcp validity rules: "" when valid, else the message to show. Empties the view and the
// query first, as every command build does.
std::string CheckBcpSettings(BcpSettings& s);
// True when the program is FreeTDS's freebcp (by its file name), whose switches differ.
bool IsFreeBcp(const std::string& program_path);
// The bcp command for the settings, or nothing with message set when they are invalid.
std::optional<CommandLine> BuildBcpCommand(BcpSettings& s, std::string& message);

// The SQL*Loader validity rules.
bool SqlLoaderSettingsValid(const OracleSettings& s);
// The SQL*Loader command, or nothing when the settings are invalid. The user name is the
// first argument; the password reaches the program on its standard input, where it asks.
std::optional<CommandLine> BuildSqlLoaderCommand(const OracleSettings& s);

}  // namespace qz
