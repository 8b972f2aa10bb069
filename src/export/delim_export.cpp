// DelimExport and CSVExport: text values between the text delimiter (quotes inside doubled,
// as CSV readers expect), number values reduced, joined by the separator.
#include <cstdint>
#include <cstring>

#include "export/export_writer.h"
#include "export/quote_doubling.h"
#include "platform/split_text.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

class DelimWriter : public ExportWriter {
 public:
  DelimWriter(const WriterInput& in, bool csv)
      : profile_(in.profile),
        columns_(in.columns),
        sep_(in.settings.separator.substr(0, 1)),
        quote_(in.settings.text_delimiter.substr(0, 1)),
        header_(in.settings.header),
        automation_(in.settings.automation),
        csv_(csv),
        reducer_(in.chars, false),
        quote_numbers_(!sep_.empty() && !quote_.empty() && reducer_.Keeps(sep_[0])),
        has_sep_(!sep_.empty()),
        has_quote_(!quote_.empty()),
        sep_char_(has_sep_ ? sep_[0] : '\0'),
        quote_char_(has_quote_ ? quote_[0] : '\0') {
    for (const auto& c : columns_) is_number_.push_back(c.value_class == ValueClass::Number);
  }

  const char* Name() const override { return csv_ ? "CSVExport" : "DelimExport"; }

  void Begin(ByteSink& sink) override {
    if (automation_) sink.Append(DataFileHeader(profile_, sep_));
    if (!header_) return;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i) sink.Append(sep_);
      Quoted(sink, columns_[i].name);
    }
    sink.Append("\r\n");
  }

  void WriteRow(ByteSink& sink, std::int64_t, std::span<const std::string> values) override {
    // Room for the worst case (every character a doubled quote), so the row is written
    // with no further checks.
    std::size_t room = 2;
    for (const auto& v : values) room += 2 * v.size() + 4;
    char* const out = sink.Reserve(room);
    char* p = out;
    // Read into locals once: the bytes go out through a char pointer, which may alias this
    // object, so members read inside the loops would be read again after every byte.
    const bool has_sep = has_sep_;
    const bool has_quote = has_quote_;
    const bool quote_numbers = quote_numbers_;
    const char sep = sep_char_;
    const char quote = quote_char_;
    const unsigned char* const is_number = is_number_.data();
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i && has_sep) *p++ = sep;
      const std::string& v = values[i];
      if (is_number[i]) {
        // Reduced just behind the place of a quote, in case it must be quoted.
        const std::size_t n = reducer_.Reduce(v, p + 1);
        if (n != NumberReducer::kNotReducible) {
          // A reduced number that holds the separator (a decimal comma in comma-separated
          // output) is quoted, or it would split into two fields.
          if (quote_numbers && std::memchr(p + 1, sep, n) != nullptr) {
            *p = quote;
            p += n + 1;
            *p++ = quote;
          } else {
            std::memmove(p, p + 1, n);
            p += n;
          }
          continue;
        }
        // A value that cannot be reduced without changing its meaning goes out as text.
      }
      if (has_quote) {
        *p++ = quote;
        p = CopyDoublingQuotes(p, v, quote);
        *p++ = quote;
      } else {
        std::memcpy(p, v.data(), v.size());
        // An automation source has no quoting: a tab or line break inside a value would
        // shift every later field, so it becomes a space.
        if (automation_) FlattenFieldBreaks(p, p + v.size());
        p += v.size();
      }
    }
    *p++ = '\r';
    *p++ = '\n';
    sink.Advance(static_cast<std::size_t>(p - out));
  }

 private:
  void Quoted(ByteSink& sink, std::string_view text) {
    if (quote_.empty()) {
      sink.Append(text);
      return;
    }
    // One pass: the quote, the text with every quote doubled, the quote.
    const char q = quote_[0];
    char* out = sink.Reserve(2 * text.size() + 2);
    char* p = out;
    *p++ = q;
    p = CopyDoublingQuotes(p, text, q);
    *p++ = q;
    sink.Advance(static_cast<std::size_t>(p - out));
  }

  const DataProfile& profile_;
  const std::vector<ExportColumn>& columns_;
  std::string sep_;
  std::string quote_;
  bool header_;
  bool automation_;
  bool csv_;
  NumberReducer reducer_;
  bool quote_numbers_;  // the separator can survive the reduction (a decimal comma)
  bool has_sep_;
  bool has_quote_;
  char sep_char_;
  char quote_char_;
  std::vector<unsigned char> is_number_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeDelimWriter(const WriterInput& in, bool csv) {
  return std::make_unique<DelimWriter>(in, csv);
}

}  // namespace qz
