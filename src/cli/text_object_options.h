#pragma once
// What the commands that run a profile set up for its text objects.
#include <string>
#include <vector>

#include "profile/data_profile.h"

namespace qz {

// Stored paths that do not exist are looked for in the profile file's folder; columns restart
// after their last value when restart is set, else as the Restart_TextObject setting of
// settings_file says.
void UseProfileTextObjects(const std::string& profile_path, const std::string& settings_file,
                           bool restart);

// The files a run of profile reads: the profile file and its text objects' sources (found as
// UseProfileTextObjects set up); none of them is ever the run's output.
std::vector<std::string> ProfileRunInputs(const std::string& profile_path,
                                          const DataProfile& profile);

}  // namespace qz
