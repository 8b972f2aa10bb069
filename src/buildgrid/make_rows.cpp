/*
 * Runs the pre-build checks, then shows the build window at its stored place, then saves where the
 * window closed, even after a throw.
 */
#include "buildgrid/make_rows.h"

namespace qz {

bool MakeRows(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
              Prompter& prompter, SettingsStore& settings, const ShowBuildWindow& show) {
  if (!CheckBeforeBuild(profile, regional, marks, prompter)) return false;
  const WindowPlace place = LoadBuildScreenPlace(settings);
  // Starts as the stored place, so a show that throws before setting it writes the old bounds back
  // unchanged.
  WindowPlace closed_at = place;
  try {
    show(place, closed_at);
  } catch (...) {
    SaveBuildScreenPlace(settings, closed_at);
    throw;
  }
  SaveBuildScreenPlace(settings, closed_at);
  return true;
}

}  // namespace qz
