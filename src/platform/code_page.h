#pragma once
// The program's 8-bit texts are Windows-1252; these turn them into Unicode where a peer
// wants it (XML character references, servers that take UTF-8).
#include <optional>
#include <string>
#include <string_view>

namespace qz {

// The Unicode code of a Windows-1252 byte; the five unassigned bytes keep their code.
unsigned Cp1252Code(unsigned char byte);
// Appends the UTF-8 form of a Windows-1252 text to out.
void AppendCp1252AsUtf8(std::string& out, std::string_view text);
// True when the text has a byte above 0x7F (ASCII texts are the same in both).
bool HasHighBytes(std::string_view text);
// The Windows-1252 form of a UTF-8 text; nullopt when the text is not well-formed UTF-8 or
// holds a character Windows-1252 does not have.
std::optional<std::string> Utf8AsCp1252(std::string_view text);
// A name as the program keeps it: a name that reads as UTF-8 (as servers give names)
// in its Windows-1252 form, any other name (already Windows-1252) as it is.
std::string Cp1252Name(std::string_view name);

}  // namespace qz
