/*
 * Checks card-like numbers step by step. Spaces and dashes are dropped, the rest must be digits,
 * the card type comes from the kCardTable prefix, the length must suit the type, and the Luhn sum
 * must end in 0.
 */
#include "generation/creditc.h"

#include <string>

namespace qz {

namespace {
bool LengthAllowed(std::string_view name, std::size_t n) {
  if (name == "MasterCard" || name == "Discover") return n == 16;
  if (name == "Visa") return n == 13 || n == 16;
  if (name == "American_Express") return n == 15;
  if (name == "Diners_Club") return n == 14;
  return false;  // enRoute allows no length
}

bool LuhnOk(const std::string& digits) {
  int total = 0;
  bool twice = false;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int d = *it - '0';
    if (twice) {
      d *= 2;
      // Doubling 7 gives 14, and subtracting 9 gives 5, the sum of its digits.
      if (d > 8) d -= 9;
    }
    total += d;
    // The rightmost digit is not doubled. For example, "4111111111111111" gives 8 plain ones, plus
    // 7 doubled ones worth 14, plus the doubled 4 worth 8, for a total of 30, which passes.
    twice = !twice;
  }
  return total % 10 == 0;
}
}  // namespace

CardVerdict CardCheck(std::string_view number) {
  std::string digits;
  digits.reserve(number.size());
  for (char c : number)
    if (c != ' ' && c != '-') digits += c;
  // Input that is empty, or holds only spaces and dashes, counts as valid with an empty message.
  if (digits.empty()) return {true, ""};
  for (char c : digits)
    if (c < '0' || c > '9') return {false, "Invalid Characters in Input"};
  const char* name = nullptr;
  for (const CardPrefix& p : kCardTable)
    if (std::string_view(digits).starts_with(p.prefix)) name = p.name;  // the last match wins
  if (!name) return {false, "Unknown Card Type "};
  // This is tested before the per-type length, so numbers longer than 28 digits get their own
  // message.
  if (digits.size() > 28) return {false, "Number is too long "};
  if (digits.size() < 12 || !LengthAllowed(name, digits.size()))
    return {false, "number length incorrect"};
  // The table spells "enRoute", so the Luhn sum applies to every type.
  if (std::string_view(name) != "enroute" && !LuhnOk(digits)) return {false, "bad checksum"};
  return {true, std::string("number ok: card type: ") + name};
}

}  // namespace qz
