// JSONLExport: one JSON object per row on its own line, the field names as keys. Numbers and
// logical values JSON can read as such are written bare; everything else is a string. The
// program's texts are Windows-1252, JSON text is UTF-8: strings and keys are converted.
#include <algorithm>

#include "export/export_writer.h"
#include "platform/windows1252.h"

namespace qz {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. A value with a
// leading zero ("007") is not a JSON number, and stays a string so the zero is kept.
bool IsJsonNumber(std::string_view v) {
  std::size_t i = 0;
  if (i < v.size() && v[i] == '-') ++i;
  if (i >= v.size() || !IsDigit(v[i])) return false;
  if (v[i] == '0') {
    ++i;
  } else {
    while (i < v.size() && IsDigit(v[i])) ++i;
  }
  if (i < v.size() && v[i] == '.') {
    const std::size_t from = ++i;
    while (i < v.size() && IsDigit(v[i])) ++i;
    if (i == from) return false;
  }
  if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    ++i;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    const std::size_t from = i;
    while (i < v.size() && IsDigit(v[i])) ++i;
    if (i == from) return false;
  }
  return i == v.size();
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x | 0x20) == (y | 0x20);
         });
}

// Writes one code point as UTF-8; returns the end.
char* PutUtf8(char* p, char32_t cp) {
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

// A JSON string: quotes, the backslash and the control characters escaped, every byte
// converted from Windows-1252 to UTF-8.
void AppendJsonString(ByteSink& sink, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Worst case per byte: a six-byte \u00XX escape.
  char* const start = sink.Reserve(6 * text.size() + 2);
  char* p = start;
  *p++ = '"';
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b < 0x80 && b != '"' && b != '\\') {
      *p++ = ch;
    } else if (b == '"' || b == '\\') {
      *p++ = '\\';
      *p++ = ch;
    } else if (b == '\n') {
      *p++ = '\\';
      *p++ = 'n';
    } else if (b == '\r') {
      *p++ = '\\';
      *p++ = 'r';
    } else if (b == '\t') {
      *p++ = '\\';
      *p++ = 't';
    } else if (b < 0x20) {
      *p++ = '\\';
      *p++ = 'u';
      *p++ = '0';
      *p++ = '0';
      *p++ = kHex[b >> 4];
      *p++ = kHex[b & 15];
    } else {
      p = PutUtf8(p, Windows1252CodePoint(b));
    }
  }
  *p++ = '"';
  sink.Advance(static_cast<std::size_t>(p - start));
}

class JsonlWriter : public ExportWriter {
 public:
  explicit JsonlWriter(const WriterInput& in) : columns_(in.columns), reducer_(in.chars, false) {
    for (const ExportColumn& col : columns_) {
      MemorySink key;
      AppendJsonString(key, col.name);
      keys_.push_back(key.Bytes() + ":");
    }
  }

  const char* Name() const override { return "JSONLExport"; }

  void WriteRow(ByteSink& sink, std::int64_t, std::span<const std::string> values) override {
    sink.Append('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i) sink.Append(',');
      sink.Append(keys_[i]);
      WriteValue(sink, columns_[i], values[i]);
    }
    sink.Append("}\n");
  }

 private:
  void WriteValue(ByteSink& sink, const ExportColumn& col, std::string_view v) {
    if (col.logical) {
      if (EqualsNoCase(v, "true"))
        sink.Append("true");
      else if (EqualsNoCase(v, "false"))
        sink.Append("false");
      else if (IsJsonNumber(v))
        sink.Append(v);
      else
        AppendJsonString(sink, v);
      return;
    }
    if (col.value_class == ValueClass::Number) {
      reduced_.resize(v.size() + 1);
      const std::size_t n = reducer_.Reduce(v, reduced_.data());
      // Only a reduction JSON reads as a number goes bare: a date stays a string, unreduced.
      if (n != NumberReducer::kNotReducible && IsJsonNumber({reduced_.data(), n})) {
        sink.Append(std::string_view(reduced_.data(), n));
        return;
      }
    }
    AppendJsonString(sink, v);
  }

  const std::vector<ExportColumn>& columns_;
  NumberReducer reducer_;
  std::vector<std::string> keys_;
  std::string reduced_;
};

}  // namespace

std::unique_ptr<ExportWriter> MakeJsonlWriter(const WriterInput& in) {
  return std::make_unique<JsonlWriter>(in);
}

}  // namespace qz
