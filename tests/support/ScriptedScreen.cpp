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

void ScriptedScreen::SetWaitCursor(bool on) {
  waitCursorDepth += on ? 1 : -1;
  if (on) ++waitCursorShown;
}

std::vector<std::string> ScriptedScreen::Texts() const {
  std::vector<std::string> texts;
  for (const Message& message : messages) texts.push_back(message.text);
  return texts;
}
