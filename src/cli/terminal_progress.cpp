/*
 * Draws progress on stderr and turns SIGINT, SIGTERM and SIGHUP into a stop of the run. The signal
 * handler only sets a process-wide flag. Each DoPump call checks that flag and calls Stop, so a
 * signal takes effect at the next pump rather than inside the handler. The flag stays set after
 * the guard is destroyed, until the next guard clears it.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <csignal>
#include <string>

namespace qz {

namespace {
// The handler writes only this sig_atomic_t flag, the one kind of object a signal handler may
// portably assign.
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) {
  g_interrupted = 1;
}
}  // namespace

TerminalProgress::TerminalProgress(std::ostream& err, std::int64_t total_rows)
    : Progress(std::chrono::milliseconds(100)),
      err_(err),
      total_(total_rows),
      draw_(::isatty(STDERR_FILENO) != 0) {}

TerminalProgress::~TerminalProgress() {
  Done();
}

void TerminalProgress::Done() {
  if (draw_ && drawn_) err_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

void TerminalProgress::DoPump() {
  if (g_interrupted) Stop();
  if (!draw_) return;
  if (total_ > 0) {
    constexpr int kWidth = 40;
    // Example: 250 of 1000 rows at width 40 gives 10 marks. A row count above the total is clamped
    // to the full 40.
    int filled = static_cast<int>(rows_ * kWidth / total_);
    if (filled > kWidth) filled = kWidth;
    err_ << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << rows_
         << " rows" << std::flush;
  } else {
    err_ << "\rcolumns " << ColumnBar() << "%  rows " << RowBar() << "%   " << std::flush;
  }
  drawn_ = true;
}

InterruptGuard::InterruptGuard() {
  // Cleared here so that a signal received during an earlier guard's lifetime does not stop this
  // run.
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

InterruptGuard::~InterruptGuard() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool InterruptGuard::Interrupted() {
  return g_interrupted != 0;
}

}  // namespace qz
