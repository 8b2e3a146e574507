#pragma once

#include <deque>
#include <functional>
#include <memory>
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
  std::unique_ptr<Progress> StartProgress(std::string_view label) override;

  // Scripts.
  std::deque<MsgAnswer> answers;  // for Yes/No and OK/Cancel boxes
  std::deque<std::optional<std::string>> fileChoices;
  bool openSucceeds = true;
  // The user cancels at this step of a progress, counted from 1 over all progresses; never
  // once cancelling has ended. Called when an action ends cancelling, if set.
  std::optional<int> cancelAtStep;
  std::function<void()> onEndCancelling;

  // Records.
  std::vector<Message> messages;
  std::vector<OpenFileRequest> fileRequests;
  std::vector<std::string> openedPaths;
  int waitCursorDepth = 0;
  int waitCursorShown = 0;  // how many times the wait cursor was switched on
  int beeps = 0;
  std::vector<std::string> progressLabels;
  int progressSteps = 0;    // over all progresses
  int cancelsOffered = 0;   // steps at which cancelling was still possible
  int cancellingEnded = 0;  // how many progresses ended cancelling

  std::vector<std::string> Texts() const;
};
