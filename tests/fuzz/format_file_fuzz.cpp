// libFuzzer target: the format set file reader (.qzf) must reject or accept any bytes without
// reading past the buffer; the lines it accepts must encode back to the same lines, and
// parsing them into sections must stay within the lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/qzf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto lines = qz::DecodeFormatFile(bytes);
  if (!lines) return 0;
  qz::FormatFileContents contents = qz::ParseFormatLines(*lines);
  if (contents.sections.size() > 7) std::abort();
  auto again = qz::DecodeFormatFile(qz::EncodeFormatFile(*lines));
  if (!again || *again != *lines) std::abort();
  return 0;
}
