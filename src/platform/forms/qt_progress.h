#pragma once
// Progress for the desktop: processes pending events when pumped (throttled), so windows
// repaint and Cancel can be pressed during a run.
#include <functional>

#include "platform/progress.h"

namespace qz {

class QtProgress : public Progress {
 public:
  // on_change is called with the bars after each pump (a progress window shows them).
  explicit QtProgress(std::function<void(int column, int row)> on_change = {})
      : on_change_(std::move(on_change)) {}

 protected:
  void DoPump() override;

 private:
  std::function<void(int, int)> on_change_;
};

}  // namespace qz
