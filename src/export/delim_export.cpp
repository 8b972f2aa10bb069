// DelimExport and CSVExport: text values between the text delimiter (quotes inside doubled,
// as CSV readers expect), number values reduced, joined by the separator.
#include "export/export_writer.h"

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
        reducer_(in.chars, false) {}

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

  void WriteRow(ByteSink& sink, std::int64_t, const std::vector<std::string>& values) override {
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) sink.Append(sep_);
      const std::string& v = values[i];
      if (columns_[i].value_class == ValueClass::Number) {
        char* out = sink.Reserve(v.size() + 1);
        std::size_t n = reducer_.Reduce(v, out);
        // A reduced number that holds the separator (a decimal comma in comma-separated
        // output) is quoted, or it would split into two fields.
        if (!sep_.empty() && !quote_.empty() && std::memchr(out, sep_[0], n) != nullptr) {
          std::string reduced(out, n);
          Quoted(sink, reduced);
        } else {
          sink.Advance(n);
        }
      } else {
        Quoted(sink, v);
      }
    }
    sink.Append("\r\n");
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
    for (char c : text) {
      *p++ = c;
      if (c == q) *p++ = q;
    }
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
};

}  // namespace

std::unique_ptr<ExportWriter> MakeDelimWriter(const WriterInput& in, bool csv) {
  return std::make_unique<DelimWriter>(in, csv);
}

}  // namespace qz
