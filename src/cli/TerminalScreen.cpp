/*
 * Stands in for the window's message boxes and progress display on the error stream. A message's
 * answer is fixed by its buttons and the --yes setting before anything is printed; the text is
 * then escaped, marked as an error if its icon says so, and followed by that answer if it was a
 * question. A progress is either drawn or silent, and is wrapped once more when someone wants to
 * hear that cancelling has ended.
 */
#include "cli/TerminalScreen.h"

#include <utility>

#include "cli/OutputText.h"
#include "cli/TerminalProgress.h"

namespace {

const char* AnswerText(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok:
      return "OK";
    case MsgAnswer::Cancel:
      return "Abbrechen";
    case MsgAnswer::Yes:
      return "Ja";
    case MsgAnswer::No:
      return "Nein";
  }
  return "";
}

// A box with only an OK button gives Ok whatever answerYes says.
MsgAnswer AnswerFor(MsgButtons buttons, bool answerYes) {
  switch (buttons) {
    case MsgButtons::Ok:
      break;
    case MsgButtons::OkCancel:
      return answerYes ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo:
      return answerYes ? MsgAnswer::Yes : MsgAnswer::No;
  }
  return MsgAnswer::Ok;
}

// A message's own line breaks kept; every other control character, which a statement's text
// may carry into it (a currency, an account), shown escaped.
std::string Shown(std::string_view text) {
  std::string shown, escaped;
  for (std::size_t start = 0;;) {
    // On the last line end is npos, and substr cuts the oversized length at the end of the text.
    // escaped is reused for each line, which works because its content is appended before the next
    // call overwrites it.
    const std::size_t end = text.find('\n', start);
    shown += EscapedControls(text.substr(start, end - start), escaped);
    if (end == std::string_view::npos) return shown;
    shown += '\n';
    start = end + 1;
  }
}

// A progress that calls back when it ends its cancelling.
class EndCancellingWatch : public Progress {
 public:
  EndCancellingWatch(std::unique_ptr<Progress> inner, std::function<void()> call)
      : inner_(std::move(inner)), call_(std::move(call)) {}
  bool Advance(std::size_t done, std::size_t total) override {
    return inner_->Advance(done, total);
  }
  void EndCancelling() override {
    // The callback runs first, so its owner knows of the hand-over before the inner progress is
    // told.
    call_();
    inner_->EndCancelling();
  }

 private:
  std::unique_ptr<Progress> inner_;
  std::function<void()> call_;
};

}  // namespace

MsgAnswer TerminalScreen::ShowMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) {
  MsgAnswer answer = AnswerFor(buttons, answerYes_);
  std::string shown = Shown(text);
  if (EffectiveIcon(buttons, icon) == MsgIcon::Stop) shown = "Fehler: " + shown;
  // Without --yes a YesNo question ends in "-> Nein (--yes antwortet mit Ja)"; a plain message
  // gets no such line.
  if (buttons != MsgButtons::Ok) {
    shown += "\n-> ";
    shown += AnswerText(answer);
    if (!answerYes_) shown += " (--yes antwortet mit Ja)";
  }
  Print(shown);
  return answer;
}

void TerminalScreen::Print(const std::string& text) const {
  err_ << text << '\n';
  err_.flush();
}

std::unique_ptr<Progress> TerminalScreen::StartProgress(std::string_view label) {
  std::unique_ptr<Progress> progress;
  if (progressOnTerminal_) {
    progress = std::make_unique<TerminalProgress>(err_, std::string(label));
  } else {
    progress = std::make_unique<SilentProgress>();
  }
  // The watch takes its own copy of the callback, so a later OnEndCancelling affects only
  // progresses started after it.
  if (!onEndCancelling_) return progress;
  return std::make_unique<EndCancellingWatch>(std::move(progress), onEndCancelling_);
}
