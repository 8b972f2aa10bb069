// FixWide: every value cut or padded to its field's width, no separators; numbers keep only
// digits, the decimal separator, a sign and an exponent.
#include "export/export_writer.h"

namespace qz {

namespace {

class FixWideWriter : public ExportWriter {
 public:
  explicit FixWideWriter(const WriterInput& in)
      : columns_(in.columns),
        table_(in.settings.fixed.empty() ? FixedTableOf(in.columns) : in.settings.fixed),
        header_(in.settings.header),
        right_(in.settings.alignment == Alignment::Right),
        reducer_(in.chars, true) {
    if (table_.size() != columns_.size())
      throw std::runtime_error("the fixed-width table does not match the profile");
    cuts_.assign(columns_.size(), 0);
  }

  const char* Name() const override { return "FixWide"; }

  void Begin(ByteSink& sink) override {
    if (!header_) return;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i) sink.Append(',');
      sink.Append(columns_[i].name);
    }
    sink.Append("\r\n");
  }

  void WriteRow(ByteSink& sink, std::int64_t, std::span<const std::string> values) override {
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string_view v = values[i];
      if (columns_[i].value_class == ValueClass::Number) {
        // A value that cannot be reduced without changing its meaning is written as it is.
        reduced_.resize(v.size() + 1);
        const std::size_t n = reducer_.Reduce(v, reduced_.data());
        if (n != NumberReducer::kNotReducible) v = std::string_view(reduced_.data(), n);
      }
      const std::size_t width = static_cast<std::size_t>(std::max(table_[i].width, 0));
      if (v.size() >= width) {
        // The cut is the layout; the count tells the person it happened.
        if (v.size() > width) ++cuts_[i];
        sink.Append(v.substr(0, width));
        continue;
      }
      std::size_t pad = width - v.size();
      char* out = sink.Reserve(width);
      if (right_) {
        std::memset(out, ' ', pad);
        std::memcpy(out + pad, v.data(), v.size());
      } else {
        std::memcpy(out, v.data(), v.size());
        std::memset(out + v.size(), ' ', pad);
      }
      sink.Advance(width);
    }
    sink.Append("\r\n");
  }

  std::string Warning() const override { return CutValuesMessage(table_, cuts_); }

 private:
  const std::vector<ExportColumn>& columns_;
  std::vector<FixedField> table_;
  bool header_;
  bool right_;
  NumberReducer reducer_;
  std::string reduced_;
  std::vector<std::int64_t> cuts_;  // values cut to their width, per field
};

}  // namespace

std::string CutValuesMessage(const std::vector<FixedField>& table,
                             const std::vector<std::int64_t>& cuts) {
  std::string fields;
  for (std::size_t i = 0; i < cuts.size() && i < table.size(); ++i) {
    if (cuts[i] == 0) continue;
    fields += fields.empty() ? "" : ", ";
    fields += table[i].name + " " + std::to_string(cuts[i]);
  }
  return fields.empty() ? std::string() : "Values longer than their Width were cut: " + fields;
}

std::unique_ptr<ExportWriter> MakeFixWideWriter(const WriterInput& in) {
  return std::make_unique<FixWideWriter>(in);
}

}  // namespace qz
