/*
 * Converts between a window's geometry and a stored WindowPlace, and between a table's column
 * widths and a fixed array of ten, so the same fields are read at close and applied at start.
 */
#include "app/forms/window_places.h"

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

namespace qz {

WindowPlace PlaceOf(const QWidget& window) {
  const QRect g = window.geometry();
  return {g.top(), g.left(), g.height(), g.width()};
}

void ApplyPlace(QWidget& window, const WindowPlace& place) {
  if (!place.Stored()) return;
  window.setGeometry(place.left, place.top, place.width, place.height);
}

void ReadColumnWidths(const QTableView& grid, std::array<int, 10>& widths) {
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    if (!grid.isColumnHidden(c)) widths[c] = grid.columnWidth(c);
}

void ApplyColumnWidths(QTableView& grid, const std::array<int, 10>& widths) {
  // A zero width in the array is skipped, so the grid keeps the width it already has.
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    if (widths[c] > 0 && !grid.isColumnHidden(c)) grid.setColumnWidth(c, widths[c]);
}

}  // namespace qz
