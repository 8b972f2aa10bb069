#pragma once
// Window places kept in the settings: a window's bounds read and set the same way, so a
// place written at close puts the window back where it was at the next start.
#include "settings/settings.h"

class QTableView;
class QWidget;

namespace qz {

// The window's bounds (its client area, as setGeometry takes them).
WindowPlace PlaceOf(const QWidget& window);
// Moves the window to place; a place that is not stored leaves the designed one.
void ApplyPlace(QWidget& window, const WindowPlace& place);

// The profile grid's widths of columns 1..10; a stored 0 keeps the designed width.
void ReadColumnWidths(const QTableView& grid, std::array<int, 10>& widths);
void ApplyColumnWidths(QTableView& grid, const std::array<int, 10>& widths);

}  // namespace qz
