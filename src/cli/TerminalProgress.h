#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "kit/Progress.h"

// A long run's progress on a terminal: one line on the error stream ("Kontoauszug wird geladen …
// 40 %"), written over in place, once the run has taken longer than shownAfter; the line is
// cleared when the run ends. It is never cancelled: Ctrl+C ends the whole command.
class TerminalProgress : public Progress {
 public:
  using Clock = std::chrono::steady_clock;
  TerminalProgress(std::ostream& err, std::string label,
                   Clock::duration shownAfter = std::chrono::seconds(1));
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  bool Advance(std::size_t done, std::size_t total) override;
  void EndCancelling() override {}

 private:
  std::ostream& err_;
  std::string label_;
  Clock::time_point showFrom_;
  int shownPercent_ = -1;  // none shown yet
};
