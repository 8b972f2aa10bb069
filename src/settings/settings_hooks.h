#pragma once
// What the settings code asks of the main window. The main window fills these in when it
// is created; each is optional (tests and the CLI leave them empty).
#include <functional>
#include <string>

namespace qz {

struct Settings;

struct SettingsHooks {
  // Status panel 0: "Format: " + name.
  std::function<void(const std::string& name)> show_format_name;
  // After each regional check: ok gives the settings button the hint "Settings OK", a black
  // and enabled profile grid; otherwise "Settings Error", and unless keep_grid (the
  // CheckFormat setting) a grey, disabled grid.
  std::function<void(bool ok, bool keep_grid)> apply_regional_check;
  // OK of the options dialog turned "Always build report data" off.
  std::function<void()> report_building_off;
  // The profile grid's lock/unlock button follows DataAction\AllowLock.
  std::function<void(bool enabled)> enable_lock_button;
  // "Show Application Popup Hints".
  std::function<void(bool show)> show_hints;
  // Change Format Chars rewrote profile cells: repaint the profile grid.
  std::function<void()> profile_changed;
  // The automation mode after OK (true = Auto, false = Confirm).
  std::function<void(bool automatic)> set_automate_mode;
  // OK of the options dialog: the settings the main window follows (the Profiles folder,
  // AllowLock, Hints) reach it, as they do at start-up.
  std::function<void(const Settings& settings)> apply_settings;
};

SettingsHooks& TheSettingsHooks();

}  // namespace qz
