#pragma once
// Automation objects (the tables chosen to be filled), their bindings, the status line of the
// automation window, and the automation container (.qza) that keeps them with the
// connection string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

inline constexpr std::size_t kMaxAutomationObjects = 1000;
inline constexpr const char* kUndefinedSource = "Undefined";
inline constexpr const char* kIdWaiting = "W";
inline constexpr const char* kIdReady = "R";

// One row of the automation grid.
struct AutoObject {
  std::string object;                     // table name
  std::int32_t loaded = 0;                // has a profile and a source
  std::int32_t pending = 1;               // added
  std::string profile;                    // Auto.Profile (.qzo), "" when none
  std::string source = kUndefinedSource;  // Auto.Source (.qzs)
  std::string id = kIdWaiting;            // "W" waiting for Stage 2, "R" source ready
  std::string recs = "0";                 // Auto.#Recs as text, "0" = not given

  bool operator==(const AutoObject&) const = default;
  bool HasSource() const { return !source.empty() && source != kUndefinedSource; }
};

// The record count Auto.#Recs gives to Stage 2: nullopt below 2 (not given) or unreadable.
std::optional<std::int64_t> GivenRecordCount(const std::string& recs);

enum class AutomateMode { None = 1, Auto = 2, Confirm = 4 };

// The three panels of the automation window's status line, and whether Stage 2 may start.
struct AutomationStatus {
  std::string mode;      // panel 0
  std::string position;  // panel 1 "C:%s R:%s"
  std::string status;    // panel 2
  bool stage2_enabled = false;
};
// Works the status line out for the selected cell (1-based column and row; row 0 when the
// grid is empty) and updates Loaded of the selected object as the window does.
AutomationStatus RefreshAutomationStatus(std::vector<AutoObject>& objects, int column, int row,
                                         AutomateMode mode);

// ---- Automation container (.qza) ----

struct AutomationContainer {
  std::string connection_string;  // never holds a password
  std::vector<AutoObject> objects;

  bool operator==(const AutomationContainer&) const = default;
};

// The largest sound container (1000 objects of full items).
std::size_t MaxContainerBytes();

// The container's bytes; the connection string is stored without its password.
std::string EncodeContainer(const AutomationContainer& container);
// nullopt when the bytes are not a sound container.
std::optional<AutomationContainer> DecodeContainer(std::string_view bytes);

inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";

// Writes beside path and renames into place. False with error set on failure.
bool SaveContainerFile(const std::string& path, const AutomationContainer& container,
                       std::string* error);
// Reads only a regular file no larger than MaxContainerBytes(); nullopt with error set.
std::optional<AutomationContainer> LoadContainerFile(const std::string& path, std::string* error);

}  // namespace qz
