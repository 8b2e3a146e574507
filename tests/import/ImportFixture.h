#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ImportDlg.h"
#include "config/IniFile.h"
#include "config/Rules.h"
#include "config/Settings.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/LoadedWindow.h"

// A main window on an in-process host, with its data folder in a fresh temporary folder.
class ImportFixture : public ::testing::Test, public LoadedWindow {
 protected:
  void SetUp() override { locator.host = &host; }
  void TearDown() override { dlg.reset(); }

  std::filesystem::path Dir() const { return DataFolder(); }

  void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(path, bytes)) << path;
  }
  void SetSetting(std::string_view key, std::string_view value) {
    ASSERT_TRUE(WriteIniString(dlg->Settings().Path(), settings::kUserSection, key, value));
  }
  // Replaces the rules file with these numbered lines ("1=kauf|3400|", ...).
  void WriteRules(const std::vector<std::string>& lines) {
    std::string text = "[";  // appended: a literal before a temporary trips GCC 12's -Wrestrict
    text += rules::kSection;
    text += "]\n";
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(dlg->Rules().Path(), text);
  }

  // Attaches to the in-process host as start-up does (no statement remembered yet).
  void Attach() { ASSERT_EQ(dlg->OnInitDialog(locator), CImportDlg::InitResult::Attached); }
  // Attaches, then chooses a statement with these bytes through the "..." button.
  void Load(const std::string& bytes) {
    Attach();
    ChooseStatement(bytes);
  }

  CellTable& Table() { return dlg->ImportTable(); }
  std::string Text(int row, int column) { return Table().GetItemText(row, column); }
  std::string Tip(int row, int column) { return Table().GetItemToolTipText(row, column); }
  // The kit's click on a check box, then the window's notification, as the view does it.
  void ClickActive(int row) {
    Table().ClickCheckbox(row, col::kActive);
    dlg->OnImportTableClick(row, col::kActive);
  }
  void ClickHeader(int column) {
    Table().ClickHeader(column);
    dlg->OnImportTableHeaderClick(column);
  }
  // A text entered into a row's cell through the session, whatever the cell allows.
  void Enter(int row, int column, const std::string& text) {
    dlg->Session().TakeEdit({CellEdit::Kind::Text, row, column, text, -1});
  }
  // The row's "Aktiv" box set to state through the session, without the window's handler.
  void SetBox(int row, std::int8_t state) {
    dlg->Session().TakeEdit({CellEdit::Kind::Check, row, col::kActive, {}, state});
  }

  FakeHost host;
  FakeHostLocator locator;
};

// Statement texts in the tests are UTF-8; the mark makes the reader take them so.
inline std::string Utf8File(const std::string& text) {
  return "\xEF\xBB\xBF" + text;
}

// The columns the default settings name.
inline constexpr const char* kHeader = "Datum,Name,Art,Status,Brutto,Gebühr,Transaktionscode\n";
