#pragma once
// The Make sequence, window-neutral: the checks before a build, then the build window shown
// at its stored place, and its place written back when it closes.
#include <functional>

#include "platform/prompter.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "settings/settings.h"

namespace qz {

// Shows the build window modally; `place` is the stored bounds (not Stored(): its designed
// place). Sets closed_at to the window's bounds when it closes, also when it ends with an error.
using ShowBuildWindow = std::function<void(const WindowPlace& place, WindowPlace& closed_at)>;

// Runs Make: CheckBeforeBuild, then show with the "BuildScreen" bounds, then writes the
// bounds back (creating the key), even when show throws. False when a check refused the build.
bool MakeRows(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
              Prompter& prompter, SettingsStore& settings, const ShowBuildWindow& show);

}  // namespace qz
