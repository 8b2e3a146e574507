#pragma once

#include <string>
#include <utility>

#include "host/Host.h"
#include "kit/Screen.h"

// Runs a command handler as the dialog framework runs one: a failing host operation ends it and
// its text is shown with the stop icon, or "Interner Anwendungsfehler." when it has none. What
// the handler did before the failure stays done.
template <typename Handler>
void RunReportingHostError(Screen& screen, Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const HostError& error) {
    const std::string text = error.what();
    screen.ShowMessage(text.empty() ? kInternalErrorText : text, MsgButtons::Ok, MsgIcon::Stop);
  }
}
