#include "textobjects/text_file_bytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/windows1252.h"

namespace qz {

namespace {

// The length of the UTF-8 sequence at bytes[i] and its code point; 0 when it is not valid.
int DecodeOne(std::string_view bytes, std::size_t i, char32_t& cp) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char c = b(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > bytes.size()) return 0;
  cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return len;
}

}  // namespace

TextFileEncoding DetectTextEncoding(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextFileEncoding::Utf8Bom;
  bool wide = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    int len = DecodeOne(bytes, i, cp);
    if (len == 0) return TextFileEncoding::Windows1252;
    wide = true;
    i += static_cast<std::size_t>(len);
  }
  return wide ? TextFileEncoding::Utf8 : TextFileEncoding::Windows1252;
}

std::string ToWindows1252(std::string_view bytes, TextFileEncoding encoding) {
  if (encoding == TextFileEncoding::Windows1252) return std::string(bytes);
  if (encoding == TextFileEncoding::Utf8Bom) bytes.remove_prefix(3);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    int len = DecodeOne(bytes, i, cp);
    if (len == 0) {  // a stray byte after a mark: kept as it is
      text += bytes[i++];
      continue;
    }
    text += Windows1252Byte(cp);
    i += static_cast<std::size_t>(len);
  }
  return text;
}

bool ReadTextObjectFile(const std::string& path, std::string& text, std::string& error,
                        TextFileEncoding* encoding) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = "File " + path + " not found";
    return false;
  }
  std::uint64_t size = fs::file_size(path, ec);
  if (ec || size > kMaxTextObjectBytes) {
    error = path + " is too large to load";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    error = "Error loading " + path;
    return false;
  }
  // A file that grew meanwhile is read as far as it was long when looked at.
  TextFileEncoding found = DetectTextEncoding(bytes);
  if (encoding) *encoding = found;
  text = found == TextFileEncoding::Windows1252 ? std::move(bytes) : ToWindows1252(bytes, found);
  return true;
}

}  // namespace qz
