#pragma once
// The length-prefixed items of the binary files (.qzd profiles, the DB structure stream and
// the automation container) and the little-endian 32-bit numbers beneath them: a text is a
// 32-bit length L, a length byte n and n characters (L = n + 1, the text cut to its capacity);
// a number is the length 4 and a 32-bit signed value; a flag the length 1 and a byte. The
// reader refuses anything that does not fit its capacity or the bytes left.
#include <cstdint>
#include <string>
#include <string_view>

namespace qz::items {

// The four bytes at p, lowest first.
inline std::uint32_t LoadU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

void PutU32(std::string& out, std::uint32_t v);
void PutText(std::string& out, std::string_view text, std::size_t capacity);
void PutNumber(std::string& out, std::int32_t v);
void PutFlag(std::string& out, bool v);

// Reads items from a buffer; a refused read leaves the reader where it was not trusted, so
// the caller gives up on the whole buffer.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool U32(std::uint32_t& v);
  bool Text(std::string& text, std::size_t capacity);
  bool Number(std::int32_t& v);
  bool Flag(bool& v);
  // The next n raw bytes.
  bool Bytes(std::size_t n, std::string_view& out);
  // True when the next item is this text (the reader then stands after it); otherwise the
  // reader stays where it was.
  bool NextTextIs(std::string_view text);
  std::size_t Left() const { return bytes_.size() - pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace qz::items
