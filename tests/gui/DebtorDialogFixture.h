#pragma once

#include <memory>

#include "GuiFixture.h"
#include "app/qt/CDebitorenDlg.h"
#include "config/Settings.h"
#include "debtors/DebtorDialog.h"

// The debtor dialog on screen over an in-process host, with three sales and the default settings.
class DebtorDialogFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GuiApplication(); }

  void SetUp() override {
    data.fieldMap = SplitFields(settings::kDefaultDebtorFieldMap, '|');
    data.defaults = SplitFields(settings::kDefaultDebtorDefaults, '|');
    data.salesRows = {0, 1, 2};
  }
  void TearDown() override {
    form.reset();
    logic.reset();
  }

  // Builds the logic and its form, and shows the form.
  void Open() {
    form.reset();  // a form of an earlier Open watches the earlier logic's table
    logic = std::make_unique<DebtorDialog>(data, statement, host, host, screen);
    logic->OnInitDialog();
    form = std::make_unique<CDebitorenDlg>(*logic);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  CellTableView& View() { return form->TableView(); }
  CellTable& Table() { return logic->Table(); }

  StatementTable statement = {
      {"Name", "Von E-Mail-Adresse", "Adresse", "Adresse Zeile 2/Adresszusatz", "PLZ", "Stadt",
       "Land", "Telefonnummer der Kontaktperson"},
      {"Jürgen Müller", "juergen@example.de", "Königsallee 27", "", "40212", "Düsseldorf",
       "Deutschland", "+49 211 1"},
      {"Ähnlich & Söhne GmbH, Köln", "info@aehnlich.de", "Hauptstraße 1", "c/o Büro, 2. OG",
       "01067", "Dresden", "Deutschland", ""},
      {"Zoë Weiß", "zoe@example.de", "Am Mühlbach 3", "", "80331", "München", "Deutschland",
       "+49 89 2"},
  };
  DebtorData data;
  FakeHost host;
  ScriptedScreen screen;
  std::unique_ptr<DebtorDialog> logic;
  std::unique_ptr<CDebitorenDlg> form;  // goes before the logic it shows
};
