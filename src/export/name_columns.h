#pragma once
// People ("P") and Business ("B") columns: the build run's fillers and the direct export's
// name records, both reading the one copy of each data file.
#include <string>

namespace qz {

// Makes People and Business rows take their values from the files in data_folder, each file
// loaded on first use. A file missing or cut short stops the build run and the export alike:
// its reason and "Error in loading file ..." are reported, and the export writes nothing.
void UseNameData(const std::string& data_folder);

}  // namespace qz
