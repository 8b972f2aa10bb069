#pragma once
// Controls the date and time dialogs share.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/date_format.h"
#include "generation/forms/format_dialog_registry.h"
#include "platform/forms/qt_prompter.h"
#include "settings/format_set.h"

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qz {

// A pick-only list of patterns, the first one selected.
QComboBox* MakePatternList(QWidget* parent, const std::vector<std::string>& patterns);
// Selects pattern in the list, adding it first when the set no longer offers it.
void SelectPattern(QComboBox* list, const std::string& pattern);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption);
// OK ("OKButton") and Cancel ("CancelButton"); OK runs accept(), Cancel reject().
QDialogButtonBox* MakeOkCancel(QDialog* dialog, QPushButton** ok);

// Runs dialog type D modally against the active format set with real message boxes.
template <typename D>
std::optional<FormatDialogResult> RunDateDialog(QWidget* parent,
                                                const FormatDialogRequest& request) {
  QtPrompter prompter(parent);
  D dialog(request, ActiveFormatSet(), prompter, parent);
  prompter.SetParent(&dialog);
  dialog.exec();
  return dialog.Result();
}

// Registers TDateFormatz, TDateTimeFormatz, TTimeFormatz and TISOForm for their types.
void RegisterDateFormatDialogs();

}  // namespace qz
