#pragma once

#include <cstddef>

// How far a long action has come, shown to the user, who may cancel it while that is offered.
// The screen decides whether to show anything: a short action shows nothing.
class Progress {
 public:
  virtual ~Progress() = default;
  // done of total steps; false once the user has asked to cancel (never after EndCancelling).
  virtual bool Advance(std::size_t done, std::size_t total) = 0;
  // From here on the action cannot be undone (a batch handed to the host): cancelling is no
  // longer offered.
  virtual void EndCancelling() = 0;
};

// Progress that shows nothing and is never cancelled: for screens without a progress display.
class SilentProgress : public Progress {
 public:
  bool Advance(std::size_t, std::size_t) override { return true; }
  void EndCancelling() override {}
};
