/*
 * Implements the slow paths of the buffered sink. Flush empties the buffer through Out, which
 * hands the bytes to the subclass's WriteOut, keeps the first SinkWriteError and throws it again
 * on every later call.
 */
#include "platform/byte_sink.h"

namespace qz {

ByteSink::ByteSink(std::size_t buffer_size)
    : buffer_(new char[buffer_size]),
      begin_(buffer_.get()),
      pos_(begin_),
      end_(begin_ + buffer_size) {}

void ByteSink::Out(const char* data, std::size_t size) {
  if (!failure_.empty()) throw SinkWriteError(failure_);
  try {
    WriteOut(data, size);
  } catch (const SinkWriteError& e) {
    failure_ = e.what();
    throw;
  }
  flushed_ += size;
}

void ByteSink::Flush() {
  std::size_t n = static_cast<std::size_t>(pos_ - begin_);
  // After a failure, even an empty buffer reaches Out, so the stored error is thrown again.
  if (n == 0 && failure_.empty()) return;
  pos_ = begin_;
  Out(begin_, n);
}

void ByteSink::AppendSlow(std::string_view bytes) {
  Flush();
  // Bytes at least as long as the whole buffer skip it and go straight to Out.
  if (bytes.size() >= static_cast<std::size_t>(end_ - begin_)) {
    Out(bytes.data(), bytes.size());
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

}  // namespace qz
