#pragma once
// The main window's "&Report" menu (the export report) and "&Tools" menu: the text editor
// ("Search + &Replace") and the zip of the last export ("&Zip Export File", enabled once an
// export file exists).
namespace qz {

class TVKV2;

// Adds the menus in front of "&Help", and their toolbar buttons ("View Report", "Search +
// Replace", "Zip Export") to the main window's toolbar.
void AddOutputToolMenus(TVKV2& main);
// At start-up: ticks "Build Report" when the BuildReport setting is on (once per process).
void ApplyBuildReportSetting(TVKV2& main, bool build_report);

}  // namespace qz
