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
constexpr int kMaxLinkHops = 40;              // the kernel's own limit before ELOOP

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

std::string FolderOf(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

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

// The path a chain of symbolic links finally names (it may not exist yet); errno-style code
// in error when the chain is too long or unreadable.
std::string FollowLinks(std::string path, int& error) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buffer[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0 || n == static_cast<ssize_t>(sizeof buffer)) {
      error = n < 0 ? errno : ENAMETOOLONG;
      return {};
    }
    std::string link(buffer, static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  error = ELOOP;
  return {};
}

// A name nobody else picks: process id, a counter and the clock.
std::string UniqueName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char name[80];
  std::snprintf(name, sizeof name, "/.quintara-%d-%u-%llx", static_cast<int>(::getpid()), counter++,
                static_cast<unsigned long long>(ticks));
  return folder + name;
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
  int inherited = InheritedDescriptor(target_);
  if (inherited >= 0) {
    straight_ = true;
    fd_ = ::fcntl(inherited, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) Fail("Cannot write", errno);
    return;
  }
  if (target_.empty()) Fail("Cannot create", ENOENT);
  int error = 0;
  final_ = FollowLinks(target_, error);
  if (error != 0) Fail("Cannot write", error);
  struct stat st;
  if (::stat(final_.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("Cannot write", errno);
    OpenReplacement(final_);
    return;
  }
  for (const std::string& input : inputs) RefuseInputAsTarget(target_, input);
  if (S_ISDIR(st.st_mode)) Fail("Cannot write", EISDIR);
  if (!S_ISREG(st.st_mode)) {
    straight_ = true;
    OpenStraight(final_);
    return;
  }
  // Refuse what the user may not write; the replacement would otherwise succeed wherever the
  // folder is writable. Opening for writing (without truncating) asks the kernel itself.
  int probe = ::open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (probe < 0) Fail("Cannot write", errno);
  ::close(probe);
  has_mode_ = true;
  mode_ = st.st_mode & 07777;
  OpenReplacement(final_);
}

FileSink::~FileSink() {
  Discard();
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
}

void FileSink::OpenReplacement(const std::string& path) {
  const std::string folder = FolderOf(path);
  // An unnamed file vanishes by itself when the run is killed.
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int error = errno;
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) Fail("Cannot create", error);
    // The file system cannot hold unnamed files: a hidden name of our own instead.
    temp_ = folder + "/.quintara-XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error = errno;
      temp_.clear();
      Fail("Cannot create", error);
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
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    const std::string folder = FolderOf(final_);
    for (int attempt = 0;; ++attempt) {
      std::string name = UniqueName(folder);
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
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
  if (std::rename(temp_.c_str(), final_.c_str()) != 0) {
    int error = errno;
    Discard();
    Fail("Cannot replace", error);
  }
  temp_.clear();
}

void FileSink::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace qz
