#pragma once
// The Data Pump's runs of the outside bulk programs: the settings the bulk copy dialog left,
// given each object's table and files, built into an argument list and run in the program's
// folder. Anything that keeps the program from loading is said in the run's error.
#include <string>

#include "bulkcopy/bulk_settings.h"
#include "database/pumping.h"

namespace qz {

class Progress;

// bcp copying the data file into the table (direction In) with the format file.
ProgramRun RunBcpForObject(BcpSettings settings, const std::string& table,
                           const std::string& data_file, const std::string& format_file,
                           Progress& progress);

// SQL*Loader loading the data file with the settings' control file.
ProgramRun RunSqlLoaderForObject(OracleSettings settings, const std::string& data_file,
                                 Progress& progress);

}  // namespace qz
