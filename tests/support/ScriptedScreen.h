#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "kit/Screen.h"

// A screen for tests and benchmarks: records every message and takes its answers from scripts.
// A question without a scripted answer is a test fault and throws std::logic_error.
class ScriptedScreen : public Screen {
 public:
  struct Message {
    std::string text;
    MsgButtons buttons;
    MsgIcon icon;  // the effective icon, after the rule by buttons
  };

  MsgAnswer ShowMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) override;
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) override;
  bool OpenWithDefaultApplication(const std::string& path) override;
  void SetWaitCursor(bool on) override;
  void Beep() override { ++beeps; }

  // Scripts.
  std::deque<MsgAnswer> answers;  // for Yes/No and OK/Cancel boxes
  std::deque<std::optional<std::string>> fileChoices;
  bool openSucceeds = true;

  // Records.
  std::vector<Message> messages;
  std::vector<OpenFileRequest> fileRequests;
  std::vector<std::string> openedPaths;
  int waitCursorDepth = 0;
  int waitCursorShown = 0;  // how many times the wait cursor was switched on
  int beeps = 0;

  std::vector<std::string> Texts() const;
};
