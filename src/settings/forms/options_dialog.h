#pragma once
// Entry points the main window calls for the options dialog.
class QWidget;

namespace qz {

// "&Configuration..." (Ctrl+C) and the build window's options entry: the options dialog over
// the process-wide settings, store and active set. True when closed with OK.
bool OpenOptionsDialog(QWidget* parent);

// Start-up, once: checks the active set against the system again each time the application
// becomes active while the last check failed.
void InstallRegionalRecheckOnActivate();

}  // namespace qz
