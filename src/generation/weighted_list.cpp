#include "generation/weighted_list.h"

#include <limits>
#include <optional>

#include "generation/field_attributes.h"
#include "generation/generation_error.h"
#include "platform/split_text.h"

namespace qz {

bool IsWeightedRange(std::string_view range) {
  return range.starts_with(kWeightedRange);
}

std::string WeightedRangeText(const std::vector<std::uint32_t>& weights) {
  std::string text(kWeightedRange);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(weights[i]);
  }
  return text;
}

WeightedList::WeightedList(std::vector<std::string> values,
                           const std::vector<std::uint32_t>& weights)
    : values_(std::move(values)) {
  if (values_.empty() || weights.size() != values_.size())
    throw GenerationError("The weighted list has " + std::to_string(values_.size()) +
                          " values and " + std::to_string(weights.size()) + " weights");
  for (std::uint32_t w : weights) total_ += w;
  const std::uint64_t n = values_.size();
  if (total_ == 0) throw GenerationError("The weighted list has no weight above 0");
  if (n * total_ > std::numeric_limits<std::uint32_t>::max())
    throw GenerationError("The weighted list's weights are too large for one draw");
  // Vose's alias table in whole numbers: column i holds n * w_i outcomes of the n * W, each
  // column W of them; a column short of W is topped up from one that has more.
  threshold_.assign(n, total_);
  alias_.resize(n);
  std::vector<std::uint64_t> scaled(n);
  std::vector<std::size_t> small, large;
  for (std::size_t i = 0; i < n; ++i) {
    scaled[i] = n * weights[i];
    alias_[i] = i;
    (scaled[i] < total_ ? small : large).push_back(i);
  }
  while (!small.empty() && !large.empty()) {
    const std::size_t s = small.back(), l = large.back();
    small.pop_back();
    threshold_[s] = scaled[s];
    alias_[s] = l;
    scaled[l] -= total_ - scaled[s];
    if (scaled[l] < total_) {
      large.pop_back();
      small.push_back(l);
    }
  }
  // Whole numbers leave no rounding: whatever is left holds exactly W.
}

WeightedList WeightedList::FromRule(const FormatRule& rule) {
  std::vector<std::uint32_t> weights;
  for (const std::string& piece : SplitText(rule.range.substr(kWeightedRange.size()), ",")) {
    const std::int64_t w = StrToInt64(piece);
    if (w < 0 || w > std::numeric_limits<std::uint32_t>::max())
      throw GenerationError("'" + piece + "' is not a weight");
    weights.push_back(static_cast<std::uint32_t>(w));
  }
  return WeightedList(SplitText(rule.format, ","), weights);
}

namespace {

// The generator of a type with the weighted list beside its own rules. Drawn values carry
// the list's index; the inner generator's own draws pass through untouched.
class WeightedOr : public ValueGenerator, public SplitValueGenerator {
 public:
  WeightedOr(std::unique_ptr<ValueGenerator> inner, const GenerationContext& ctx)
      : inner_(std::move(inner)), split_(SplitOf(*inner_)), random_(ctx.random) {}

  bool Begin(const FormatRule& rule, std::int64_t n) override {
    list_.reset();
    if (!IsWeightedRange(rule.range)) return inner_->Begin(rule, n);
    list_.emplace(WeightedList::FromRule(rule));
    return true;
  }
  void Next(std::string& out) override {
    if (!list_) return inner_->Next(out);
    out = list_->Value(list_->Draw(random_));
  }
  void Draw(DrawnValue& v) override {
    if (!list_) return split_->Draw(v);
    v.whole = static_cast<std::int64_t>(list_->Draw(random_));
  }
  void Render(const DrawnValue& v, std::string& out) const override {
    if (!list_) return split_->Render(v, out);
    out = list_->Value(static_cast<std::size_t>(v.whole));
  }
  std::size_t RenderMany(const DrawnValue* drawn, std::string* out, std::size_t count,
                         std::size_t stride, std::string& error) const override {
    if (!list_) return split_->RenderMany(drawn, out, count, stride, error);
    for (std::size_t k = 0; k < count; ++k, drawn += stride, out += stride)
      if (!drawn->empty) *out = list_->Value(static_cast<std::size_t>(drawn->whole));
    return count;
  }
  std::unique_ptr<SplitValueGenerator> RenderingCopy() const override {
    if (!list_) return split_->RenderingCopy();
    return std::make_unique<ListRendering>(*list_);
  }

 protected:
  ValueGenerator* Inner() const { return inner_.get(); }
  const std::optional<WeightedList>& List() const { return list_; }

 private:
  // Renders a list's drawn indexes on another thread; it draws nothing.
  class ListRendering final : public SplitValueGenerator {
   public:
    explicit ListRendering(WeightedList list) : list_(std::move(list)) {}
    void Draw(DrawnValue&) override {}
    void Render(const DrawnValue& v, std::string& out) const override {
      out = list_.Value(static_cast<std::size_t>(v.whole));
    }
    std::size_t RenderMany(const DrawnValue* drawn, std::string* out, std::size_t count,
                           std::size_t stride, std::string&) const override {
      for (std::size_t k = 0; k < count; ++k, drawn += stride, out += stride)
        if (!drawn->empty) *out = list_.Value(static_cast<std::size_t>(drawn->whole));
      return count;
    }
    std::unique_ptr<SplitValueGenerator> RenderingCopy() const override {
      return std::make_unique<ListRendering>(list_);
    }

   private:
    WeightedList list_;
  };

  std::unique_ptr<ValueGenerator> inner_;
  SplitValueGenerator* split_;
  RandomSource& random_;
  std::optional<WeightedList> list_;
};

// The same for a generator whose values can be counted and indexed (Unique runs through
// them): a weighted list's values are its items, each once.
class IndexedWeightedOr final : public WeightedOr, public IndexedValues {
 public:
  IndexedWeightedOr(std::unique_ptr<ValueGenerator> inner, const GenerationContext& ctx)
      : WeightedOr(std::move(inner), ctx), indexed_(dynamic_cast<IndexedValues*>(Inner())) {}
  std::uint64_t SpaceSize() const override {
    return List() ? List()->Size() : indexed_->SpaceSize();
  }
  bool DrawsInOrder() const override { return List() ? false : indexed_->DrawsInOrder(); }
  void ValueAt(std::uint64_t index, std::string& out) override {
    if (!List()) return indexed_->ValueAt(index, out);
    out = List()->Value(static_cast<std::size_t>(index));
  }

 private:
  IndexedValues* indexed_;
};

}  // namespace

std::unique_ptr<ValueGenerator> WithWeightedList(std::unique_ptr<ValueGenerator> inner,
                                                 const GenerationContext& ctx) {
  // Only a generator with a two-step side is wrapped: the wrapper has one, and callers that
  // find it draw through it.
  if (!inner || !SplitOf(*inner)) return inner;
  if (dynamic_cast<IndexedValues*>(inner.get()))
    return std::make_unique<IndexedWeightedOr>(std::move(inner), ctx);
  return std::make_unique<WeightedOr>(std::move(inner), ctx);
}

void RegisterWeightedLists(GeneratorRegistry& registry) {
  const auto own = std::make_shared<const GeneratorRegistry>(registry);
  for (TSelectTypez type : {TSelectTypez::Integers, TSelectTypez::LongInteger,
                            TSelectTypez::Logical, TSelectTypez::Mixed}) {
    if (!own->Has(type)) continue;
    registry.Register(type, [own, type](const GenerationContext& ctx) {
      return WithWeightedList(own->Create(type, ctx), ctx);
    });
  }
}

}  // namespace qz
