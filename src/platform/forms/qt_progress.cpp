/*
 * Each throttled pump passes both bars to the optional callback, then processes pending events.
 */
#include "platform/forms/qt_progress.h"

#include <QCoreApplication>

namespace qz {

void QtProgress::DoPump() {
  if (on_change_) on_change_(ColumnBar(), RowBar());
  QCoreApplication::processEvents();
}

}  // namespace qz
