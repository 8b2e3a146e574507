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

// One part of a longer action, such as the reading of a statement before its fill: its steps
// fill the part [from, to) of the whole, counted in thousandths.
class ProgressPart : public Progress {
 public:
  ProgressPart(Progress& whole, std::size_t from, std::size_t to)
      : whole_(whole), from_(from), to_(to) {}
  bool Advance(std::size_t done, std::size_t total) override {
    const std::size_t part = total == 0 ? 0 : (done < total ? done : total) * (to_ - from_) / total;
    return whole_.Advance(from_ + part, kWhole);
  }
  void EndCancelling() override { whole_.EndCancelling(); }

  static constexpr std::size_t kWhole = 1000;

 private:
  Progress& whole_;
  std::size_t from_, to_;
};

// Progress that shows nothing and is never cancelled: for screens without a progress display.
class SilentProgress : public Progress {
 public:
  bool Advance(std::size_t, std::size_t) override { return true; }
  void EndCancelling() override {}
};
