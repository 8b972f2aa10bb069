#pragma once
// The one message for a command whose part of the program is not built yet.
#include <string>

namespace qz {

// feature + " is not available in this build.", e.g. "Text export is not available in this build."
inline std::string NotAvailableMessage(const std::string& feature) {
  return feature + " is not available in this build.";
}

}  // namespace qz
