#pragma once

// The main window's logic attached over a private D-Bus session bus to a real `quorva serve` on
// demo books of one year, with range "RE" selected; what quorva stored is read back with
// `quorva show`. The end-to-end posting tests build on it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QString>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ImportDlg.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "support/ChildProcess.h"
#include "support/LoadedWindow.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"
#include "text/Fields.h"

// The lines of a text, without their line ends.
inline std::vector<std::string> SplitShownLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AttachedWindowE2e : public ::testing::Test, public LoadedWindow {
 protected:
  // The debtor test of this program shows widgets: one application object serves all.
  static void SetUpTestSuite() { GuiApplication(); }

  // Demo books of year, the host serving them, the window attached with records dated today
  // (dd.mm.yyyy); connectionLabel names the window's bus connection.
  void Attach(const char* year, const char* today, const char* connectionLabel) {
    ProcessResult init = RunProcess({QuorvaExecutable(), "init", books_, "--year", year, "--demo"});
    ASSERT_EQ(init.exitCode, 0) << init.err;
    bus_.StartHost(books_);
    static int connections = 0;
    connectionName_ = QString("%1-%2").arg(connectionLabel).arg(++connections);
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus_.Address()), connectionName_);
    ASSERT_TRUE(connection.isConnected());
    locator_.emplace(connection);

    dlg->SetTodayForRecords(today);
    ASSERT_EQ(dlg->OnInitDialog(*locator_), CImportDlg::InitResult::Attached);
    ASSERT_TRUE(fields.SelectRangeIgnoreCase("RE"));
  }

  void TearDown() override {
    dlg.reset();
    locator_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
  }

  std::vector<std::string> Show(const std::string& what) const {
    ProcessResult shown = RunProcess({QuorvaExecutable(), "show", what, books_});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return SplitShownLines(shown.out);
  }
  // The range's next document number; -1 when quorva does not list the range.
  int NextNumber(const std::string& range) const {
    for (const std::string& line : Show("ranges")) {
      CMyStringArray parts = SplitFields(line, '\t');
      if (parts.size() == 2 && parts[0] == range) return std::stoi(parts[1]);
    }
    return -1;
  }

  TempFolder folder_;
  std::string books_ = folder_.Path() + "/books.db";
  PrivateBus bus_;
  QString connectionName_;
  std::optional<DbusHostLocator> locator_;
};
