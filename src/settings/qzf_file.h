#pragma once
// Format set files (.qzf): the lines of one set stored as the item list of a list-box object
// in the component-stream layout, and the load and save commands of the options dialog.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qz {

class Prompter;
class SettingsStore;

// The component stream of a hidden list box whose items are lines.
std::string EncodeFormatFile(const std::vector<std::string>& lines);
// The item list of such a stream; every other property is skipped. nullopt when the bytes
// are not a list-box stream or end early.
std::optional<std::vector<std::string>> DecodeFormatFile(std::string_view bytes);

// The lines of a set: its name, then each subkey (names in case-blind order) with the eight
// "name=value" Init lines or a list's Count and texts.
std::vector<std::string> FormatSetLines(const SettingsStore& store, const std::string& set);

// The sections of a format file that were complete.
struct FormatFileSection {
  std::string name;
  bool is_init = false;
  std::vector<std::pair<std::string, std::string>> values;  // Init
  std::vector<std::string> items;                           // lists
};
struct FormatFileContents {
  std::string name;
  std::vector<FormatFileSection> sections;
};
// Reads up to seven sections; stops at the first one that the lines left cannot complete
// (or whose Count is not a number) and never reads past the last line.
FormatFileContents ParseFormatLines(const std::vector<std::string>& lines);
// Writes the sections into Formats\<name>; sections or values whose names would leave the
// set's key are skipped.
void WriteFormatFileContents(SettingsStore& store, const FormatFileContents& contents);

// The caption and filter of the .qzf dialogs.
inline constexpr const char* kFormatFileFilterName = "Quintara Format Files";
inline constexpr const char* kFormatFilePattern = "*.qzf";

// "Save Format": asks, chooses a file (first folder: folder), writes it. True when written.
bool SaveFormatSetToFile(SettingsStore& store, Prompter& prompter, const std::string& set,
                         const std::string& folder);
// "Load Format": chooses a file, asks, writes the set into the store. True when the set
// list must be reloaded.
bool LoadFormatSetFromFile(SettingsStore& store, Prompter& prompter, const std::string& folder);

}  // namespace qz
