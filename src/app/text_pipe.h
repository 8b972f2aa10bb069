#pragma once
// TextPipe, the outside text-processing program: its folder is read from its own settings
// key at start-up; an empty location means it is not installed and every TextPipe command
// stays disabled.
#include <string>

namespace qz {

class SettingsStore;

inline constexpr const char* kTextPipeKey = "Software\\Crystal Software\\TextPipe";
inline constexpr const char* kTextPipeProgram = "Textpipe.exe";
inline constexpr const char* kTextPipeWebPage = "https://www.datamystic.com/textpipe";

// The value "RootDir" of the TextPipe key, or "" when the key or value is missing.
std::string ReadTextPipeLocation(const SettingsStore& store);

// The process-wide location, set by start-up (LoadSettings).
const std::string& TextPipeLocation();
void SetTextPipeLocation(const std::string& location);
// Callers enable their TextPipe command only when this is true (and they have a file).
inline bool TextPipeInstalled() { return !TextPipeLocation().empty(); }

// The program to start: the location joined with "Textpipe.exe".
std::string TextPipeProgramPath(const std::string& location);

// Starts TextPipe on one file (not waiting for it), with the location as working folder.
// Returns false with error_message when it could not be started or is not installed.
bool RunTextPipe(const std::string& file_name, std::string* error_message = nullptr);

}  // namespace qz
