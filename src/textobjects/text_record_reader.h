#pragma once
// Cuts a text object file's text into records of fields. Lines end in CR LF, LF or CR.
// Without a delimiter each line is cut by the splitting rule. With one, fields are read as
// CSV readers read them: a field that begins with the delimiter runs to the delimiter that
// closes it, may hold the separator and line ends, and the delimiter doubled stands for
// itself; "Strip Quotes" removes only the enclosing delimiters (and undoes the doubling),
// otherwise the field keeps its text as written. Data-file header lines are skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textobjects/text_object_settings.h"

namespace qz {

class TextRecordReader {
 public:
  // text must outlive the reader.
  TextRecordReader(std::string_view text, const TextObjectSettings& settings);

  // The next record into fields; false at the end of the text.
  bool Next(std::vector<std::string>& fields);
  // Bytes of the text read so far.
  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return text_.size(); }

 private:
  void SkipLineEnd();
  std::size_t LineEnd(std::size_t from) const;
  void ReadQuoted(std::string& field);

  std::string_view text_;
  char separator_;
  char delimiter_ = 0;
  bool quoted_ = false;
  bool strip_ = false;
  std::size_t pos_ = 0;
};

// Every record of text, as the reader gives them.
std::vector<std::vector<std::string>> ReadAllRecords(std::string_view text,
                                                     const TextObjectSettings& settings);

}  // namespace qz
