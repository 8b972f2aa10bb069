/*
 * Writers append items to a string, with every 32-bit value little-endian. Reader walks a
 * string_view by pos_, and each read checks Left() before it takes bytes. A failure after the
 * length word has been read leaves pos_ past that word.
 */
#include "platform/length_items.h"

#include <algorithm>

namespace qz::items {

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, std::string_view text, std::size_t capacity) {
  // Example: "abc" with capacity 2 is written as 03 00 00 00, then 02, then 'a' 'b'.
  const std::size_t n = std::min(text.size(), capacity);
  PutU32(out, static_cast<std::uint32_t>(n + 1));
  out += static_cast<char>(n);
  out.append(text.substr(0, n));
}

void PutNumber(std::string& out, std::int32_t v) {
  PutU32(out, 4);
  PutU32(out, static_cast<std::uint32_t>(v));
}

void PutFlag(std::string& out, bool v) {
  PutU32(out, 1);
  out += static_cast<char>(v ? 1 : 0);
}

bool Reader::U32(std::uint32_t& v) {
  if (Left() < 4) return false;
  v = LoadU32(bytes_.data() + pos_);
  pos_ += 4;
  return true;
}

bool Reader::Text(std::string& text, std::size_t capacity) {
  std::uint32_t length = 0;
  // The length word must cover at least the length byte, stay within capacity + 1 and fit in the
  // bytes left.
  if (!U32(length) || length < 1 || length > capacity + 1 || Left() < length) return false;
  const std::size_t n = static_cast<unsigned char>(bytes_[pos_]);
  // The length byte must agree with the length word, or the item is refused.
  if (n + 1 != length) return false;
  text.assign(bytes_.substr(pos_ + 1, n));
  pos_ += length;
  return true;
}

bool Reader::Number(std::int32_t& v) {
  std::uint32_t length = 0, raw = 0;
  if (!U32(length) || length != 4 || !U32(raw)) return false;
  v = static_cast<std::int32_t>(raw);
  return true;
}

bool Reader::Flag(bool& v) {
  std::uint32_t length = 0;
  if (!U32(length) || length != 1 || Left() < 1) return false;
  const auto b = static_cast<unsigned char>(bytes_[pos_++]);
  if (b > 1) return false;
  v = b != 0;
  return true;
}

bool Reader::Bytes(std::size_t n, std::string_view& out) {
  if (Left() < n) return false;
  out = bytes_.substr(pos_, n);
  pos_ += n;
  return true;
}

bool Reader::NextTextIs(std::string_view text) {
  const std::size_t at = pos_;
  std::string read;
  // The text's own size serves as the capacity, so a longer stored text is refused before any
  // comparison. Either failure restores pos_.
  if (Text(read, text.size()) && read == text) return true;
  pos_ = at;
  return false;
}

}  // namespace qz::items
