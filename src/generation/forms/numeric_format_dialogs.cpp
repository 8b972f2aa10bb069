/*
 * Maps the six numeric type selections to their dialog runners in the format dialog registry.
 * Integers and LongInteger share the integer dialog, while Currencies, FloatPoint and Number share
 * the Numbers dialog.
 */
#include "generation/forms/numeric_format_dialogs.h"

#include "generation/forms/format_dialog_registry.h"
#include "generation/forms/integer_format_dialog.h"
#include "generation/forms/number_format_dialog.h"
#include "generation/forms/scientific_format_dialog.h"

namespace qz {

void RegisterNumericFormatDialogs() {
  RegisterFormatDialog(TSelectTypez::Integers, RunIntegerFormatDialog);
  RegisterFormatDialog(TSelectTypez::LongInteger, RunIntegerFormatDialog);
  RegisterFormatDialog(TSelectTypez::Currencies, RunNumberFormatDialog);
  RegisterFormatDialog(TSelectTypez::FloatPoint, RunNumberFormatDialog);
  RegisterFormatDialog(TSelectTypez::Number, RunNumberFormatDialog);
  RegisterFormatDialog(TSelectTypez::Scientific, RunScientificFormatDialog);
}

}  // namespace qz
