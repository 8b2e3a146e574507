/*
 * Rewrites one line on the error stream when the whole percentage changes, but not before the
 * delay has passed.
 */
#include "cli/TerminalProgress.h"

#include <utility>

TerminalProgress::TerminalProgress(std::ostream& err, std::string label, Clock::duration shownAfter)
    : err_(err), label_(std::move(label)), showFrom_(Clock::now() + shownAfter) {}

TerminalProgress::~TerminalProgress() {
  // Carriage return and "erase line": the next message starts on a clean line.
  if (shownPercent_ >= 0) err_ << "\r\x1b[K" << std::flush;
}

bool TerminalProgress::Advance(std::size_t done, std::size_t total) {
  if (total == 0) return true;
  // Rounded down, with done capped at total: 150 of 400 gives 37, and 450 of 400 gives 100.
  const int percent = static_cast<int>((done < total ? done : total) * 100 / total);
  if (percent == shownPercent_ || Clock::now() < showFrom_) return true;
  shownPercent_ = percent;
  err_ << '\r' << label_ << ' ' << percent << " %" << std::flush;
  return true;
}
