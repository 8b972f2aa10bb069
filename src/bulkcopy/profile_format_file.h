#pragma once
// The format file written after the Stage 2 export for the "SQL Server-BCP" pump: one column
// per profile row (its Name and Width), beside the exported source.
#include <string>

#include "bulkcopy/bulk_settings.h"

namespace qz {

class DataProfile;
class Prompter;

// Writes source's ".fmt" with the settings' version and terminators. On success the settings
// take the file, the source and the rows of its records (ApplyFormatFileSettings); on failure
// they lose all four and, after a beep, "Error creating BCP format file" is shown.
bool WriteProfileFormatFile(const DataProfile& profile, const std::string& source_path,
                            int record_count, BcpSettings& settings, Prompter& prompter);

}  // namespace qz
