#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/ImportDlg.h"
#include "app/MemoryFields.h"
#include "support/ScriptedScreen.h"
#include "support/TempFolder.h"

class HostLocator;

// The main window's logic on a scripted screen and plain fields, its data folder a fresh
// temporary folder: the window that tests and benchmarks load statements into and post from.
class LoadedWindow {
 public:
  LoadedWindow();
  ~LoadedWindow();  // closes the window before its folder goes
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;

  std::filesystem::path DataFolder() const { return folder_.Path(); }
  std::filesystem::path StatementPath() const { return folder_ / "statement.csv"; }

  // Writes bytes as the statement file and chooses it with the "..." button.
  void ChooseStatement(const std::string& bytes);
  // The generated buyers' names hold quotation marks, which posting refuses; replaces them in
  // the booking-text cells as a user would.
  void ReplaceQuotesInBookingTexts();
  // Posts once; false, with the first message (or "no message") in failure, unless the run
  // reported success.
  bool Post(std::string& failure);
  // A fresh window on the same data folder, as at the next start.
  void Reopen();

 private:
  TempFolder folder_;  // first: goes last

 public:
  ScriptedScreen screen;
  MemoryFields fields;
  std::unique_ptr<CImportDlg> dlg;
};
