#pragma once
// Long work reports through Progress and checks its run flag between units of work.
#include <chrono>

namespace qz {

class Progress {
 public:
  virtual ~Progress() = default;

  // The run flag: set when a run starts, cleared by a stop request, a low-memory abort
  // or a failing generator.
  bool Running() const { return running_; }
  void Start() { running_ = true; }
  void Stop() { running_ = false; }

  // Bars take percentages 0..100.
  virtual void SetColumnBar(int percent) { column_percent_ = percent; }
  virtual void SetRowBar(int percent) { row_percent_ = percent; }
  int ColumnBar() const { return column_percent_; }
  int RowBar() const { return row_percent_; }

  // Lets the user interface breathe. Cheap to call per value: implementations throttle.
  void Pump() {
    auto now = std::chrono::steady_clock::now();
    if (now - last_pump_ < interval_) return;
    last_pump_ = now;
    DoPump();
  }

 protected:
  explicit Progress(std::chrono::milliseconds interval = std::chrono::milliseconds(30))
      : interval_(interval) {}
  // Repaints and processes pending events; may clear the run flag (stop question, Ctrl+C).
  virtual void DoPump() {}

 private:
  bool running_ = false;
  int column_percent_ = 0;
  int row_percent_ = 0;
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_pump_{};
};

// Progress that shows nothing: for tests and quiet batch runs.
class SilentProgress : public Progress {
 public:
  SilentProgress() : Progress(std::chrono::milliseconds(1000)) { Start(); }
};

}  // namespace qz
