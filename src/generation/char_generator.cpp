/*
 * Makes one-character values. Begin picks a mode from the rule: Group draws from the characters
 * listed in Format, Random draws printable ASCII, and the Ascending and Descending paths step
 * through a WrapSequence of character codes taken from Start and Stop. Next turns one draw into a
 * single-character string, so Begin must have returned true before Next is called. The file also
 * registers the factories for Characters, Logical and Mixed.
 */
#include "generation/char_generator.h"

#include "generation/generation_error.h"
#include "generation/logical_generator.h"
#include "generation/mixed_generator.h"
#include "generation/random_helpers.h"

namespace qz {

namespace {
int CodeOf(const std::string& cell) {
  if (cell.empty()) throw GenerationError("'' is not a valid character");
  // Only the first byte counts, read as unsigned: "abc" gives 97.
  return static_cast<unsigned char>(cell[0]);
}
}  // namespace

bool CharGenerator::Begin(const FormatRule& rule, std::int64_t) {
  // Group needs a non-empty Format; otherwise the rule falls through to SelectPath like any other
  // range.
  if (rule.range == "Group" && !rule.format.empty()) {
    mode_ = Mode::Group;
    group_ = rule.format;
    return true;
  }
  GenPath path = SelectPath(rule.range, rule.order);
  switch (path) {
    case GenPath::None: return false;
    case GenPath::Random: mode_ = Mode::Random; return true;
    case GenPath::Ascending:
      mode_ = Mode::Sequence;
      sequence_.emplace(CodeOf(rule.start), CodeOf(rule.stop), 1, false);
      return true;
    case GenPath::Descending:
      // Counts down from Start to Stop.
      mode_ = Mode::Sequence;
      // For descending runs Stop's code is passed first and Start's second, with the descending
      // flag set.
      sequence_.emplace(CodeOf(rule.stop), CodeOf(rule.start), 1, true);
      return true;
  }
  return false;
}

void CharGenerator::Next(std::string& out) {
  char c;
  switch (mode_) {
    case Mode::Group:
      // Each listed position is one draw slot, so a character listed twice is drawn twice as
      // often.
      c = group_[static_cast<std::size_t>(
          ctx_.random.Random(static_cast<std::int64_t>(group_.size())))];
      break;
    // 33 and 126 are '!' and '~', so space never appears in random values.
    case Mode::Random: c = static_cast<char>(RandomCharInRange(ctx_.random, 33, 126)); break;
    default: c = static_cast<char>(sequence_->Next()); break;
  }
  out.assign(1, c);
}

void RegisterCharGenerators(GeneratorRegistry& registry) {
  registry.Register(TSelectTypez::Characters, [](const GenerationContext& ctx) {
    return std::make_unique<CharGenerator>(ctx);
  });
  registry.Register(TSelectTypez::Logical, [](const GenerationContext& ctx) {
    return std::make_unique<LogicalGenerator>(ctx);
  });
  registry.Register(TSelectTypez::Mixed, [](const GenerationContext& ctx) {
    return std::make_unique<MixedGenerator>(ctx);
  });
}

}  // namespace qz
