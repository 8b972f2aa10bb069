// libFuzzer target: whatever a connection string holds, what the password strip leaves must
// give no driver reading a password item, and what the mask leaves no password but the mask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/connection_keys.h"
#include "database/connection_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string removed = qz::RemovePassword(text);
  if (!qz::DriverPasswordItems(removed).empty() || qz::HasPassword(removed)) std::abort();
  if (!qz::HasPassword(text) && removed != text) std::abort();
  for (const qz::DriverItem& item : qz::DriverPasswordItems(qz::MaskPassword(text)))
    if (item.value != qz::kPasswordMask) std::abort();
  return 0;
}
