#pragma once
// Reading a text object's file: its bytes as Windows-1252 text, like every file of the
// system, while a UTF-8 file (with or without a byte order mark) is turned into the same
// 8-bit text, so that its accented letters read as the user sees them.
#include <cstdint>
#include <string>
#include <string_view>

namespace qz {

// The largest text object file read (the whole file is held in memory while it loads).
inline constexpr std::uint64_t kMaxTextObjectBytes = std::uint64_t{1} << 31;

enum class TextFileEncoding { Windows1252, Utf8, Utf8Bom };

// Which encoding the bytes are in: a byte order mark, or else only valid UTF-8 sequences
// with at least one non-ASCII letter, make UTF-8; anything else is Windows-1252.
TextFileEncoding DetectTextEncoding(std::string_view bytes);

// The bytes as 8-bit Windows-1252 text: UTF-8 is converted (the mark dropped), a letter
// Windows-1252 lacks becomes "?"; Windows-1252 is returned unchanged.
std::string ToWindows1252(std::string_view bytes, TextFileEncoding encoding);

// Reads a whole text object file and converts it as above. False with error set when the
// path is no regular file, is larger than kMaxTextObjectBytes or cannot be read.
bool ReadTextObjectFile(const std::string& path, std::string& text, std::string& error,
                        TextFileEncoding* encoding = nullptr);

}  // namespace qz
