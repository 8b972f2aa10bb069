/*
 * Makes a private temporary file that a library can write by name, and removes it with the object.
 * Separately, copies a file's bytes into a ByteSink in 64 KiB chunks, read straight into space the
 * sink reserves.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace qz {

ScratchFile::ScratchFile() {
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  // Falls back to /tmp when the system reports no temporary folder.
  if (ec || folder.empty()) folder = "/tmp";
  std::string name = folder + "/quintara-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created 0600
  // On failure path_ stays empty and the destructor unlinks nothing; on success the descriptor is
  // closed at once, since the file is reopened by name.
  if (fd < 0) return;
  ::close(fd);
  path_ = name;
}

ScratchFile::~ScratchFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

void AppendFileBytes(ByteSink& sink, const std::string& path) {
  auto fail = [&path](int error) {
    throw std::runtime_error("Cannot read file \"" + path + "\". " + std::strerror(error));
  };
  // Closes the descriptor on every exit, including the throws from fail and from the sink.
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) fail(errno);
  constexpr std::size_t kChunk = 1 << 16;
  for (;;) {
    char* at = sink.Reserve(kChunk);
    const ssize_t n = ::read(file.fd, at, kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) return;
    // Commits only the n bytes actually read out of the reserved chunk.
    sink.Advance(static_cast<std::size_t>(n));
  }
}

}  // namespace qz
