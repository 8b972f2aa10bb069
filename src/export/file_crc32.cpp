/*
 * Computes a file's CRC-32 with zlib's crc32, reading 32 KiB blocks, and formats it as eight
 * upper-case hex digits; each failure returns a short text holding '-' instead.
 */
#include "export/file_crc32.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

namespace qz {

std::string FileCrc32(const std::string& path) {
  constexpr std::size_t kBlock = 32768;
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kBlock]);
  if (!buffer) return "-2";
  std::error_code ec;
  // A directory, like a missing path, gives "-3".
  if (!std::filesystem::is_regular_file(path, ec)) return "-3";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "-1";
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t n;
  while ((n = std::fread(buffer.get(), 1, kBlock, f)) > 0)
    crc = crc32(crc, buffer.get(), static_cast<uInt>(n));
  // The read error is checked before the file is closed.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return "-1";
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc & 0xFFFFFFFFu));
  return text;
}

}  // namespace qz
