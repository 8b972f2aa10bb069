#pragma once
// What the commands that run a profile set up for its text objects.
#include <string>

namespace qz {

// Stored paths that do not exist are looked for in the profile file's folder; columns restart
// after their last value when restart is set, else as the Restart_TextObject setting of
// settings_file says.
void UseProfileTextObjects(const std::string& profile_path, const std::string& settings_file,
                           bool restart);

}  // namespace qz
