#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Progress.h"

// What the module asks of the screen: message boxes, the file-open dialog, the shell's "open",
// the wait cursor, the beep and the progress of long actions. The Qt form is kit/qt/QtScreen; tests
// use ScriptedScreen.

enum class MsgButtons { Ok, OkCancel, YesNo };
// ByButtons: the exclamation icon with OK (or OK and Cancel), the question icon with Yes and No.
enum class MsgIcon { ByButtons, Stop, Exclamation, Question, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The icon a box shows when it names none of its own.
MsgIcon EffectiveIcon(MsgButtons buttons, MsgIcon icon);

struct FileFilter {
  std::string description;  // "Paypalimportdatei (*.csv)"
  std::string pattern;      // "*.csv"
};

struct OpenFileRequest {
  std::string title;
  std::vector<FileFilter> filters;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // Every box carries the caption "Brisolux".
  virtual MsgAnswer ShowMessage(std::string_view text, MsgButtons buttons,
                                MsgIcon icon = MsgIcon::ByButtons) = 0;
  // The chosen file's full path, or nothing on cancel.
  virtual std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) = 0;
  // Opens the file with the desktop's default application; false when that failed.
  virtual bool OpenWithDefaultApplication(const std::string& path) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  virtual void Beep() = 0;
  // The progress of a long action, under a German label such as "Kontoauszug wird geladen …".
  // This screen shows none and never cancels.
  virtual std::unique_ptr<Progress> StartProgress(std::string_view label);
};

inline constexpr std::string_view kMessageCaption = "Brisolux";

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  explicit WaitCursor(Screen& screen) : screen_(screen) { screen_.SetWaitCursor(true); }
  ~WaitCursor() { screen_.SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Screen& screen_;
};
