// XMLExport: a data packet whose metadata lists the profile's fields and whose records hold
// one empty element per row with one attribute per field.
#include "export/xml_export.h"

#include <set>

#include "export/export_writer.h"
#include "platform/code_page.h"

namespace qz {

namespace {

// Only ASCII letters and the underscore may begin a name, so a byte above 127 is never a name
// character and XmlFieldName turns it into '_'.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

// Spaces are dropped, or replaced by the conversion character under the Convert rule when
// ValidConvertChar accepts it; the conversion character still goes through the name-character pass
// below. Example: "1st name" without conversion gives "1stname", then "_1stname", since a digit
// cannot begin a name.
std::string XmlFieldName(std::string_view name, const XmlOptions& options) {
  std::string out;
  for (char c : name) {
    if (c == ' ') {
      if (options.whitespace == WhitespaceRule::Convert && ValidConvertChar(options.convert_char))
        out += options.convert_char;
      continue;
    }
    out += c;
  }
  for (char& c : out)
    if (!IsNameChar(c)) c = '_';
  // A name with no characters left, such as one made only of spaces, becomes "_".
  if (out.empty() || !IsNameStart(out.front())) out.insert(out.begin(), '_');
  // Names beginning with "xml" in any letter case are reserved.
  if (out.size() >= 3 && (out[0] | 0x20) == 'x' && (out[1] | 0x20) == 'm' && (out[2] | 0x20) == 'l')
    out.insert(out.begin(), '_');
  return out;
}

// Without a type, only the texts People and Business pass through; any other text is written as
// Unknown.
std::string XmlTypeName(const std::string& type_text, std::optional<TSelectTypez> type) {
  if (!type) return type_text == "People" || type_text == "Business" ? type_text : "Unknown";
  return TypeInfoOf(*type).xml_type;
}

// Escapes text for a double-quoted attribute value. Markup characters and the quote become
// entities; tab, line feed and carriage return become character references, so a parser does not
// normalize them to spaces. Other control bytes and DEL are dropped, and ASCII is copied as it is.
void AppendXmlAttribute(std::string& out, std::string_view text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
        out += "&#9;";
        continue;
      case '\n':
        out += "&#10;";
        continue;
      case '\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (c < 0x80) {
      out += ch;
      continue;
    }
    // Only ASCII reaches the output: a byte from 128 up is written as a numeric reference to the
    // code Cp1252Code gives for it.
    unsigned code = Cp1252Code(c);
    out += "&#";
    out += std::to_string(code);
    out += ';';
  }
}

namespace {

// The search goes on behind the inserted text, so text that the replacement itself contains is
// never replaced again.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
}

class XmlWriter : public ExportWriter {
 public:
  // The conversion character is checked only when the Convert rule would use it. names_ then holds
  // one attribute name per column, in column order, and Begin and WriteRow index it alongside
  // columns_.
  explicit XmlWriter(const WriterInput& in)
      : columns_(in.columns), options_(in.settings.xml), reducer_(in.chars, false) {
    if (!ValidConvertChar(options_.convert_char) && options_.whitespace == WhitespaceRule::Convert)
      throw std::runtime_error("the conversion character may not be a space");
    // Two fields may not give one attribute name twice.
    std::set<std::string> used;
    for (const auto& c : columns_) {
      std::string name = XmlFieldName(c.name, options_);
      std::string unique = name;
      // A clash gets _2, _3 and so on: fields "a b" and "ab" both give "ab", so the second becomes
      // "ab_2". If "ab_2" is already taken, it becomes "ab_3".
      for (int k = 2; !used.insert(unique).second; ++k) unique = name + "_" + std::to_string(k);
      names_.push_back(unique);
    }
  }

  const char* Name() const override { return "XMLExport"; }

  // Calls go Begin, then WriteRow once per row, then Finish. Begin writes the header and one
  // ATTRIBUTES element per column, including only the rule parts the options switch on.
  void Begin(ByteSink& sink) override {
    sink.Append(
        "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
        "<!--\r\n"
        "     Quintara V2.0 XML data packet\r\n"
        "     Test data made from a Quintara data profile\r\n"
        "     The METADATA section describes the fields, RECORDS holds one row each\r\n"
        "     Quintara is made by Bellvane\r\n"
        "     Web: https://www.bellvane.example/quintara\r\n"
        "     Contact: support@bellvane.example -->\r\n"
        "\r\n"
        "<DATAPACKET Version=\"2.0\">\r\n"
        " <METADATA>\r\n"
        "  <PROFILE>\r\n"
        "   <STRUCTURE>\r\n");
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const ExportColumn& c = columns_[i];
      std::string line = "    <ATTRIBUTES AttributeName=\"" + names_[i] + "\" AttributeType=\"";
      AppendXmlAttribute(line, XmlTypeName(c.type_text, c.type));
      line += "\" ";
      Part(line, "Format", c.rule.format);
      if (options_.range) Part(line, "Range", c.rule.range);
      if (options_.start) Part(line, "Start", c.rule.start);
      if (options_.stop) Part(line, "Stop", c.rule.stop);
      if (options_.order) Part(line, "Order", c.rule.order);
      line += "AttributeWidth=\"";
      AppendXmlAttribute(line, c.width_text);
      line += "\"/>\r\n";
      sink.Append(line);
    }
    sink.Append(
        "   </STRUCTURE>\r\n"
        "  </PROFILE>\r\n"
        " </METADATA>\r\n"
        " <RECORDS>\r\n");
  }

  // The row number is not used. The whole RECORD is built in text_ and appended once, and each
  // value is paired with the column at its index.
  void WriteRow(ByteSink& sink, std::int64_t, std::span<const std::string> values) override {
    text_ = "   <RECORD";
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (columns_[i].value_class != ValueClass::Number) {
        value_ = values[i];
      } else {
        // A value that cannot be reduced without changing its meaning stays as it is.
        value_.resize(values[i].size() + 1);
        // Reduce writes into value_'s storage, which is sized one byte beyond the input; n is the
        // length of the reduced text.
        const std::size_t n = reducer_.Reduce(values[i], value_.data());
        if (n == NumberReducer::kNotReducible)
          value_ = values[i];
        else
          value_.resize(n);
      }
      // The triple-quote replacement comes first, so escaping keeps its effect.
      if (value_.find("\"\"\"") != std::string::npos)
        ReplaceAll(value_, "\"\"\"", options_.triple_quote);
      text_ += ' ';
      text_ += names_[i];
      text_ += "=\"";
      AppendXmlAttribute(text_, value_);
      text_ += '"';
      // Long records are broken into lines; the limit keeps growing for the whole export.
      if (text_.size() > limit_) {
        // Only the attribute that crossed the limit ends the line. Because limit_ grows by 250
        // each time while text_ starts afresh for each row, later rows are broken less often.
        text_.insert(0, "   ");
        text_ += "\r\n";
        limit_ += 250;
      }
    }
    text_ += "/>\r\n";
    sink.Append(text_);
  }

  // Closes the RECORDS and DATAPACKET elements that Begin opened.
  void Finish(ByteSink& sink) override { sink.Append(" </RECORDS>\r\n</DATAPACKET>\r\n"); }

 private:
  // Each part ends in a space, so the next part or AttributeWidth can follow directly.
  static void Part(std::string& line, const char* name, const std::string& value) {
    line += " Attribute";
    line += name;
    line += "=\"";
    AppendXmlAttribute(line, value);
    line += "\" ";
  }

  // A reference: the WriterInput's columns must outlive the writer.
  const std::vector<ExportColumn>& columns_;
  XmlOptions options_;
  NumberReducer reducer_;
  std::vector<std::string> names_;
  std::size_t limit_ = 250;
  std::string text_;
  std::string value_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeXmlWriter(const WriterInput& in) {
  return std::make_unique<XmlWriter>(in);
}

}  // namespace qz
