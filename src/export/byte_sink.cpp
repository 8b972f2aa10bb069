/*
 * Buffers appended bytes in one fixed block and hands them to WriteOut block by block. FileSink's
 * WriteOut writes into a ".part" file beside the target. Commit flushes, closes and renames that
 * file over the target, while Discard, which the destructor also runs, closes and deletes it. The
 * target therefore changes only when Commit succeeds. flushed_ counts the bytes handed to
 * WriteOut.
 */
#include "export/byte_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace qz {

namespace {
constexpr std::size_t kFileBuffer = 1 << 20;  // large blocks keep the write calls rare
}

ByteSink::ByteSink(std::size_t buffer_size)
    : buffer_(new char[buffer_size]),
      begin_(buffer_.get()),
      pos_(begin_),
      end_(begin_ + buffer_size) {}

void ByteSink::Flush() {
  std::size_t n = static_cast<std::size_t>(pos_ - begin_);
  if (n == 0) return;
  // pos_ is reset before WriteOut, so if the write throws, the buffered bytes are dropped and not
  // counted in flushed_.
  pos_ = begin_;
  WriteOut(begin_, n);
  flushed_ += n;
}

void ByteSink::AppendSlow(std::string_view bytes) {
  Flush();
  // An append at least a buffer long bypasses the buffer; the Flush before it keeps the byte
  // order.
  if (bytes.size() >= static_cast<std::size_t>(end_ - begin_)) {
    WriteOut(bytes.data(), bytes.size());
    flushed_ += bytes.size();
    return;
  }
  std::memcpy(pos_, bytes.data(), bytes.size());
  pos_ += bytes.size();
}

void ByteSink::Grow(std::size_t n) {
  // Only reached with an empty buffer (after Flush), so nothing needs copying.
  buffer_.reset(new char[n]);
  begin_ = pos_ = buffer_.get();
  end_ = begin_ + n;
}

FileSink::FileSink(std::string target)
    : ByteSink(kFileBuffer), target_(std::move(target)), temp_(target_ + ".part") {
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("Cannot create " + target_ + ": " + std::strerror(errno));
}

FileSink::~FileSink() { Discard(); }

void FileSink::WriteOut(const char* data, std::size_t size) {
  while (size > 0) {
    // Partial writes are resumed and EINTR is retried, so WriteOut returns only once every byte is
    // written.
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SinkWriteError("Cannot write " + target_ + ": " + std::strerror(errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void FileSink::Commit() {
  // A Commit after Discard or after an earlier Commit finds no open file and throws.
  if (fd_ < 0) throw std::runtime_error("Cannot write " + target_);
  Flush();
  // fd_ is cleared before close, so the destructor's Discard never closes the descriptor a second
  // time.
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    ::unlink(temp_.c_str());
    throw std::runtime_error("Cannot write " + target_ + ": " + std::strerror(errno));
  }
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    // errno is saved because the following unlink may overwrite it.
    int err = errno;
    ::unlink(temp_.c_str());
    throw std::runtime_error("Cannot replace " + target_ + ": " + std::strerror(err));
  }
}

void FileSink::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
}

}  // namespace qz
