/*
 * Keeps one dialog runner for each data type in an array indexed by the type's integer value.
 * RegisterFormatDialog stores or replaces a type's runner. FindFormatDialog first makes sure the
 * built-in families are registered, then returns the slot's address, or nullptr when the slot is
 * empty.
 */
#include "generation/forms/format_dialog_registry.h"

#include <array>

#include "generation/forms/char_format_dialogs.h"
#include "generation/forms/crypto_window.h"
#include "generation/forms/date_dialog_parts.h"
#include "generation/forms/numeric_format_dialogs.h"
#include "generation/forms/radix_format_dialogs.h"
#include "generation/forms/scan_dialog.h"

namespace qz {

namespace {
std::array<FormatDialogRunner, kTypeCount>& Dialogs() {
  // A function-local static, so the array exists before the first registration, whatever the order
  // of static initialisation.
  static std::array<FormatDialogRunner, kTypeCount> dialogs;
  return dialogs;
}
}  // namespace

void RegisterFormatDialog(TSelectTypez type, FormatDialogRunner runner) {
  Dialogs()[static_cast<int>(type)] = std::move(runner);
}

const FormatDialogRunner* FindFormatDialog(TSelectTypez type) {
  RegisterBuiltinFormatDialogs();
  const FormatDialogRunner& r = Dialogs()[static_cast<int>(type)];
  return r ? &r : nullptr;
}

// Each type family adds its registration call here.
void RegisterBuiltinFormatDialogs() {
  // The flag lets the families register only once; every later call, including the one in each
  // FindFormatDialog, returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDateFormatDialogs();
  RegisterNumericFormatDialogs();
  RegisterCharFormatDialogs();
  RegisterRadixFormatDialogs();
  RegisterCryptoFormatDialog();
  RegisterScanFormatDialog();
}

}  // namespace qz
