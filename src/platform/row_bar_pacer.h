#pragma once
#include <cstdint>

#include "platform/progress.h"

namespace qz {

// Drives the row bar and Pump() through a loop over units 1..n at a cost fit for every unit:
// the bar moves when its percentage changes, and Pump() runs then and at least every kStride
// units (reading the clock for every value took a fifth of a build).
class RowBarPacer {
 public:
  static constexpr int kStride = 256;
  RowBarPacer(Progress& progress, std::int64_t n) : progress_(progress), n_(n) {
    progress.SetRowBar(0);
  }
  // After unit i (1-based) is done.
  void Done(std::int64_t i) {
    int percent = static_cast<int>(i * 100 / n_);
    if (percent == bar_ && ++since_pump_ < kStride) return;
    if (percent != bar_) progress_.SetRowBar(bar_ = percent);
    since_pump_ = 0;
    progress_.Pump();
  }

 private:
  Progress& progress_;
  std::int64_t n_;
  int bar_ = 0;
  int since_pump_ = 0;
};

}  // namespace qz
