#include "cli/Interruption.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <string>

#include "cli/TerminalTexts.h"

namespace {

std::atomic<int> currentNotice{static_cast<int>(InterruptNotice::None)};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// The notices' texts, made before the handler is installed: the handler only writes them.
std::array<std::string, 3>& NoticeTexts() {
  static std::array<std::string, 3> texts;
  return texts;
}

void OnInterrupt(int signal) {
  const auto notice = static_cast<std::size_t>(currentNotice.load());
  const std::string& text = NoticeTexts()[notice];
  if (!text.empty()) {
    // Nothing to do if the terminal is gone: the signal still ends the run.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  }
  // The handler was reset on entry (SA_RESETHAND): the run ends as the signal asks, status 130
  // for Ctrl-C.
  raise(signal);
}

}  // namespace

void InstallInterruptHandler() {
  std::array<std::string, 3>& texts = NoticeTexts();
  // A blank line first: Ctrl-C leaves "^C" and a progress line may stand where the cursor is.
  texts[static_cast<std::size_t>(InterruptNotice::NothingPosted)] =
      "\n" + terminal_text::InterruptedBeforeHandOver() + "\n";
  texts[static_cast<std::size_t>(InterruptNotice::OutcomeUnknown)] =
      "\n" + terminal_text::InterruptedDuringHandOver() + "\n";
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = static_cast<int>(SA_RESETHAND);  // 0x80000000, an int by its bits
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void SetInterruptNotice(InterruptNotice notice) {
  currentNotice.store(static_cast<int>(notice));
}

InterruptNotice CurrentInterruptNotice() {
  return static_cast<InterruptNotice>(currentNotice.load());
}
