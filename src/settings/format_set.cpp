/*
 * Resolves the active format set to the one in the running session's settings state.
 */
#include "settings/format_set.h"

#include "settings/settings_session.h"

namespace qz {

FormatSet& ActiveFormatSet() {
  return CurrentSettingsState().format_set;
}

}  // namespace qz
