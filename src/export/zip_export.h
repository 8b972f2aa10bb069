#pragma once
// The zip of the last export: one file into a standard ZIP archive at the highest
// compression level, its folder names kept, optionally encrypted with a password.
#include <string>

namespace qz {

// Writes archive holding file. The archive is made whole first and written through a FileSink,
// so an existing archive survives a failure and the file itself is never the archive.
// password: empty for none, else the entry is encrypted (AES-256). Returns "" on success,
// else why it failed.
std::string ZipExportFile(const std::string& file, const std::string& archive,
                          const std::string& password = {});

// The entry name of file in the archive: its path with the folder names, without the root.
std::string ZipEntryName(const std::string& file);

}  // namespace qz
