#pragma once
// People ("P") and Business ("B") columns: the build run's fillers and the direct export's
// name records, both reading the one copy of each data file.
#include <string>

namespace qz {

// Makes People and Business rows take their values from the files in data_folder: the build
// run's fillers load a file on first use (a missing file logs its reason and stops the run,
// as a failing generator does), and the export gets the records of every file that loads.
void UseNameData(const std::string& data_folder);

}  // namespace qz
