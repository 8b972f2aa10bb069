#pragma once
// Saving an edited text file with a backup of its previous version: F's old contents become
// F with the extension ".bak" (an older backup replaced), the new text goes to F.
#include <string>

namespace qz {

inline constexpr const char* kBackupFailed = "Error creating backup file. Could not save file";

// The backup name of path: its extension replaced by ".bak" (added when it has none).
std::string BackupNameOf(const std::string& path);

// Writes bytes to path through a temporary file in its folder. When path exists and is not
// itself the backup name, it is moved to the backup name first; a new file gets no backup.
// Returns an empty text on success, else the message (kBackupFailed when the backup could not
// be made; the file is then unchanged).
std::string SaveWithBackup(const std::string& path, const std::string& bytes);

}  // namespace qz
