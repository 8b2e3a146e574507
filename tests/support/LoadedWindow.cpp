/*
 * Drives an import dialog through its commands, with the answers queued on the scripted screen
 * beforehand and its messages read afterwards. A statement is chosen first, then posted.
 */
#include "support/LoadedWindow.h"

#include <algorithm>
#include <stdexcept>

#include "import/ImportColumns.h"
#include "support/FileBytes.h"

namespace {
constexpr const char* kPosted = "Kontoauszug wurde erfolgreich importiert.";
}

LoadedWindow::LoadedWindow() {
  Reopen();
}

LoadedWindow::~LoadedWindow() {
  dlg.reset();
}

void LoadedWindow::Reopen() {
  // The old window is destroyed before the new one is built; the assignment alone would have both
  // alive at once on the same folder.
  dlg.reset();
  dlg = std::make_unique<CImportDlg>(screen, fields, DataFolder());
}

void LoadedWindow::ChooseStatement(const std::string& bytes) {
  if (!WriteBytes(StatementPath(), bytes)) {
    throw std::runtime_error("cannot write " + StatementPath().string());
  }
  screen.fileChoices.push_back(StatementPath().string());
  dlg->OnCommand(control::kChooseFile);
}

void LoadedWindow::ReplaceQuotesInBookingTexts() {
  CellTable& table = dlg->ImportTable();
  for (int row = 0; row < table.GetItemCount(); ++row) {
    std::string text = table.GetItemText(row, col::kText);
    if (text.find('"') == std::string::npos) continue;
    std::replace(text.begin(), text.end(), '"', '\'');
    table.SetEditable(row, col::kText, true);
    table.EndEdit(row, col::kText, text);
  }
}

bool LoadedWindow::Post(std::string& failure) {
  // Messages left from earlier commands would spoil the check for exactly one message below.
  screen.messages.clear();
  dlg->OnCommand(control::kPostBookings);
  if (screen.messages.size() == 1 && screen.messages[0].text == kPosted) return true;
  failure = screen.messages.empty() ? "no message" : screen.messages[0].text;
  return false;
}
