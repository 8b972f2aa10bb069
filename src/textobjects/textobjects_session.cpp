/*
 * Keeps the session's TextObjectState in one constinit SessionSlot, which CurrentTextObjectState
 * reads and InstallTextObjectState replaces.
 */
#include "textobjects/textobjects_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<TextObjectState> slot;
}  // namespace

TextObjectState& CurrentTextObjectState() {
  return slot.Get();
}

void InstallTextObjectState(TextObjectState* state) {
  slot.Install(state);
}

}  // namespace qz
