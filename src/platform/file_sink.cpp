// FileSink: how an output file is opened, written and put in place.
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/byte_sink.h"

namespace qz {

namespace {

constexpr std::size_t kFileBuffer = 1 << 20;  // large blocks keep the write calls rare

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string DescriptorPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The descriptor a name stands for when it names one this process already holds:
// "-", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N. -1 for any other name.
int InheritedDescriptor(const std::string& path) {
  if (path == kStandardOutputName || path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    int fd = 0;
    for (std::size_t i = prefix.size(); i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9' || fd > 100000000) return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

// A name nobody else picks: process id, a counter and the clock.
std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char name[80];
  std::snprintf(name, sizeof name, ".quintara-%d-%u-%llx", static_cast<int>(::getpid()), counter++,
                static_cast<unsigned long long>(ticks));
  return name;
}

unsigned NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

void RefuseInputAsTarget(const std::string& target, const std::string& input) {
  struct stat in, out;
  if (!input.empty() && ::stat(input.c_str(), &in) == 0 && ::stat(target.c_str(), &out) == 0 &&
      in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    throw std::runtime_error("Cannot write " + Quoted(target) + ": it is the input file " +
                             Quoted(input));
}

FileSink::FileSink(std::string target, const std::string& input)
    : FileSink(std::move(target),
               input.empty() ? std::vector<std::string>{} : std::vector<std::string>{input}) {}

FileSink::FileSink(std::string target, const std::vector<std::string>& inputs)
    : ByteSink(kFileBuffer), target_(std::move(target)) {
  try {
    Open(inputs);
  } catch (...) {
    // No destructor runs for a sink that was never made.
    Discard();
    if (folder_fd_ >= 0) ::close(folder_fd_);
    throw;
  }
}

void FileSink::Open(const std::vector<std::string>& inputs) {
  int inherited = InheritedDescriptor(target_);
  if (inherited >= 0) {
    straight_ = true;
    fd_ = ::fcntl(inherited, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) Fail("Cannot write", errno);
    return;
  }
  if (target_.empty()) Fail("Cannot create", ENOENT);
  // The kernel resolves the name, symbolic links included, with its own protections: a link
  // planted in a sticky world-writable folder by someone else is not followed. Reading links
  // here and opening what they name would step round that.
  Descriptor found{::open(target_.c_str(), O_PATH | O_CLOEXEC)};
  if (found.fd < 0) {
    const int error = errno;
    if (error != ENOENT) Fail("Cannot write", error);
    struct stat link;
    if (::lstat(target_.c_str(), &link) == 0)
      throw std::runtime_error("Cannot write " + Quoted(target_) +
                               ": it is a symbolic link to a file that does not exist");
    OpenFolder(FolderOf(target_), NameOf(target_));
    OpenReplacement();
    return;
  }
  struct stat st;
  if (::fstat(found.fd, &st) != 0) Fail("Cannot write", errno);
  for (const std::string& input : inputs) RefuseInputAsTarget(target_, input);
  if (S_ISDIR(st.st_mode)) Fail("Cannot write", EISDIR);
  if (!S_ISREG(st.st_mode)) {
    straight_ = true;
    OpenStraight(target_);
    return;
  }
  // Refuse what the user may not write; the replacement would otherwise succeed wherever the
  // folder is writable. Opening the file found for writing (without truncating) asks the
  // kernel itself.
  int probe =
      ::open(DescriptorPath(found.fd).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) Fail("Cannot write", errno);
  ::close(probe);
  // The replacement goes into the folder the kernel found the file in, under the name it has
  // there, held open so every later step works on that folder whatever happens to the path.
  char resolved[PATH_MAX];
  const ssize_t n = ::readlink(DescriptorPath(found.fd).c_str(), resolved, sizeof resolved);
  if (n <= 0 || n == static_cast<ssize_t>(sizeof resolved))
    Fail("Cannot write", n < 0 ? errno : ENAMETOOLONG);
  const std::string path(resolved, static_cast<std::size_t>(n));
  OpenFolder(FolderOf(path), NameOf(path));
  struct stat there;
  if (::fstatat(folder_fd_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
      there.st_dev != st.st_dev || there.st_ino != st.st_ino)
    throw std::runtime_error("Cannot write " + Quoted(target_) + ": it was moved while opened");
  has_mode_ = true;
  mode_ = st.st_mode & 07777;
  OpenReplacement();
}

FileSink::~FileSink() {
  Discard();
  if (folder_fd_ >= 0) ::close(folder_fd_);
}

void FileSink::Fail(const std::string& what, int error) const {
  throw std::runtime_error(what + " " + Quoted(target_) + ": " + std::strerror(error));
}

void FileSink::OpenStraight(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
    fd_ = ConnectSocket(path);
  else
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) Fail("Cannot write", errno);
  // A regular file put there since it was looked at is never written over in place.
  if (::fstat(fd_, &st) != 0 || S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw std::runtime_error("Cannot write " + Quoted(target_) + ": it was replaced while opened");
  }
}

void FileSink::OpenFolder(const std::string& folder, const std::string& name) {
  if (name.empty() || name == "." || name == "..") Fail("Cannot create", EISDIR);
  folder_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0) Fail("Cannot create", errno);
  name_ = name;
}

void FileSink::OpenReplacement() {
  // An unnamed file vanishes by itself when the run is killed.
  fd_ = ::openat(folder_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int error = errno;
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) Fail("Cannot create", error);
    // The file system cannot hold unnamed files: a hidden name of our own instead.
    for (int attempt = 0; fd_ < 0; ++attempt) {
      std::string name = UniqueName();
      fd_ = ::openat(folder_fd_, name.c_str(),
                     O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
      if (fd_ >= 0) {
        temp_ = name;
      } else if (errno != EEXIST || attempt > 100) {
        Fail("Cannot create", errno);
      }
    }
    if (!has_mode_) {
      has_mode_ = true;
      mode_ = NewFileMode();
    }
  }
  if (has_mode_) ::fchmod(fd_, static_cast<mode_t>(mode_));
}

void FileSink::WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SinkWriteError("Cannot write " + Quoted(target_) + ": " + std::strerror(errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FileSink::Commit() {
  if (fd_ < 0) Fail("Cannot write", EBADF);
  Flush();
  // The bytes reach the disk before the name does: otherwise a crash soon after the rename can
  // leave an empty or partial file where the old one was, and late write errors (a full disk
  // or quota on a network file system) would go unseen.
  if (!straight_ && ::fsync(fd_) != 0) {
    int error = errno;
    Discard();
    Fail("Cannot write", error);
  }
  if (!straight_ && temp_.empty()) {
    // Give the unnamed file a hidden name of its own, then rename it over the target: linking
    // straight to the target's name would fail when it exists.
    const std::string proc = DescriptorPath(fd_);
    for (int attempt = 0;; ++attempt) {
      std::string name = UniqueName();
      if (::linkat(AT_FDCWD, proc.c_str(), folder_fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temp_ = name;
        break;
      }
      if (errno != EEXIST || attempt > 100) {
        int error = errno;
        Discard();
        Fail("Cannot write", error);
      }
    }
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    int error = errno;
    Discard();
    Fail("Cannot write", error);
  }
  if (straight_) return;
  // Within the folder held open: a name, never a link, is replaced.
  if (::renameat(folder_fd_, temp_.c_str(), folder_fd_, name_.c_str()) != 0) {
    int error = errno;
    Discard();
    Fail("Cannot replace", error);
  }
  temp_.clear();
}

void FileSink::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlinkat(folder_fd_, temp_.c_str(), 0);
  temp_.clear();
}

}  // namespace qz
