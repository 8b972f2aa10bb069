#pragma once
// The settings a build run and the build grid read, taken from the in-memory settings (the
// one settings table declares their keys, defaults and ranges).
#include <string>

#include "profile/memory_check.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace qz {

// The delimiter of clipboard copies (Misc\ClipEx).
enum class ClipDelimiter : int { Comma = 0, Space = 1, Tab = 2 };

struct BuildSettings {
  // The values of settings (the table's defaults when none is given).
  explicit BuildSettings(const Settings& settings = Settings());

  MemorySettings memory;   // Memory\Below, IncludeVirtual, CheckMemory
  ClipDelimiter clip_ex;   // Misc\ClipEx
  bool copy_titles;        // Misc\CopyTitles
  bool minimize;           // Misc\Minimize
  int minimize_above;      // Misc\#Recs
  bool adjust_cols;        // Misc\AdjustCols
  std::string sound_file;  // Misc\SoundFile
};

}  // namespace qz
