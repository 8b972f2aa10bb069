#pragma once
// The native loads of the Data Pump: one automation source loaded into its table with
// PostgreSQL's COPY (rows streamed from the source, no file between) or MariaDB's LOAD DATA
// (from a private temporary CSV file, removed after), each in one transaction.
#include <functional>
#include <string>
#include <vector>

#include "database/data_objects.h"
#include "database/pumping.h"

namespace qz {

class Progress;

struct NativeLoadSetup {
  PumpType type = PumpType::PostgresCopy;
  std::string connection;  // the ODBC connection string; its password items are not taken
  std::string password;    // asked for at run time, never stored
  PumpChars chars;
};

// The pump's loader for the setup's type (a native one). The row bar follows the source and
// a cleared run flag stops the load with nothing of the object kept.
std::function<NativeLoadRun(const std::string& table, const std::vector<PumpField>& fields,
                            const std::string& source)>
NativeLoader(const NativeLoadSetup& setup, Progress& progress);

}  // namespace qz
