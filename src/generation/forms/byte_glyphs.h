#pragma once
// Every byte value drawn as a visible glyph: the printable ASCII characters as they are, the
// control characters and the upper half as the classic PC (code page 437) glyphs.
#include <QString>
#include <string_view>

namespace qz {

QChar ByteGlyph(unsigned char byte);
QString ByteGlyphs(std::string_view bytes);

}  // namespace qz
