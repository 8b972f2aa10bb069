#pragma once
// The numeric family's format dialogs: "Integers", "Numbers" and "Scientific Numbers".
namespace qz {

void RegisterNumericFormatDialogs();

}  // namespace qz
