#include "buildgrid/build_settings.h"

namespace qz {

namespace {
std::string Key(const char* sub) {
  return std::string(kSettingsRoot) + sub;
}

// Reads a value, keeping the default when it is missing or of another type.
int IntOr(const SettingsStore& s, const std::string& key, const char* name, int dflt) {
  try {
    return s.ValueExists(key, name) ? s.ReadInteger(key, name) : dflt;
  } catch (const SettingsError&) {
    return dflt;
  }
}
bool BoolOr(const SettingsStore& s, const std::string& key, const char* name, bool dflt) {
  try {
    return s.ValueExists(key, name) ? s.ReadBool(key, name) : dflt;
  } catch (const SettingsError&) {
    return dflt;
  }
}
}  // namespace

BuildSettings ReadBuildSettings(const SettingsStore& store) {
  BuildSettings b;
  std::string memory = Key("Memory");
  b.memory.below = IntOr(store, memory, "Below", b.memory.below);
  b.memory.include_virtual = BoolOr(store, memory, "IncludeVirtual", b.memory.include_virtual);
  b.memory.check_memory = BoolOr(store, memory, "CheckMemory", b.memory.check_memory);
  std::string misc = Key("Misc");
  int clip = IntOr(store, misc, "ClipEx", static_cast<int>(b.clip_ex));
  if (clip >= 0 && clip <= 2) b.clip_ex = static_cast<ClipDelimiter>(clip);
  b.copy_titles = BoolOr(store, misc, "CopyTitles", b.copy_titles);
  b.minimize = BoolOr(store, misc, "Minimize", b.minimize);
  b.minimize_above = IntOr(store, misc, "#Recs", b.minimize_above);
  b.adjust_cols = BoolOr(store, misc, "AdjustCols", b.adjust_cols);
  try {
    if (store.ValueExists(misc, "SoundFile")) b.sound_file = store.ReadText(misc, "SoundFile");
  } catch (const SettingsError&) {
  }
  return b;
}

std::optional<WindowBounds> ReadBuildScreen(const SettingsStore& store) {
  std::string key = Key("BuildScreen");
  if (!store.KeyExists(key)) return std::nullopt;
  WindowBounds w;
  w.top = IntOr(store, key, "Top", 0);
  w.left = IntOr(store, key, "Left", 0);
  w.height = IntOr(store, key, "Height", 0);
  w.width = IntOr(store, key, "Width", 0);
  return w;
}

void WriteBuildScreen(SettingsStore& store, const WindowBounds& w) {
  std::string key = Key("BuildScreen");
  store.WriteInteger(key, "Top", w.top);
  store.WriteInteger(key, "Left", w.left);
  store.WriteInteger(key, "Height", w.height);
  store.WriteInteger(key, "Width", w.width);
  store.Sync();
}

}  // namespace qz
