/*
 * Splits a text object's text into records of fields, one call to Next at a time, keeping the read
 * position in pos_. Next first skips data-file header lines. It then cuts either a plain line at
 * each separator or, when a delimiter is set, field by field, handing a field that starts with the
 * delimiter to ReadQuoted. ReadAllRecords collects every record a single reader gives.
 */
#include "textobjects/text_record_reader.h"

#include "profile/automation_source.h"

namespace qz {

TextRecordReader::TextRecordReader(std::string_view text, const TextObjectSettings& settings)
    : text_(text), separator_(settings.separator) {
  // Quoted reading is used only when a delimiter is set, and strip_ stays false otherwise.
  if (settings.delimiter) {
    quoted_ = true;
    delimiter_ = *settings.delimiter;
    strip_ = settings.strip_quotes;
  }
}

std::size_t TextRecordReader::LineEnd(std::size_t from) const {
  std::size_t at = text_.find_first_of("\r\n", from);
  return at == std::string_view::npos ? text_.size() : at;
}

void TextRecordReader::SkipLineEnd() {
  // This consumes CR LF, a lone CR or a lone LF as one line end; LF followed by CR counts as two.
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

// Example with delimiter '"' on the text "a""b"c, (ending at the comma): with stripping the field
// is a"bc, without it the field is the written text "a""b"c.
void TextRecordReader::ReadQuoted(std::string& field) {
  const std::size_t start = pos_;
  ++pos_;  // the opening delimiter
  for (;;) {
    std::size_t at = text_.find(delimiter_, pos_);
    // An unclosed field takes the rest of the text, including any line ends, and ends the record.
    if (at == std::string_view::npos) {  // never closed: the rest of the text
      if (strip_) field.append(text_.substr(pos_));
      pos_ = text_.size();
      break;
    }
    if (strip_) field.append(text_.substr(pos_, at - pos_));
    pos_ = at + 1;
    // A doubled delimiter stands for one delimiter and keeps the field open.
    if (pos_ < text_.size() && text_[pos_] == delimiter_) {
      if (strip_) field += delimiter_;
      ++pos_;
      continue;
    }
    break;
  }
  // Text after the closing delimiter up to the separator belongs to the field.
  const std::size_t after = pos_;
  while (pos_ < text_.size() && text_[pos_] != separator_ && text_[pos_] != '\r' &&
         text_[pos_] != '\n')
    ++pos_;
  // Without stripping, the field is copied whole from the opening delimiter, so any doubling stays
  // as written.
  if (strip_)
    field.append(text_.substr(after, pos_ - after));
  else
    field.append(text_.substr(start, pos_ - start));
}

bool TextRecordReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  // Header lines a data file may carry are no records.
  while (pos_ < text_.size()) {
    std::size_t end = LineEnd(pos_);
    if (!IsDataFileHeaderLine(text_.substr(pos_, end - pos_))) break;
    pos_ = end;
    SkipLineEnd();
  }
  if (pos_ >= text_.size()) return false;
  // For example, "a,,b" gives three fields and "a," gives "a" and "". An empty line gives a single
  // empty field.
  if (!quoted_) {
    std::size_t end = LineEnd(pos_);
    std::string_view line = text_.substr(pos_, end - pos_);
    for (;;) {
      std::size_t at = line.find(separator_);
      fields.emplace_back(line.substr(0, at));
      if (at == std::string_view::npos) break;
      line.remove_prefix(at + 1);
    }
    pos_ = end;
    SkipLineEnd();
    return true;
  }
  for (;;) {
    fields.emplace_back();
    std::string& field = fields.back();
    // A delimiter counts as opening a field only at the field's first character; anywhere else it
    // is plain text.
    if (pos_ < text_.size() && text_[pos_] == delimiter_) {
      ReadQuoted(field);
    } else {
      std::size_t end = pos_;
      while (end < text_.size() && text_[end] != separator_ && text_[end] != '\r' &&
             text_[end] != '\n')
        ++end;
      field.assign(text_.substr(pos_, end - pos_));
      pos_ = end;
    }
    if (pos_ < text_.size() && text_[pos_] == separator_) {
      ++pos_;
      continue;
    }
    break;
  }
  // Here pos_ rests on a line end, the end of the text, or the end of an unclosed field.
  SkipLineEnd();
  return true;
}

std::vector<std::vector<std::string>> ReadAllRecords(std::string_view text,
                                                     const TextObjectSettings& settings) {
  std::vector<std::vector<std::string>> records;
  TextRecordReader reader(text, settings);
  std::vector<std::string> fields;
  while (reader.Next(fields)) records.push_back(fields);
  return records;
}

}  // namespace qz
