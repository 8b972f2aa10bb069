#pragma once
// Card-like numbers: the prefix table and the card check.
#include <array>
#include <string>
#include <string_view>

namespace qz {

struct CardPrefix {
  const char* prefix;
  const char* name;
};

// The 19 prefixes in their fixed order (entry i of the rules is kCardTable[i - 1]).
inline constexpr std::array<CardPrefix, 19> kCardTable = {{
    {"2014", "enRoute"},
    {"2149", "enRoute"},
    {"300", "Diners_Club"},
    {"301", "Diners_Club"},
    {"302", "Diners_Club"},
    {"303", "Diners_Club"},
    {"304", "Diners_Club"},
    {"305", "Diners_Club"},
    {"34", "American_Express"},
    {"36", "Diners_Club"},
    {"37", "American_Express"},
    {"38", "Diners_Club"},
    {"4", "Visa"},
    {"51", "MasterCard"},
    {"52", "MasterCard"},
    {"53", "MasterCard"},
    {"54", "MasterCard"},
    {"55", "MasterCard"},
    {"6011", "Discover"},
}};

struct CardVerdict {
  bool valid = false;
  std::string message;
};

// Checks a card number (spaces and "-" ignored): characters, card type by prefix, length for
// the type, then the Luhn sum.
CardVerdict CardCheck(std::string_view number);

}  // namespace qz
