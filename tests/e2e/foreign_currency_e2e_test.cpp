// Payments in other currencies end to end: the main window's logic, with the monthly statement's
// preset, attached over a private D-Bus session bus to a real `quorva serve`; the stored batch
// read back with `quorva show` holds one euro record per payment, and the books end on PayPal's
// euro balance.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QString>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AttachedWindowE2e.h"
#include "app/ImportDlg.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "gui/GuiFixture.h"
#include "host/dbus/DbusHostLocator.h"
#include "import/ExportLayouts.h"
#include "support/ChildProcess.h"
#include "support/LoadedWindow.h"
#include "support/PrivateBus.h"
#include "support/TempFolder.h"
#include "text/Fields.h"

namespace {

using ForeignLines = std::vector<std::string>;

// The demo books hold 1.234,56 on PayPal's account: the statement starts there. Two sales (in US
// dollars, in Swiss francs with a fee of 4,035 EUR at its rate) and a purchase in pounds, each
// with PayPal's two conversion rows.
const std::string kForeignStatement =
    "\xEF\xBB\xBF"
    "Datum,Uhrzeit,Zeitzone,Beschreibung,Währung,Brutto,Entgelt,Netto,Guthaben,Transaktionscode,"
    "Absender E-Mail-Adresse,Name,Zugehöriger Transaktionscode\n"
    "01.02.2025,08:00:00,Europe/Berlin,Bankgutschrift auf PayPal-Konto,EUR,\"100,00\",\"0,00\","
    "\"100,00\",\"1.334,56\",7FX01,,,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Website-Zahlung,USD,\"100,00\",\"-3,20\",\"96,80\","
    "\"96,80\",7FX02,jane@example.com,Jane Doe,\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,USD,\"-96,80\",\"0,00\","
    "\"-96,80\",\"0,00\",7FX03,,,7FX02\n"
    "03.02.2025,10:00:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"92,11\",\"0,00\","
    "\"92,11\",\"1.426,67\",7FX04,,,7FX02\n"
    "04.02.2025,11:30:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"-47,95\",\"0,00\","
    "\"-47,95\",\"1.378,72\",7FX05,,,7FX07\n"
    "04.02.2025,11:30:00,Europe/Berlin,Allgemeine Währungsumrechnung,GBP,\"40,00\",\"0,00\","
    "\"40,00\",\"40,00\",7FX06,,,7FX07\n"
    "04.02.2025,11:30:00,Europe/Berlin,PayPal Express-Zahlung,GBP,\"-40,00\",\"0,00\",\"-40,00\","
    "\"0,00\",7FX07,shop@lamps.example,Lamp Shop Ltd,\n"
    "05.02.2025,16:45:00,Europe/Berlin,Website-Zahlung,CHF,\"94,75\",\"-3,79\",\"90,96\","
    "\"90,96\",7FX08,luca@example.ch,Luca Meier,\n"
    "05.02.2025,16:45:00,Europe/Berlin,Allgemeine Währungsumrechnung,CHF,\"-90,96\",\"0,00\","
    "\"-90,96\",\"0,00\",7FX09,,,7FX08\n"
    "05.02.2025,16:45:00,Europe/Berlin,Allgemeine Währungsumrechnung,EUR,\"96,84\",\"0,00\","
    "\"96,84\",\"1.475,56\",7FX10,,,7FX08\n";

class ForeignCurrencyE2eTest : public AttachedWindowE2e {
 protected:
  void SetUp() override {
    Attach("2025", "28.02.2025", "foreign-e2e");
    for (const PresetLine& line : LayoutPreset(ExportLayout::Monthly)) {
      ASSERT_TRUE(
          WriteIniString(dlg->Settings().Path(), settings::kUserSection, line.first, line.second));
    }
    screen.messages.clear();
  }
};

TEST_F(ForeignCurrencyE2eTest, TwoSalesAndAPurchaseArriveInEurosAndTheBooksEndOnPaypals) {
  ChooseStatement(kForeignStatement);
  EXPECT_EQ(screen.Texts(), ForeignLines{});
  EXPECT_EQ(fields.paypalBefore, (PaypalBalanceField{"1.234,56", ""}));
  EXPECT_EQ(fields.balanceBefore, "1.234,56");
  EXPECT_EQ(fields.paypalAfter, (PaypalBalanceField{"1.475,56", ""}));
  EXPECT_EQ(fields.balanceAfter, "1.475,56");

  const int first = NextNumber("RE");
  ASSERT_GT(first, 0);
  auto number = [first](int k) { return std::to_string(first + k); };
  dlg->OnCommand(control::kPostBookings);
  EXPECT_EQ(screen.Texts(), ForeignLines{"Kontoauszug wurde erfolgreich importiert."});
  const ForeignLines expected = {
      "01.02.2025;28.02.2025;\"RE\";" + number(0) +
          ";\"Bankgutschrift auf PayPal-Konto  7FX01 \";100,00;1210;1360;0;\"\";\"\";\"EUR\"",
      "03.02.2025;28.02.2025;\"RE\";" + number(1) +
          ";\"Website-Zahlung Jane Doe 7FX02 \";92,11;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";95,15;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-3,04;;4970;0;\"\";\"\";\"EUR\"",
      "04.02.2025;28.02.2025;\"RE\";" + number(2) +
          ";\"PayPal Express-Zahlung Lamp Shop Ltd 7FX07 \";47,95;3400;1210;9;\"\";\"\";\"EUR\"",
      "05.02.2025;28.02.2025;\"RE\";" + number(3) +
          ";\"Website-Zahlung Luca Meier 7FX08 \";96,84;1210;0;0;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Erlöse\";100,88;;8400;3;\"\";\"\";\"EUR\"",
      ";;\"\";;\"Paypal Gebühren\";-4,04;;4970;0;\"\";\"\";\"EUR\"",
  };
  EXPECT_EQ(Show("batch"), expected);
  EXPECT_EQ(NextNumber("RE"), first + 4);
}

}  // namespace
