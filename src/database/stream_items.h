#pragma once
// The items of the DB structure stream and the automation container: a text is a 32-bit
// little-endian length L, a length byte n and n characters (L = n + 1, the text cut to its
// capacity); a number is the length 4 and a 32-bit signed value; a flag the length 1 and a
// byte. The reader refuses anything that does not fit its capacity or the bytes left.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace qz::stream_items {

inline void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline void PutText(std::string& out, const std::string& text, std::size_t capacity) {
  std::size_t n = std::min(text.size(), capacity);
  PutU32(out, static_cast<std::uint32_t>(n + 1));
  out += static_cast<char>(n);
  out.append(text, 0, n);
}

inline void PutNumber(std::string& out, std::int32_t v) {
  PutU32(out, 4);
  PutU32(out, static_cast<std::uint32_t>(v));
}

inline void PutFlag(std::string& out, bool v) {
  PutU32(out, 1);
  out += static_cast<char>(v ? 1 : 0);
}

// Reads items, refusing anything that does not fit its capacity or the bytes left.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Text(std::string& text, std::size_t capacity) {
    std::uint32_t length = 0;
    if (!U32(length) || length < 1 || length > capacity + 1 || Left() < length) return false;
    std::size_t n = static_cast<unsigned char>(bytes_[pos_]);
    if (n + 1 != length) return false;
    text.assign(bytes_.substr(pos_ + 1, n));
    pos_ += length;
    return true;
  }
  bool Number(std::int32_t& v) {
    std::uint32_t length = 0, raw = 0;
    if (!U32(length) || length != 4 || !U32(raw)) return false;
    v = static_cast<std::int32_t>(raw);
    return true;
  }
  bool Flag(bool& v) {
    std::uint32_t length = 0;
    if (!U32(length) || length != 1 || Left() < 1) return false;
    unsigned char b = static_cast<unsigned char>(bytes_[pos_++]);
    if (b > 1) return false;
    v = b != 0;
    return true;
  }
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace qz::stream_items
