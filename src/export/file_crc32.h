#pragma once
// The CRC of a file, as the export window and the build grid's CRC button show it.
#include <string>

namespace qz {

// The standard CRC-32 (IEEE 802.3, reflected) of the file as eight upper-case hexadecimal
// digits. Failures give a text holding "-": "-3" when the file does not exist, "-1" when it
// cannot be read, "-2" when no work buffer can be had.
std::string FileCrc32(const std::string& path);

// True for a FileCrc32 result that reports a failure.
inline bool IsCrcFailure(const std::string& crc) {
  return crc.find('-') != std::string::npos;
}

}  // namespace qz
