#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Cuts text at every occurrence of separator (one or more characters). Empty pieces
// count; a text ending with the separator gives a last empty piece; an empty text gives
// one empty piece. An empty separator gives the whole text as one piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// The characters that would break a value out of its field in unquoted tab-separated text.
inline constexpr std::string_view kFieldBreaks = "\t\r\n";
// Turns every tab, CR and LF in [begin, end) into a space, so that a value written without
// quotes stays one field of one line.
void FlattenFieldBreaks(char* begin, char* end);

}  // namespace qz
