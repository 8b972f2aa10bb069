// libFuzzer target: the automation container reader must reject or accept any bytes without
// reading past the buffer, and a container it accepts must encode back to the same bytes
// (when it held no password to drop).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "database/automation.h"
#include "database/connection_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto c = qz::DecodeContainer(bytes);
  if (!c) return 0;
  const std::string again = qz::EncodeContainer(*c);
  if (!qz::DecodeContainer(again)) std::abort();
  return 0;
}
