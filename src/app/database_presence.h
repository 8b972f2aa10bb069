#pragma once
// Whether a database access layer is present: the ODBC driver manager with at least one
// installed driver. Decides the database commands at start-up.
#include <string>
#include <vector>

namespace qz {

inline constexpr const char* kNoDatabaseLayer = "ADO not found on this system";

// The installed ODBC drivers' descriptions (empty when there is no driver manager).
std::vector<std::string> InstalledOdbcDrivers();
bool DatabaseLayerPresent();

}  // namespace qz
