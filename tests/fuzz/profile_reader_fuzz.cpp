// libFuzzer target: the profile file reader must reject or accept any bytes without reading
// past the buffer, and what it accepts must encode back to a readable file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto contents = qz::DecodeProfileFile(bytes);
  if (!contents) return 0;
  auto profile = std::make_unique<qz::DataProfile>();
  qz::FillProfile(*profile, *contents);
  auto again = qz::DecodeProfileFile(qz::EncodeProfileFile(*profile, contents->header));
  if (!again || again->rows != contents->rows || !(again->header == contents->header))
    std::abort();
  return 0;
}
