/*
 * Stands in for the user: calls are recorded in the screen's public fields, and questions and file
 * dialogs take their answers from the front of a queue. Requests are recorded before the queue is
 * checked, so an unscripted one is still in the records when the exception leaves. The progresses
 * made by StartProgress write back into the same screen, which must outlive them.
 */
#include "support/ScriptedScreen.h"

#include <stdexcept>

MsgAnswer ScriptedScreen::ShowMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) {
  messages.push_back({std::string(text), buttons, EffectiveIcon(buttons, icon)});
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) throw std::logic_error("unscripted question: " + std::string(text));
  MsgAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedScreen::ChooseFileToOpen(const OpenFileRequest& request) {
  fileRequests.push_back(request);
  if (fileChoices.empty()) throw std::logic_error("unscripted file dialog: " + request.title);
  std::optional<std::string> choice = fileChoices.front();
  fileChoices.pop_front();
  return choice;
}

bool ScriptedScreen::OpenWithDefaultApplication(const std::string& path) {
  openedPaths.push_back(path);
  return openSucceeds;
}

namespace {

// A progress whose user cancels where the screen's script says.
class ScriptedProgress : public Progress {
 public:
  explicit ScriptedProgress(ScriptedScreen& screen) : screen_(screen) {}
  bool Advance(std::size_t, std::size_t) override {
    const int step = ++screen_.progressSteps;
    if (!cancellable_) return true;
    ++screen_.cancelsOffered;
    // With cancelAtStep 3, steps 1 and 2 return true, step 3 and later ones false, also in a
    // progress started afterwards.
    return !screen_.cancelAtStep || step < *screen_.cancelAtStep;
  }
  void EndCancelling() override {
    // Holds for this progress alone; the next one starts cancellable again.
    cancellable_ = false;
    ++screen_.cancellingEnded;
    if (screen_.onEndCancelling) screen_.onEndCancelling();
  }

 private:
  ScriptedScreen& screen_;
  bool cancellable_ = true;
};

}  // namespace

std::unique_ptr<Progress> ScriptedScreen::StartProgress(std::string_view label) {
  progressLabels.emplace_back(label);
  return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedScreen::SetWaitCursor(bool on) {
  waitCursorDepth += on ? 1 : -1;
  if (on) ++waitCursorShown;
}

std::vector<std::string> ScriptedScreen::Texts() const {
  std::vector<std::string> texts;
  for (const Message& message : messages) texts.push_back(message.text);
  return texts;
}
