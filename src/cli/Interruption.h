#pragma once

// What the run says when it is interrupted (Ctrl-C, or SIGTERM from a service manager) before it
// ends as the signal asks. It may end at any moment, but once it has begun to hand a batch to the
// host, not without saying that whether the host stored it is not known.
enum class InterruptNotice : int {
  None,            // nothing to say: nothing the run does changes the books
  NothingPosted,   // a posting run that has not handed anything over
  OutcomeUnknown,  // from the hand-over on, until the run's outcome is told
};

// Installs the handler of SIGINT and SIGTERM (a signal ignored from the start stays ignored).
// Once, first in main.
void InstallInterruptHandler();

// What an interruption says from now on, and what it says now.
void SetInterruptNotice(InterruptNotice notice);
InterruptNotice CurrentInterruptNotice();

// Says notice while it lives, then nothing again.
class InterruptNoticeScope {
 public:
  explicit InterruptNoticeScope(InterruptNotice notice) { SetInterruptNotice(notice); }
  ~InterruptNoticeScope() { SetInterruptNotice(InterruptNotice::None); }
  InterruptNoticeScope(const InterruptNoticeScope&) = delete;
  InterruptNoticeScope& operator=(const InterruptNoticeScope&) = delete;
};
