#pragma once
// The main window's "&Tools" menu: the text editor ("Search + &Replace") and the zip of the
// last export ("&Zip Export File", enabled once an export file exists).
namespace qz {

class TVKV2;

// Adds the menu in front of "&Help".
void AddOutputToolMenus(TVKV2& main);

}  // namespace qz
