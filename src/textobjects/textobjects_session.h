#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include <string>

#include "textobjects/text_object_cache.h"

namespace qz {

struct TextObjectState {
  TextObjectCache cache;
  std::string folder;  // the open profile's folder
};
TextObjectState& CurrentTextObjectState();
void InstallTextObjectState(TextObjectState* state);  // nullptr: the process's own

}  // namespace qz
