#pragma once
// The build store as plain tab-separated text: a header row of the column names, then rows
// 1..N, lines ended by CR LF.
#include <ostream>
#include <string>

#include "buildgrid/build_store.h"
#include "profile/data_profile.h"

namespace qz {

// Writes columns 1..P (the profile's rows in display order) of rows 1..rows. False when the
// stream fails.
bool WriteStoreText(const BuildStore& store, const DataProfile& profile, int rows,
                    std::ostream& out);

// Writes beside path, then renames over it, so a failed write leaves the old file. Returns ""
// on success, else the error text.
std::string WriteStoreTextFile(const BuildStore& store, const DataProfile& profile, int rows,
                               const std::string& path);

}  // namespace qz
