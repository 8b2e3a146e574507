#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "kit/Screen.h"

// The screen of the command line: every message box becomes a paragraph on the error stream, in
// the window's words. A question is answered without asking, since a scheduled job has no one
// to ask: Yes (and OK) with --yes, otherwise No (and Cancel), and the answer is printed with
// it. There is no file dialog, no desktop editor and no cursor. A long run's progress shows on
// the error stream only when it is a terminal.
class TerminalScreen : public Screen {
 public:
  TerminalScreen(std::ostream& err, bool answerYes, bool progressOnTerminal = false)
      : err_(err), answerYes_(answerYes), progressOnTerminal_(progressOnTerminal) {}

  MsgAnswer ShowMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) override;
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest&) override {
    return std::nullopt;
  }
  bool OpenWithDefaultApplication(const std::string&) override { return false; }
  void SetWaitCursor(bool) override {}
  void Beep() override {}
  std::unique_ptr<Progress> StartProgress(std::string_view label) override;

  // A paragraph of the command line's own, beside the window's messages.
  void Print(const std::string& text) const;

  // Called when a progress started from now on ends its cancelling: the action has handed
  // something over that cannot be taken back. Empty: nothing is called.
  void OnEndCancelling(std::function<void()> call) { onEndCancelling_ = std::move(call); }

 private:
  std::ostream& err_;
  bool answerYes_;
  bool progressOnTerminal_;
  std::function<void()> onEndCancelling_;
};
