#pragma once
// Writers write bytes to a sink, never to a file name. The sink buffers: Append is an inline
// copy into a large buffer, and only a full buffer reaches the backend.
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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

  // Hands the buffered bytes to the backend. Throws SinkWriteError on a write failure.
  void Flush();
  // Bytes handed over so far, buffered ones included.
  std::size_t Written() const { return flushed_ + static_cast<std::size_t>(pos_ - begin_); }

 protected:
  explicit ByteSink(std::size_t buffer_size);
  virtual void WriteOut(const char* data, std::size_t size) = 0;

 private:
  void AppendSlow(std::string_view bytes);
  void Grow(std::size_t n);

  std::unique_ptr<char[]> buffer_;
  char* begin_ = nullptr;
  char* pos_ = nullptr;
  char* end_ = nullptr;
  std::size_t flushed_ = 0;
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

// Writes a file beside the target ("<target>.part") and renames it over the target on
// Commit, so a failed write never destroys the previous file. Destroyed without Commit, the
// partial file is removed.
class FileSink : public ByteSink {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit FileSink(std::string target);
  ~FileSink() override;
  // Flushes, closes and renames into place. Throws std::runtime_error on failure.
  void Commit();
  // Closes and removes the partial file; the target stays as it was.
  void Discard();
  const std::string& Target() const { return target_; }

 protected:
  void WriteOut(const char* data, std::size_t size) override;

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

}  // namespace qz
