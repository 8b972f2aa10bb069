#pragma once
// The format dialog of each data type. A dialog is a function from the row's current cells
// to the cells it writes on OK (nullopt on Cancel: nothing is written). The profile grid's
// Format button looks the row's type up here; a type without a dialog opens nothing.
#include <functional>
#include <optional>
#include <string>

#include "generation/value_generator.h"
#include "profile/data_types.h"

class QWidget;

namespace qz {

struct FormatDialogRequest {
  TSelectTypez type = TSelectTypez::Bits;
  int data_row = 0;  // the profile data row (for messages; the dialog writes nothing)
  std::string id;    // the row's Id (database-bound rows start with "O")
  std::string name;
  FormatRule rule;  // Format, Range, Start, Stop, Order as the row holds them
  std::string width;
};

struct FormatDialogResult {
  FormatRule rule;
  std::string width;
  std::optional<std::string> id;  // a new Id for the row (the Credit dialog writes "C")
};

using FormatDialogRunner =
    std::function<std::optional<FormatDialogResult>(QWidget* parent, const FormatDialogRequest&)>;

void RegisterFormatDialog(TSelectTypez type, FormatDialogRunner runner);
// nullptr when the type has no dialog.
const FormatDialogRunner* FindFormatDialog(TSelectTypez type);

// Registers every type family's dialogs (one line per family in the .cpp).
void RegisterBuiltinFormatDialogs();

}  // namespace qz
