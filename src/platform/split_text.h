#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// Cuts text at every occurrence of separator (one or more characters). Empty pieces
// count; a text ending with the separator gives a last empty piece; an empty text gives
// one empty piece. An empty separator gives the whole text as one piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

}  // namespace qz
