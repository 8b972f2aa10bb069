#pragma once
// Transitional: how a subsystem reaches its part of the running session while some of its
// callers are not yet handed that part by reference. The program's Session installs its parts
// when it is made and takes them back when it ends; a process without a Session (a test that
// builds none) gets a part of its own, made on first use. Once every caller takes its part by
// reference, the slots and the TheX() accessors that read them go.
#include <atomic>
#include <memory>
#include <mutex>

namespace qz {

template <typename Part>
class SessionSlot {
 public:
  constexpr SessionSlot() = default;
  SessionSlot(const SessionSlot&) = delete;
  SessionSlot& operator=(const SessionSlot&) = delete;

  Part& Get() {
    if (Part* part = installed_.load(std::memory_order_acquire)) return *part;
    std::call_once(once_, [this] { own_ = std::make_unique<Part>(); });
    return *own_;
  }
  // part nullptr: back to the process's own.
  void Install(Part* part) { installed_.store(part, std::memory_order_release); }

 private:
  std::atomic<Part*> installed_{nullptr};
  std::once_flag once_;
  std::unique_ptr<Part> own_;
};

}  // namespace qz
