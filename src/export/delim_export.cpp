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
        chars_(in.chars) {}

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
      if (columns_[i].value_class == ValueClass::Number) {
        reduced_.clear();
        ReduceNumberTo(values[i], chars_, reduced_);
        // A reduced number that holds the separator (a decimal comma in comma-separated
        // output) is quoted, or it would split into two fields.
        if (!sep_.empty() && !quote_.empty() && reduced_.find(sep_[0]) != std::string::npos)
          Quoted(sink, reduced_);
        else
          sink.Append(reduced_);
      } else {
        Quoted(sink, values[i]);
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
    sink.Append(quote_[0]);
    AppendEscaped(sink, text, quote_);
    sink.Append(quote_[0]);
  }

  const DataProfile& profile_;
  const std::vector<ExportColumn>& columns_;
  std::string sep_;
  std::string quote_;
  bool header_;
  bool automation_;
  bool csv_;
  ReduceChars chars_;
  std::string reduced_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeDelimWriter(const WriterInput& in, bool csv) {
  return std::make_unique<DelimWriter>(in, csv);
}

}  // namespace qz
