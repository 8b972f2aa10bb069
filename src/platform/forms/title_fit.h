#pragma once
// Dialogs as wide as their title: a window manager cuts a caption that does not fit between
// the window's icon and its buttons, so every dialog is made at least that wide when shown.
#include <QString>

class QApplication;
class QWidget;

namespace qz {

// The width a title bar needs for title: the caption in a bold face plus room for the icon,
// the three buttons and the frame.
int TitleBarWidth(const QString& title);

// Widens window (its minimum width too) to TitleBarWidth of its title when narrower.
void FitTitle(QWidget& window);

// From now on every dialog of the application is fitted when it is shown.
void InstallDialogTitleFit(QApplication& app);

}  // namespace qz
