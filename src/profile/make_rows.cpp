/*
 * Runs the build window between a pre-build check and saving the window's screen bounds to
 * settings.
 */
#include "profile/make_rows.h"

namespace qz {

// Returns false, without showing anything, when CheckBeforeBuild fails. Otherwise show receives
// the saved place (or nullopt) and closed_at, and closed_at is written to settings afterwards. The
// write happens even when show throws, and the exception is then rethrown.
bool MakeRows(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
              Prompter& prompter, SettingsStore& settings, const ShowBuildWindow& show) {
  if (!CheckBeforeBuild(profile, regional, marks, prompter)) return false;
  std::optional<WindowBounds> place;
  try {
    place = ReadBuildScreen(settings);
  } catch (const SettingsError&) {
    place.reset();  // an unreadable place leaves the designed one
  }
  // When no place was read, closed_at starts as default-constructed bounds.
  WindowBounds closed_at = place.value_or(WindowBounds{});
  try {
    show(place, closed_at);
  } catch (...) {
    WriteBuildScreen(settings, closed_at);
    throw;
  }
  WriteBuildScreen(settings, closed_at);
  return true;
}

}  // namespace qz
