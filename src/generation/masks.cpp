/*
 * Generates and formats values for edit masks. A mask's pattern, the part before the first ';',
 * holds digit, letter and blank positions, literals, escapes and case directives. MaskGenerator
 * turns the pattern into a fill plan and draws a letter or digit for each planned position within
 * the optional Range bounds. It then places them with FormatMask, or with a template worked out
 * from FormatMask once for plans under 200 positions. SpaceSize and ValueAt expose every filling
 * by a mixed-radix index. The free functions parse, build and check Range texts and count
 * positions.
 */
#include "generation/masks.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "generation/field_attributes.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {

bool IsFilledPosition(char c) {
  return (c >= '0' && c <= '9') || c == 'L';
}
// These positions take a data character in FormatMask, but the plan leaves them blank.
bool IsBlankPosition(char c) {
  return std::string_view("AaCcl#").find(c) != std::string_view::npos;
}
bool IsDirective(char c) {
  return c == '!' || c == '<' || c == '>';
}
// Only these count as escaped after a backslash in FillPlan and MaskDataSize; FormatMask copies
// any character after a backslash as a literal.
bool IsEscapable(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '/';
}

// What the generator fills, position by position: '0' a digit, 'L' a letter, ' ' a data
// position left blank. Escaped letters and digits count as positions here, as the pattern is
// read with its escapes taken off.
std::string FillPlan(std::string_view mask) {
  const std::string_view pattern = MaskPattern(mask);
  std::string plan;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\\') {
      // A trailing backslash, or one before a character that is not escapable, is dropped, and the
      // next character is read as usual.
      if (i + 1 >= pattern.size() || !IsEscapable(pattern[i + 1])) continue;
      c = pattern[++i];
    }
    // Characters not listed below, such as literals, '/' and ':', also get no entry in the plan.
    if (IsDirective(c) || c == '_') continue;
    if (c >= '0' && c <= '9')
      plan += '0';
    else if (c == 'L')
      plan += 'L';
    else if (IsBlankPosition(c))
      plan += ' ';
  }
  return plan;
}

// Per-rank bound from a Range string, or fallback when the string has no character at rank i.
char Bound(const std::string& bound, std::size_t i, char fallback) {
  return i < bound.size() ? bound[i] : fallback;
}

// Its values, for Unique: every filling of the positions, each from the characters its draw
// can give (a mixed-radix number whose last position turns fastest).
class MaskGenerator final : public ValueGenerator, public IndexedValues {
 public:
  explicit MaskGenerator(const GenerationContext& ctx) : ctx_(ctx) {}

  // Always succeeds: a mask rule has no path to reject, and n is not used.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    mask_ = rule.format;
    plan_ = FillPlan(mask_);
    const std::string range_text = MaskRangeOfRule(rule);
    range_ = ParseMaskRange(range_text);
    // With a Range holding only letter bounds, digit positions stay blank, and the reverse; with
    // no Range, every position is drawn.
    ranged_ = range_.HasLetters() || range_.HasDigits();
    PrepareTemplate();
    return true;
  }

  void Next(std::string& out) override {
    // Range bounds are indexed by a position's rank among positions of its kind, not by its place
    // in the plan.
    data_.assign(plan_.size(), ' ');
    std::size_t letter = 0, digit = 0;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (plan_[i] == 'L') {
        if (!ranged_ || range_.HasLetters()) data_[i] = DrawLetter(letter);
        ++letter;
      } else if (plan_[i] == '0') {
        if (!ranged_ || range_.HasDigits()) data_[i] = DrawDigit(digit);
        ++digit;
      }
    }
    Place(out);
  }

  std::uint64_t SpaceSize() const override {
    std::uint64_t size = 1;
    for (const auto& [low, count] : Alphabets()) {
      // Saturates at the largest uint64 instead of overflowing. A plan "0L" with no Range gives 9
      // * 26 = 234.
      if (size > ~0ull / count) return ~0ull;
      size *= count;
    }
    return size;
  }
  bool DrawsInOrder() const override { return false; }
  void ValueAt(std::uint64_t index, std::string& out) override {
    const std::vector<std::pair<char, std::uint64_t>> alphabets = Alphabets();
    data_.assign(plan_.size(), ' ');
    // The last position turns fastest. For plan "0L" with no Range, index 27 gives 27 % 26 = 1, so
    // 'B', then 27 / 26 = 1, so '2': "2B". Blank positions have count 1 and use up nothing.
    for (std::size_t i = plan_.size(); i-- > 0;) {
      const auto [low, count] = alphabets[i];
      data_[i] = static_cast<char>(low + static_cast<int>(index % count));
      index /= count;
    }
    Place(out);
  }

 private:
  // The first character and the number of characters each data position can take (one blank
  // for the positions the rule leaves alone), as DrawLetter and DrawDigit draw them.
  std::vector<std::pair<char, std::uint64_t>> Alphabets() const {
    std::vector<std::pair<char, std::uint64_t>> out(plan_.size(), {' ', 1});
    std::size_t letter = 0, digit = 0;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (plan_[i] == 'L') {
        if (!ranged_ || range_.HasLetters()) {
          auto low = static_cast<unsigned char>(Bound(range_.letter_low, letter, 'A'));
          auto high = static_cast<unsigned char>(Bound(range_.letter_high, letter, 'Z'));
          // Reversed bounds are put in order so the count stays positive.
          if (high < low) std::swap(low, high);
          out[i] = {static_cast<char>(low), static_cast<std::uint64_t>(high - low) + 1};
        }
        ++letter;
      } else if (plan_[i] == '0') {
        if (!ranged_ || range_.HasDigits()) {
          auto [low, high] = DigitBounds(digit);
          out[i] = {static_cast<char>('0' + low), static_cast<std::uint64_t>(high - low) + 1};
        }
        ++digit;
      }
    }
    return out;
  }

  // The lowest and highest digit DrawDigit gives at digit position i.
  std::pair<int, int> DigitBounds(std::size_t i) const {
    // Falls back to 1..9, no zero, when the Range has no digit bound at this rank or a bound is
    // not a digit.
    if (!range_.HasDigits() || i >= range_.digit_low.size() || i >= range_.digit_high.size())
      return {1, 9};
    int low = range_.digit_low[i] - '0';
    int high = range_.digit_high[i] - '0';
    if (low < 0 || low > 9 || high < 0 || high > 9) return {1, 9};
    if (high < low) std::swap(low, high);
    return {low, high};
  }

  // The drawn data characters into the mask.
  void Place(std::string& out) const {
    // Plans of 200 positions or more run the full FormatMask for every value.
    if (!fast_) {
      out = FormatMask(mask_, data_, ctx_.formats.date_separator, ctx_.formats.time_separator);
      return;
    }
    out = template_;
    for (std::size_t i = 0; i < data_.size(); ++i) {
      // Plan entries that FormatMask gives no place, such as escaped characters, are skipped.
      if (out_pos_[i] == kUnplaced) continue;
      char c = data_[i];
      if (case_ == '>')
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else if (case_ == '<')
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out[out_pos_[i]] = c;
    }
  }

  static constexpr std::size_t kUnplaced = static_cast<std::size_t>(-1);

  // FormatMask's result depends on the mask alone except at the data positions: work out
  // once where each data character lands and what case it takes, so each value is a copy
  // of the template with the drawn characters put in.
  void PrepareTemplate() {
    // Markers are the character codes 1 up to the plan size, so the limit keeps them at most 199
    // and distinct.
    fast_ = plan_.size() < 200;
    if (!fast_) return;
    const char ds = ctx_.formats.date_separator, ts = ctx_.formats.time_separator;
    std::string markers(plan_.size(), ' ');
    for (std::size_t i = 0; i < markers.size(); ++i) markers[i] = static_cast<char>(1 + i);
    template_ = FormatMask(mask_, markers, ds, ts);
    out_pos_.assign(plan_.size(), kUnplaced);
    for (std::size_t j = 0; j < template_.size(); ++j) {
      const auto m = static_cast<unsigned char>(template_[j]);
      // A template character holding a marker becomes a blank; everything else is the mask's fixed
      // output.
      if (m >= 1 && m <= plan_.size()) {
        out_pos_[m - 1] = j;
        template_[j] = ' ';
      }
    }
    // The case every data letter takes: upper, lower, or as drawn.
    const std::string lower = FormatMask(mask_, std::string(plan_.size(), 'a'), ds, ts);
    const std::string upper = FormatMask(mask_, std::string(plan_.size(), 'A'), ds, ts);
    case_ = 0;
    for (std::size_t i = 0; i < out_pos_.size(); ++i) {
      if (out_pos_[i] == kUnplaced) continue;
      // FormatMask applies one case to its whole output or none, so the first placed position
      // tells the case for all of them.
      if (lower[out_pos_[i]] == 'A')
        case_ = '>';
      else if (upper[out_pos_[i]] == 'a')
        case_ = '<';
      break;
    }
  }

  char DrawLetter(std::size_t i) {
    const char low = Bound(range_.letter_low, i, 'A');
    const char high = Bound(range_.letter_high, i, 'Z');
    return static_cast<char>(RandomCharInRange(ctx_.random, static_cast<unsigned char>(low),
                                               static_cast<unsigned char>(high)));
  }
  char DrawDigit(std::size_t i) {
    if (!range_.HasDigits() || i >= range_.digit_low.size() || i >= range_.digit_high.size())
      return static_cast<char>('1' + ctx_.random.Random(9));
    int low = range_.digit_low[i] - '0';
    int high = range_.digit_high[i] - '0';
    if (low < 0 || low > 9 || high < 0 || high > 9) {
      low = 1;
      high = 9;
    }
    if (high < low) std::swap(low, high);
    // Draws low plus Random(high), capped at high: with low 3 and high 5, any draw above 2 gives
    // 5.
    const int n = std::min<int>(high, low + static_cast<int>(ctx_.random.Random(high)));
    return static_cast<char>('0' + n);
  }

  GenerationContext ctx_;
  std::string mask_;
  std::string plan_;
  std::string data_;
  MaskRange range_;
  bool ranged_ = false;
  bool fast_ = false;
  std::string template_;
  std::vector<std::size_t> out_pos_;
  char case_ = 0;
};

}  // namespace

std::string_view MaskPattern(std::string_view mask) {
  // Without a ';', find returns npos and substr keeps the whole mask.
  return mask.substr(0, mask.find(';'));
}

std::string FormatMask(std::string_view mask, std::string_view data, char date_separator,
                       char time_separator, bool* multiple_cases) {
  const std::string_view pattern = MaskPattern(mask);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size()) out += pattern[++i];
      continue;
    }
    if (IsDirective(c)) continue;
    if (IsFilledPosition(c) || IsBlankPosition(c)) {
      // Data shorter than the positions pads with blanks; extra data is ignored.
      out += next < data.size() ? data[next] : ' ';
      ++next;
    } else if (c == '/') {
      out += date_separator;
    } else if (c == ':') {
      out += time_separator;
    } else {
      out += c;
    }
  }
  const auto uppers = std::count(pattern.begin(), pattern.end(), '>');
  const auto lowers = std::count(pattern.begin(), pattern.end(), '<');
  // More than one '>' or '<' leaves the text uncased and reports this through multiple_cases when
  // it is given.
  if (uppers > 1 || lowers > 1) {
    if (multiple_cases) *multiple_cases = true;
    return out;
  }
  if (pattern.find("<>") != std::string_view::npos || (uppers == 0 && lowers == 0)) return out;
  // Upper case when there is no '<', or when the single '>' comes before the single '<'; ">LL<00"
  // upper-cases the whole output, literals included.
  const bool upper = lowers == 0 || (uppers == 1 && pattern.find('>') < pattern.find('<'));
  for (char& ch : out)
    ch = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(ch))
                                 : std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

int MaskDataSize(std::string_view mask) {
  const std::string_view pattern = MaskPattern(mask);
  int size = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size() && IsEscapable(pattern[i + 1])) {
      ++size;  // the escape counts, and the escaped character is counted on its own
      continue;
    }
    if (c == '!' || c == '<' || c == '>' || c == '\\' || c == ';' || c == '_') continue;
    ++size;
  }
  return size;
}

MaskRange ParseMaskRange(std::string_view text) {
  MaskRange range;
  // Each ';'-separated part is "low,high". A part starting with a letter sets the letter bounds
  // and any other sets the digit bounds; a later part of the same kind replaces an earlier one.
  // "A,F;1,5" gives letters A..F and digits 1..5.
  while (!text.empty()) {
    const std::size_t semi = text.find(';');
    const std::string_view part = text.substr(0, semi);
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    if (part.empty()) continue;
    const std::size_t comma = part.find(',');
    std::string low(part.substr(0, comma));
    std::string high(comma == std::string_view::npos ? std::string_view() : part.substr(comma + 1));
    if (std::isalpha(static_cast<unsigned char>(part[0]))) {
      range.letter_low = std::move(low);
      range.letter_high = std::move(high);
    } else {
      range.digit_low = std::move(low);
      range.digit_high = std::move(high);
    }
  }
  return range;
}

MaskPositions CountMaskPositions(std::string_view mask) {
  MaskPositions count;
  for (char c : FillPlan(mask)) {
    if (c == 'L') ++count.letters;
    if (c == '0') ++count.digits;
  }
  return count;
}

std::string BuildMaskRange(const std::string& chars_low, const std::string& chars_high,
                           const std::string& nums_low, const std::string& nums_high) {
  // Letters only gives "A,F;", digits only "1,5;", both "A,F;1,5", neither "".
  const bool chars = !chars_low.empty() || !chars_high.empty();
  const bool nums = !nums_low.empty() || !nums_high.empty();
  std::string text;
  if (chars) text += chars_low + "," + chars_high + ";";
  if (nums)
    text += nums_low + "," + nums_high;
  else if (chars)
    return text;
  if (nums && !chars) text += ";";
  return text;
}

bool MaskRangeUsable(const std::string& chars_low, const std::string& chars_high,
                     const std::string& nums_low, const std::string& nums_high) {
  auto part_usable = [](const std::string& low, const std::string& high, auto is_kind) {
    // An empty pair passes. Otherwise both bounds need the same length and, at each position,
    // characters of the kind with high not below low.
    if (low.empty() && high.empty()) return true;
    if (low.size() != high.size()) return false;
    for (std::size_t i = 0; i < low.size(); ++i)
      if (!is_kind(low[i]) || !is_kind(high[i]) || high[i] < low[i]) return false;
    return true;
  };
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return part_usable(chars_low, chars_high, letter) && part_usable(nums_low, nums_high, digit);
}

std::string MaskRangeOfRule(const FormatRule& rule) {
  // A non-empty Range wins. Otherwise Start is used when it holds a comma, joined to Stop with ';'
  // unless Start already has a ';' or Stop is empty: Start "A,F" and Stop "1,5" give "A,F;1,5".
  if (!rule.range.empty()) return rule.range;
  if (rule.start.find(',') == std::string::npos) return {};
  if (rule.start.find(';') != std::string::npos || rule.stop.empty()) return rule.start;
  return rule.start + ";" + rule.stop;
}

void RegisterMaskGenerator(GeneratorRegistry& registry) {
  // Each call of the factory builds a new generator from the given context.
  registry.Register(TSelectTypez::Masks, [](const GenerationContext& ctx) {
    return std::make_unique<MaskGenerator>(ctx);
  });
}

}  // namespace qz
