#pragma once
// The settings a build run and the build grid read, with their defaults. Until the shared
// settings struct takes over, these are read straight from the store: a missing or unreadable
// value keeps its default.
#include <optional>
#include <string>

#include "platform/settings_store.h"
#include "profile/memory_check.h"
#include "settings/settings_keys.h"

namespace qz {

// The delimiter of clipboard copies (Misc\ClipEx).
enum class ClipDelimiter : int { Comma = 0, Space = 1, Tab = 2 };

struct BuildSettings {
  MemorySettings memory;                       // Memory\Below, IncludeVirtual, CheckMemory
  ClipDelimiter clip_ex = ClipDelimiter::Tab;  // Misc\ClipEx
  bool copy_titles = false;                    // Misc\CopyTitles
  bool minimize = false;                       // Misc\Minimize
  int minimize_above = 15000;                  // Misc\#Recs
  bool adjust_cols = true;                     // Misc\AdjustCols
  std::string sound_file;                      // Misc\SoundFile
};

BuildSettings ReadBuildSettings(const SettingsStore& store);

// The build window's bounds (BuildScreen\Top, Left, Height, Width).
struct WindowBounds {
  int top = 0, left = 0, height = 0, width = 0;
};
// nullopt when the BuildScreen key does not exist (the window keeps its designed place).
std::optional<WindowBounds> ReadBuildScreen(const SettingsStore& store);
// Writes the bounds back, creating the key when missing.
void WriteBuildScreen(SettingsStore& store, const WindowBounds& bounds);

}  // namespace qz
