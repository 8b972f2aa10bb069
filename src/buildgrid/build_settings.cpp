/*
 * Copies the build-related values out of the settings, turning the stored clipboard delimiter
 * number into a ClipDelimiter.
 */
#include "buildgrid/build_settings.h"

namespace qz {

BuildSettings::BuildSettings(const Settings& s)
    : memory{s.memory_below, s.include_virtual, s.check_memory},
      clip_ex(static_cast<ClipDelimiter>(s.clip_ex)),
      copy_titles(s.copy_titles),
      minimize(s.minimize),
      minimize_above(s.minimize_rows),
      adjust_cols(s.adjust_cols),
      sound_file(s.sound_file) {}

}  // namespace qz
