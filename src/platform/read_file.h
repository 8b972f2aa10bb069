#pragma once
// Reading an outside file whole, safely: only a regular file, and only up to the size its
// format allows, so a folder, a device, a FIFO or a huge file never hangs or floods memory.
#include <cstddef>
#include <string>

namespace qz {

// Reads the file at path into bytes when it is a regular file of at most limit bytes. On
// failure returns false and cause gets "Cannot read file \"<path>\". " and the reason
// (the system's, or "Not a regular file", or "Larger than the format allows (N bytes)").
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& cause);

}  // namespace qz
