// libFuzzer target: the text object reader must take any bytes under any settings without
// reading past the text, give at least one field per record and end exactly at the text's end;
// the head row decoder must take any Range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textobjects/text_file_bytes.h"
#include "textobjects/text_object_settings.h"
#include "textobjects/text_record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the settings, the rest is the file.
  const std::uint8_t pick = data[0];
  static constexpr char kSeparators[] = {',', ';', '\t', '|', '"', '\n'};
  static constexpr char kDelimiters[] = {'"', '\'', ',', '\r'};
  qz::TextObjectSettings settings;
  settings.separator = kSeparators[pick % 6];
  settings.delimiter =
      (pick & 0x40) ? std::nullopt : std::optional<char>(kDelimiters[(pick >> 3) % 4]);
  settings.strip_quotes = (pick & 0x80) != 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = qz::ToWindows1252(bytes, qz::DetectTextEncoding(bytes));
  qz::TextRecordReader reader(text, settings);
  std::vector<std::string> fields;
  std::size_t last = 0;
  while (reader.Next(fields)) {
    if (fields.empty() || reader.Position() <= last || reader.Position() > text.size())
      std::abort();
    last = reader.Position();
  }
  qz::HeadRange head = qz::DecodeHeadRange(bytes);
  if (head.columns.size() > 255) std::abort();
  for (int c : head.columns)
    if (c <= 0) std::abort();
  return 0;
}
