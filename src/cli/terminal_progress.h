#pragma once
// Progress for the command line: a bar on stderr when it is a terminal, and Ctrl+C (while an
// InterruptGuard lives) clears the run flag so the run stops after the unit in hand.
#include <signal.h>

#include <cstdint>
#include <ostream>

#include "platform/progress.h"

namespace qz {

class TerminalProgress : public Progress {
 public:
  // total_rows > 0 draws a bar of rows done (SetRows); otherwise the column and row bars.
  explicit TerminalProgress(std::ostream& err, std::int64_t total_rows = 0);
  ~TerminalProgress() override;
  void SetRows(std::int64_t rows) { rows_ = rows; }
  // Clears the bar from the terminal.
  void Done();

 protected:
  void DoPump() override;

 private:
  std::ostream& err_;
  std::int64_t total_;
  std::int64_t rows_ = 0;
  bool draw_;
  bool drawn_ = false;
};

// Routes SIGINT (Ctrl+C), SIGTERM and SIGHUP to the terminal progress for its lifetime, so
// each stops the run the same way; the previous handlers come back.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  // True once one of those signals came while a guard was alive.
  static bool Interrupted();

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[3];
};

}  // namespace qz
