#pragma once
// Dialogs above the tool windows: the VariViro, DataObjects and automation windows stay on top
// of the others, so a modal dialog opened from any window would open under them, holding the
// focus while nobody can see it. Every modal dialog is therefore kept on top as well; being
// the newest window of that layer, it shows above them and above the window it came from.
class QApplication;
class QWidget;

namespace qz {

// Puts window in the stay-on-top layer before the window system maps it (no flicker, no
// re-creation of the native window).
void KeepAboveToolWindows(QWidget& window);

// From now on every modal dialog of the application is kept above the tool windows when shown.
void InstallDialogsAboveToolWindows(QApplication& app);

}  // namespace qz
