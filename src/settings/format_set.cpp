#include "settings/format_set.h"

namespace qz {

FormatSet& ActiveFormatSet() {
  static FormatSet active;
  return active;
}

}  // namespace qz
