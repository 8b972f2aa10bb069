#pragma once
// Writers write bytes to a sink, never to a file name. The sink buffers: Append is an inline
// copy into a large buffer, and only a full buffer reaches the backend.
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// The backend could not take the bytes (disk full, device gone).
class SinkWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  void Append(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(end_ - pos_)) {
      AppendSlow(bytes);
      return;
    }
    // An empty value may have no bytes at all (a null data pointer), which memcpy must not see.
    if (bytes.empty()) return;
    std::memcpy(pos_, bytes.data(), bytes.size());
    pos_ += bytes.size();
  }
  void Append(char c) {
    if (pos_ == end_) Flush();
    *pos_++ = c;
  }
  // Room for at least n bytes at Cursor(); commit what was used with Advance.
  char* Reserve(std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - pos_)) Flush();
    if (n > static_cast<std::size_t>(end_ - pos_)) Grow(n);
    return pos_;
  }
  void Advance(std::size_t n) { pos_ += n; }

  // Hands the buffered bytes to the backend. Throws SinkWriteError on a write failure, and
  // again on every later flush: bytes were lost, so what follows can never make a whole file.
  void Flush();
  // Bytes handed over so far, buffered ones included.
  std::size_t Written() const { return flushed_ + static_cast<std::size_t>(pos_ - begin_); }

 protected:
  explicit ByteSink(std::size_t buffer_size);
  virtual void WriteOut(const char* data, std::size_t size) = 0;

 private:
  void AppendSlow(std::string_view bytes);
  void Grow(std::size_t n);
  void Out(const char* data, std::size_t size);

  std::unique_ptr<char[]> buffer_;
  char* begin_ = nullptr;
  char* pos_ = nullptr;
  char* end_ = nullptr;
  std::size_t flushed_ = 0;
  std::string failure_;  // the first write failure; the sink refuses everything after it
};

// Collects the bytes in memory: for tests.
class MemorySink : public ByteSink {
 public:
  MemorySink() : ByteSink(4096) {}
  // Everything appended so far.
  const std::string& Bytes() {
    Flush();
    return bytes_;
  }

 protected:
  void WriteOut(const char* data, std::size_t size) override { bytes_.append(data, size); }

 private:
  std::string bytes_;
};

// Writes an output file without ever destroying what is not ours.
//
// A regular file (or a new name) is written as an unnamed temporary file in the target's
// folder (O_TMPFILE; where the file system refuses that, a uniquely named hidden file) and put
// in place on Commit, so a failed or killed run leaves the previous file as it was. Symbolic
// links are left to the kernel to follow (so its protection of sticky world-writable folders
// holds): the file a link names is replaced in the folder the kernel found it in, and a link
// naming no file is refused, never made to create one. Anything else (character
// and block devices, FIFOs, sockets, "-" for standard output, /dev/stdout and /dev/fd/N) is
// written straight through. A target the user may not write, a folder, or a file named by
// `inputs` (same device and inode: a file this run reads) is refused before anything is written.
class FileSink : public ByteSink {
 public:
  // Throws std::runtime_error naming the target and the system's reason when it cannot be
  // opened or is refused.
  explicit FileSink(std::string target, const std::string& input = {});
  FileSink(std::string target, const std::vector<std::string>& inputs);
  ~FileSink() override;
  // Flushes and puts the file in place. Throws std::runtime_error on failure.
  void Commit();
  // Drops what was written; a replaced file stays as it was. Bytes already written straight
  // through to a device or pipe cannot be taken back.
  void Discard();
  const std::string& Target() const { return target_; }
  // True when the bytes go straight to the target (no file is replaced).
  bool Straight() const { return straight_; }

 protected:
  void WriteOut(const char* data, std::size_t size) override;

 private:
  void Open(const std::vector<std::string>& inputs);
  void OpenStraight(const std::string& path);
  // Holds the folder the replacement goes into; name is the target's name in it.
  void OpenFolder(const std::string& folder, const std::string& name);
  void OpenReplacement();
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::string target_;  // as given, for messages
  int folder_fd_ = -1;  // the folder of the regular file that Commit replaces
  std::string name_;    // that file's name in it
  std::string temp_;    // the named temporary file in it, when O_TMPFILE was refused
  int fd_ = -1;
  bool straight_ = false;
  bool has_mode_ = false;
  unsigned mode_ = 0;  // the replaced file's permission bits
};

// Throws std::runtime_error ("Cannot write "target": it is the input file "input"") when both
// names stand for the same file (links followed); nothing when input is empty.
void RefuseInputAsTarget(const std::string& target, const std::string& input);

// "-": the command line's name for standard output.
inline constexpr const char* kStandardOutputName = "-";

}  // namespace qz
