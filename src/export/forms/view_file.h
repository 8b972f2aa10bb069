#pragma once
// "View Export File": the export file in the program the desktop has for its type, or, where
// there is none, in the program's own search and replace editor.
#include <functional>
#include <string>

class QWidget;

namespace qz {

class Prompter;

// Opens file with the desktop; false when no program could be started for it.
using DesktopFileOpener = std::function<bool(const std::string& file)>;
// The opener in use (the desktop's; tests put their own in).
DesktopFileOpener& TheDesktopFileOpener();

// A file that no longer exists: "Cannot open <file>". Otherwise the desktop's program, else the
// editor, modal over parent.
void ViewExportFile(QWidget* parent, Prompter& prompter, const std::string& file);

}  // namespace qz
