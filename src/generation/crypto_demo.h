#pragma once
// The L2RSTEP demonstration: a sample text read left to right through a crypto table, one
// table row per character.
#include <optional>
#include <string>
#include <vector>

#include "generation/crypto_table.h"

namespace qz {

inline constexpr const char* kCryptoCaption = "Ascii Cryptography Data Table";
inline constexpr const char* kDemoTooShort = "This demo requires at least 100 rows of crypto data.";
inline constexpr const char* kDemoCaption = "Simple Cryptography Substitution";

// Whether the table can show the demo: 100 data rows or more and row 99's cell of byte 9 set.
bool CanRunCryptoDemo(const CryptoTable& table);
// The character at position p replaced by row p's cell of that character's byte value (byte 0
// has no column, so it gives nothing).
std::string ConvertL2RStep(const CryptoTable& table, const std::string& text);
// The viewer's lines for the demo on `sample`.
std::vector<std::string> CryptoDemoLines(const CryptoTable& table, const std::string& sample);

}  // namespace qz
