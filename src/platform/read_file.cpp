#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qz {

namespace {

std::string CannotRead(const std::string& path, const std::string& reason) {
  return "Cannot read file \"" + path + "\". " + reason;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& cause) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    cause = CannotRead(path, std::strerror(errno));
    return false;
  }
  struct stat st;
  bool ok = false;
  if (::fstat(fd, &st) != 0)
    cause = CannotRead(path, std::strerror(errno));
  else if (S_ISDIR(st.st_mode))
    cause = CannotRead(path, std::strerror(EISDIR));
  else if (!S_ISREG(st.st_mode))
    cause = CannotRead(path, "Not a regular file");
  else if (static_cast<std::uintmax_t>(st.st_size) > limit)
    cause = CannotRead(path,
                       "Larger than the format allows (" + std::to_string(st.st_size) + " bytes)");
  else
    ok = true;
  if (ok) {
    // Read to the end, not to the size stat gave: kernel files report 0 bytes and still
    // hold text, and a file may have grown meanwhile.
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
    char chunk[65536];
    for (;;) {
      ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        cause = CannotRead(path, std::strerror(errno));
        ok = false;
        break;
      }
      if (n == 0) break;
      bytes.append(chunk, static_cast<std::size_t>(n));
      if (bytes.size() > limit) {
        cause = CannotRead(path, "Larger than the format allows");
        ok = false;
        break;
      }
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace qz
