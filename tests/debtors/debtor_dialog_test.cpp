// The debtor dialog's logic: the table it fills, the colours after a click on "Aktiv", the checks
// of the number fields, and what reaches the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "debtors/DebtorColumns.h"
#include "debtors/DebtorDialog.h"
#include "kit/RowColours.h"
#include "support/Entry.h"
#include "support/FakeHost.h"
#include "support/ScriptedScreen.h"

namespace {

using Texts = std::vector<std::string>;
// Text colour of a row whose "Aktiv" box is cleared.
const Colour kGrey = Colour::Rgb(128, 128, 128);
// Background of the rows with an odd index in the dialog's table; it stays when the row is greyed.
const Colour kOddRow = Colour::Rgb(245, 245, 245);

// Data rows 0, 2 and 3 are sales; row 1 is not.
const StatementTable kDialogStatement = {
    {"Name", "Von E-Mail-Adresse", "Adresse", "Adresse Zeile 2/Adresszusatz", "PLZ", "Stadt",
     "Land", "Telefonnummer der Kontaktperson"},
    {"Max Muster", "max@example.de", "Hauptstraße 1", "c/o Büro", "01067", "Dresden", "Deutschland",
     "+49 351 1"},
    {"Bank"},
    {"Jürgen Müller", "juergen@example.de", "Königsallee 27", "", "40212", "Düsseldorf",
     "Deutschland", ""},
    {"Zoë Weiß", "zoe@example.de", "Am Mühlbach 3", "", "80331", "München", "Deutschland", ""},
};

// A host whose n-th CreateDebtor (from 0), or whose error text, fails as a lost connection does.
class FailingHost : public FakeHost {
 public:
  // With -1 no call fails, because the counter it is compared with starts at 0.
  int failAt = -1;
  bool failErrorText = false;
  // The exception is thrown before the base class is reached, so the failing call appears neither
  // in the host's list of calls nor among its debtors. The empty text makes the dialog fall back
  // to its general error message.
  std::int32_t CreateDebtor(const DebtorArgs& args) override {
    if (createCalls_++ == failAt) throw HostError("");
    return FakeHost::CreateDebtor(args);
  }
  // Here the exception carries a text, which the dialog is expected to show as it stands.
  std::string GetErrorText(std::int16_t number) override {
    if (failErrorText) throw HostError("Verbindung verloren");
    return FakeHost::GetErrorText(number);
  }

 private:
  // Counts attempts over the life of the host and not per dialog; opening a new dialog does not
  // reset it.
  int createCalls_ = 0;
};

// Builds the dialog on a small statement, a recording host and a scripted screen, without a real
// window. A test adjusts the data or the host first, then calls Open, works on the table with Edit
// and Click, and presses the button with Create. The results are read from the table, the host and
// the screen.
class DebtorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.fieldMap = SplitFields(settings::kDefaultDebtorFieldMap, '|');
    data.defaults = SplitFields(settings::kDefaultDebtorDefaults, '|');
  }
  // Changes to the data have to come before this call, since the table is filled here. The default
  // rows 0, 2 and 3 of the statement become rows 0, 1 and 2 of the table. A second call replaces
  // the dialog but keeps host and screen with all they have recorded.
  void Open(std::vector<std::int32_t> salesRows = {0, 2, 3}) {
    data.salesRows = std::move(salesRows);
    dialog = std::make_unique<DebtorDialog>(data, kDialogStatement, host, host, screen);
    // A failed assertion leaves only this helper, not the test that called it; the same holds for
    // the helper that edits a cell.
    ASSERT_TRUE(dialog->OnInitDialog());
  }
  CellTable& Table() { return dialog->Table(); }
  std::string Text(int row, int column) { return Table().GetItemText(row, column); }
  // As the user edits a cell in place.
  void Edit(int row, int column, const std::string& text) {
    ASSERT_TRUE(Table().EndEdit(row, column, text)) << row << "," << column;
  }
  // The kit toggles the box, then the dialog hears of the click.
  void Click(int row, int column) {
    Table().ClickCheckbox(row, column);
    EXPECT_EQ(dialog->OnDebtorListClick(row, column), 0);
  }
  void Create() { dialog->RunCommand(DebtorDialog::kCreateButton); }
  // Counts refused attempts as well as successful ones, whereas the host's list of debtors holds
  // the created accounts only.
  int CreateCalls() const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), "CreateDebtor"));
  }

  DebtorData data;
  FailingHost host;
  ScriptedScreen screen;
  // Declared last and therefore destroyed first, while the data, host and screen it was given
  // still exist.
  std::unique_ptr<DebtorDialog> dialog;
};

TEST_F(DebtorDialogTest, ColumnsOfTheTable) {
  Open();
  // Stops the test here if the count is wrong, because the loop below reads the columns by index.
  ASSERT_EQ(Table().GetColumnCount(), 24);
  const Texts titles = {"Aktiv",         "Bezeichnung*", "Kundennummer", "Anrede",
                        "Firma",         "Name",         "Zusatz",       "Straße und Hausnummer",
                        "PLZ",           "Stadt",        "Land",         "Ansprechpartner",
                        "Telefon",       "Fax",          "E-Mail",       "Bankverbindung",
                        "BLZ",           "Kontonummer",  "IBAN/SWIFT",   "Einzug",
                        "Ziel in Tagen", "Mit Abzug",    "Skonto in %",  "Notizen"};
  const std::vector<int> widths = {40, 100, 100, 50,  100, 100, 100, 150, 50, 100, 100, 100,
                                   70, 70,  150, 150, 80,  80,  100, 50,  80, 60,  70,  500};
  for (int column = 0; column < 24; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(Table().Column(column).title, Entry(titles, column));
    EXPECT_EQ(Table().Column(column).width, Entry(widths, column));
    // These are the two day counts and the discount. The postcode in column 8 is checked as a
    // number too, but stays aligned to the left.
    const bool number = column >= 20 && column <= 22;
    EXPECT_EQ(Table().Column(column).alignment, number ? Alignment::Right : Alignment::Left);
    EXPECT_EQ(Table().Column(column).headerCheck, -1);
  }
}

TEST_F(DebtorDialogTest, ThreeSalesGiveThreeTickedProposals) {
  Open();
  ASSERT_EQ(Table().GetItemCount(), 3);
  // Columns 0 and 19 show boxes, so their texts are empty. The default map takes designation,
  // company and name from the same statement column, which is why the buyer appears three times in
  // a row. Columns 20 to 22 come from the default values, and fields that neither list names stay
  // empty.
  const std::vector<Texts> rows = {
      {"",
       "Max Muster",
       "",
       "",
       "Max Muster",
       "Max Muster",
       "c/o Büro",
       "Hauptstraße 1",
       "01067",
       "Dresden",
       "Deutschland",
       "",
       "+49 351 1",
       "",
       "max@example.de",
       "",
       "",
       "",
       "",
       "",
       "14",
       "7",
       "2,00",
       ""},
      {"",
       "Jürgen Müller",
       "",
       "",
       "Jürgen Müller",
       "Jürgen Müller",
       "",
       "Königsallee 27",
       "40212",
       "Düsseldorf",
       "Deutschland",
       "",
       "",
       "",
       "juergen@example.de",
       "",
       "",
       "",
       "",
       "",
       "14",
       "7",
       "2,00",
       ""},
      {"",
       "Zoë Weiß",
       "",
       "",
       "Zoë Weiß",
       "Zoë Weiß",
       "",
       "Am Mühlbach 3",
       "80331",
       "München",
       "Deutschland",
       "",
       "",
       "",
       "zoe@example.de",
       "",
       "",
       "",
       "",
       "",
       "14",
       "7",
       "2,00",
       ""},
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 24; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      std::optional<Cell> cell = Table().CellAt(row, column);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->text, Entry(Entry(rows, row), column));
      EXPECT_EQ(cell->textColour, Colour::WindowText());
      // The shading follows the row of the table, not of the statement: table row 1 is statement
      // row 2 and is still shaded.
      EXPECT_EQ(cell->background, row == 1 ? kOddRow : Colour::Window());
      EXPECT_EQ(cell->editable, column != 0 && column != 19);
      // 1 is a ticked box, 0 an empty one and -1 a cell without a box. "Aktiv" starts ticked, and
      // "Einzug" starts empty because its default value is "0".
      EXPECT_EQ(cell->check, column == 0 ? 1 : column == 19 ? 0 : -1);
    }
  }
}

TEST_F(DebtorDialogTest, EinzugTicksItsBoxByTheIntegerValueOfItsText) {
  struct Case {
    const char* value;
    std::int8_t check;
  };
  // The text is read as a number from its start, and any result other than 0 ticks the box. " 2
  // Tage" gives 2 and ticks it; "ja" has no leading digits, gives 0 and leaves it empty, as "00"
  // does.
  const Case cases[] = {{"0", 0},  {"1", 1}, {" 2 Tage", 1}, {"-1", 1},
                        {"ja", 0}, {"", 0},  {"00", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    data.defaults = {"Einzug", c.value};
    Open({0});
    EXPECT_EQ(Table().GetCheckbox(0, debtor_col::kDirectDebit), c.check);
    // The text of the default decides the box and is not shown beside it.
    EXPECT_EQ(Text(0, debtor_col::kDirectDebit), "");
    EXPECT_FALSE(Table().IsEditable(0, debtor_col::kDirectDebit));
  }
}

TEST_F(DebtorDialogTest, WithoutSalesOneEmptyRowWithoutBoxesThatCannotBeCreated) {
  Open({});
  ASSERT_EQ(Table().GetItemCount(), 1);
  for (int column = 0; column < 24; ++column) {
    EXPECT_EQ(Table().GetCheckbox(0, column), -1) << column;
    EXPECT_FALSE(Table().IsEditable(0, column)) << column;
    EXPECT_EQ(Text(0, column), "") << column;
  }
  // The row has no "Aktiv" box, yet it is checked like a ticked one. Only a box that the user has
  // cleared exempts a row, so the missing designation is what stops the command here.
  Create();
  EXPECT_EQ(screen.Texts(), Texts{"'Bezeichnung' fehlt Zeile 0"});
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Open);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(DebtorDialogTest, ClickOnAktivGreysTheRowAndTickingRestoresIt) {
  Open();
  Click(1, debtor_col::kActive);
  for (int column = 0; column < 24; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(Table().CellAt(1, column)->textColour, kGrey);
    // Only the colour of the text changes; the shading of the odd row must survive both clicks.
    EXPECT_EQ(Table().CellAt(1, column)->background, kOddRow);
    EXPECT_EQ(Table().CellAt(0, column)->textColour, Colour::WindowText());
    EXPECT_EQ(Table().CellAt(2, column)->textColour, Colour::WindowText());
  }
  EXPECT_EQ(Text(1, 1), "Jürgen Müller");  // the texts stay

  // A click on the "Einzug" box changes no colour.
  Click(0, debtor_col::kDirectDebit);
  // The box itself has changed, so the unchanged colour is not due to a click that was lost.
  EXPECT_EQ(Table().GetCheckbox(0, debtor_col::kDirectDebit), 1);
  EXPECT_EQ(Table().CellAt(0, 1)->textColour, Colour::WindowText());

  Click(1, debtor_col::kActive);
  for (int column = 0; column < 24; ++column) {
    EXPECT_EQ(Table().CellAt(1, column)->textColour, Colour::WindowText()) << column;
    EXPECT_EQ(Table().CellAt(1, column)->background, kOddRow) << column;
  }
  // A row of -1 means that the click hit no row. The handler has to return before it uses the
  // index.
  EXPECT_EQ(dialog->OnDebtorListClick(-1, 0), 0);
}

struct EditStep {
  int row, column;
  std::string text;
};
// Text that a cell must hold after the check. It can differ from what was typed, because the check
// writes trimmed and completed values back into the table.
struct CellAfter {
  int row, column;
  std::string text;
};

// Rows are checked from top to bottom, and within a row the order is designation, postcode, "Ziel
// in Tagen", "Mit Abzug", "Skonto in %". The first violation gives one message and ends the check.
// Values written back before that point stay changed, while those after it stay as typed.
TEST_F(DebtorDialogTest, ValidationStopsAtTheFirstViolationWithRowsFromZero) {
  struct Case {
    const char* name;
    std::vector<EditStep> edits;
    std::vector<int> untick;  // rows whose "Aktiv" box the user clears
    std::string message;      // "" when every row passes
    std::vector<CellAfter> after;
  };
  // The discount is sent as hundredths in 16 bits: "327,67" becomes 32767 and passes, "327,68"
  // would be 32768 and is refused. Short forms are completed first, so "2,5" becomes "2,50", ",5"
  // becomes "0,50" and an empty text "0,00". The day counts end at 32767 as well; "032767" passes
  // because the value counts and not the number of digits. An empty day count or postcode is
  // allowed and stays empty.
  const Case cases[] = {
      {"designation missing", {{1, 1, ""}}, {}, "'Bezeichnung' fehlt Zeile 1", {}},
      {"blank designation is not empty", {{1, 1, " "}}, {}, "", {{1, 1, " "}}},
      {"letter in the first row's terms",
       {{0, 20, "14a"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'Ziel in Tagen'",
       {{0, 20, "14a"}}},
      {"blanks around digits are trimmed",
       {{0, 20, " 30 "}, {2, 21, "\t5"}},
       {},
       "",
       {{0, 20, "30"}, {2, 21, "5"}}},
      {"earlier write-backs stay",
       {{0, 20, " 30 "}, {1, 8, " 40212 "}, {1, 20, " 10"}, {1, 21, "7 Tage"}},
       {},
       "Ungültiger Wert Zeile 1, Feld 'Mit Abzug'",
       {{0, 20, "30"}, {0, 22, "2,00"}, {1, 8, "40212"}, {1, 20, "10"}, {1, 21, "7 Tage"}}},
      {"empty terms pass",
       {{0, 20, ""}, {0, 21, ""}, {0, 22, ""}},
       {},
       "",
       {{0, 20, ""}, {0, 21, ""}, {0, 22, "0,00"}}},
      {"discount completed",
       {{0, 22, "3"}, {1, 22, "2,5"}, {2, 22, ",5"}},
       {},
       "",
       {{0, 22, "3,00"}, {1, 22, "2,50"}, {2, 22, "0,50"}}},
      {"discount with two commas",
       {{2, 22, "2,0,0"}},
       {},
       "Ungültiger Wert Zeile 2, Feld 'Skonto in %'",
       {{2, 22, "2,0,0"}}},
      {"designation before the number fields",
       {{0, 1, ""}, {0, 20, "x"}},
       {},
       "'Bezeichnung' fehlt Zeile 0",
       {}},
      {"postcode before the terms",
       {{0, 8, "SW1A 1AA"}, {0, 20, "x"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'PLZ'",
       {{0, 20, "x"}}},
      {"terms before the discount",
       {{0, 21, "x"}, {0, 22, "x"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'Mit Abzug'",
       {}},
      {"a cleared row is not checked", {{1, 1, ""}, {1, 20, "x"}}, {1}, "", {{1, 20, "x"}}},
      // Values that the host would receive as other numbers.
      {"three decimals",
       {{0, 22, "2,505"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'Skonto in %'",
       {{0, 22, "2,505"}}},
      {"thousands full stop",
       {{0, 22, "1.000"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'Skonto in %'",
       {{0, 22, "1.000"}}},
      {"minus inside", {{0, 22, "2-5"}}, {}, "Ungültiger Wert Zeile 0, Feld 'Skonto in %'", {}},
      {"leading minus", {{0, 22, "-2,00"}}, {}, "Ungültiger Wert Zeile 0, Feld 'Skonto in %'", {}},
      {"discount beyond 16 bits",
       {{0, 22, "327,68"}},
       {},
       "Ungültiger Wert Zeile 0, Feld 'Skonto in %'",
       {}},
      {"largest discount", {{0, 22, "327,67"}}, {}, "", {{0, 22, "327,67"}}},
      {"terms beyond 16 bits",
       {{2, 20, "70000"}},
       {},
       "Ungültiger Wert Zeile 2, Feld 'Ziel in Tagen'",
       {}},
      {"days beyond 16 bits",
       {{2, 21, "32768"}},
       {},
       "Ungültiger Wert Zeile 2, Feld 'Mit Abzug'",
       {}},
      {"largest terms", {{2, 20, "32767"}, {2, 21, "032767"}}, {}, "", {}},
      {"British postcode", {{1, 8, "SW1A 1AA"}}, {}, "Ungültiger Wert Zeile 1, Feld 'PLZ'", {}},
      {"Dutch postcode", {{1, 8, "1012 AB"}}, {}, "Ungültiger Wert Zeile 1, Feld 'PLZ'", {}},
      {"postcode beyond 32 bits",
       {{1, 8, "99999999999"}},
       {},
       "Ungültiger Wert Zeile 1, Feld 'PLZ'",
       {}},
      {"empty postcode", {{1, 8, ""}}, {}, "", {{1, 8, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen collects its messages, so it is emptied for each case; otherwise the message of
    // the case before would be counted again.
    screen = ScriptedScreen();
    Open();
    for (const EditStep& edit : c.edits) Edit(edit.row, edit.column, edit.text);
    for (int row : c.untick) Click(row, debtor_col::kActive);
    // The check is called directly and not through the button, so even the cases that pass must
    // leave the host without a call.
    EXPECT_EQ(dialog->ValidateDebtors(), c.message.empty());
    EXPECT_EQ(screen.Texts(), c.message.empty() ? Texts{} : Texts{c.message});
    // A violation beeps once, along with its message.
    EXPECT_EQ(screen.beeps, c.message.empty() ? 0 : 1);
    for (const CellAfter& cell : c.after) {
      EXPECT_EQ(Text(cell.row, cell.column), cell.text) << cell.row << "," << cell.column;
    }
  }
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(DebtorDialogTest, FailedValidationKeepsTheDialogOpenAndCreatesNothing) {
  Open();
  Edit(0, 20, "vierzehn");
  Create();
  EXPECT_EQ(screen.Texts(), Texts{"Ungültiger Wert Zeile 0, Feld 'Ziel in Tagen'"});
  EXPECT_EQ(screen.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Open);
  EXPECT_EQ(CreateCalls(), 0);
  // The wait cursor is shown before the check and taken back on this early way out too. A depth
  // other than 0 would leave the user with a waiting cursor in an open dialog.
  EXPECT_EQ(screen.waitCursorShown, 1);
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

TEST_F(DebtorDialogTest, ExactArgumentsOfOneRow) {
  Open({0});
  // The index of each text is its column. The empty texts at 0 and 19 stand for the two box
  // columns and are not entered.
  const Texts texts = {"",
                       " Muster & Co ",
                       "K-1",
                       "Herr",
                       "Muster GmbH",
                       "Max Muster",
                       "c/o Büro",
                       "Hauptstraße 1",
                       " 01067",
                       "Dresden",
                       "Deutschland",
                       "Erika",
                       "+49 1",
                       "+49 2",
                       "max@example.de",
                       "Sparkasse",
                       "85050300",
                       "4711",
                       "DE89370400440532013000",
                       "",
                       "30",
                       "",
                       "3",
                       "Stammkunde; \"VIP\""};
  for (int column = 1; column < 24; ++column) {
    // The "Einzug" cell cannot be edited, so the helper would report a failure there; its value is
    // set by the click below.
    if (column != 19) Edit(0, column, Entry(texts, column));
  }
  // The default "0" left this box empty, so one click ticks it and the host receives 1.
  Click(0, debtor_col::kDirectDebit);
  Create();
  ASSERT_EQ(host.debtors.size(), 1u);
  const DebtorArgs& a = host.debtors[0];
  EXPECT_EQ(a.arg1, 1);
  EXPECT_EQ(a.designation, " Muster & Co ");  // texts as they stand, untrimmed
  EXPECT_EQ(a.customerNumber, "K-1");
  EXPECT_EQ(a.salutation, "Herr");
  EXPECT_EQ(a.company, "Muster GmbH");
  EXPECT_EQ(a.name, "Max Muster");
  EXPECT_EQ(a.addition, "c/o Büro");
  EXPECT_EQ(a.street, "Hauptstraße 1");
  EXPECT_EQ(a.postcode, 1067);  // the leading zero is lost on the way
  EXPECT_EQ(a.city, "Dresden");
  EXPECT_EQ(a.country, "Deutschland");
  EXPECT_EQ(a.contactPerson, "Erika");
  EXPECT_EQ(a.phone, "+49 1");
  EXPECT_EQ(a.fax, "+49 2");
  EXPECT_EQ(a.email, "max@example.de");
  EXPECT_EQ(a.bank, "Sparkasse");
  EXPECT_EQ(a.bankCode, "85050300");
  EXPECT_EQ(a.accountNumber, "4711");
  EXPECT_EQ(a.ibanSwift, "DE89370400440532013000");
  EXPECT_EQ(a.termDays, 30);
  // An empty day count passes the check and reaches the host as 0.
  EXPECT_EQ(a.discountDays, 0);          // empty
  EXPECT_EQ(a.discountHundredths, 300);  // "3" became "3,00"
  EXPECT_EQ(a.notes, "Stammkunde; \"VIP\"");
  EXPECT_EQ(a.directDebit, 1);
  EXPECT_EQ(Text(0, 22), "3,00");
  // The check has trimmed the blank in front but kept the zero; the zero goes only when the text
  // is turned into a number for the host.
  EXPECT_EQ(Text(0, 8), "01067");
  EXPECT_EQ(screen.Texts(), Texts{"Ihre Konten wurden erzeugt."});
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Ok);
}

TEST_F(DebtorDialogTest, DefaultsReachTheHostAsNumbers) {
  Open({0});
  Create();
  ASSERT_EQ(host.debtors.size(), 1u);
  EXPECT_EQ(host.debtors[0].termDays, 14);
  EXPECT_EQ(host.debtors[0].discountDays, 7);
  // The default "2,00" is sent as hundredths, without a comma.
  EXPECT_EQ(host.debtors[0].discountHundredths, 200);
  EXPECT_EQ(host.debtors[0].directDebit, 0);
  EXPECT_EQ(host.debtors[0].postcode, 1067);
}

TEST_F(DebtorDialogTest, SummaryAfterEveryAttempt) {
  struct Case {
    const char* name;
    // Maps a designation to the error number with which the host refuses that account; the others
    // are created.
    std::map<std::string, std::int32_t> refusals;  // by designation
    std::vector<int> untick;
    Texts messages;
    int created;
  };
  // A refusal is reported at once and the loop goes on with the next row. The closing message then
  // depends on the attempts: no refusal, some refused, or all refused. With rows 0 and 1 cleared,
  // the one refused attempt already counts as all. The position in the message is the row of the
  // table from 0, so it is 2 there and not 0. Without any attempt there is no refusal, and the
  // first message appears.
  const Case cases[] = {
      {"all created", {}, {}, {"Ihre Konten wurden erzeugt."}, 3},
      {"one of three refused",
       {{"Jürgen Müller", 7}},
       {},
       {"Kontoerstellung für Listenposition 1 gescheitert.\nFehlernummer 7\n\n(Fehlertext 7)",
        "Fehler:\nEinige Konten konnten nicht erzeugt werden."},
       2},
      {"all refused",
       {{"Max Muster", 5}, {"Jürgen Müller", 10000}, {"Zoë Weiß", -2}},
       {},
       {"Kontoerstellung für Listenposition 0 gescheitert.\nFehlernummer 5\n\n(Fehlertext 5)",
        "Kontoerstellung für Listenposition 1 gescheitert.\nFehlernummer 10000\n\n"
        "(Fehlertext 10000)",
        "Kontoerstellung für Listenposition 2 gescheitert.\nFehlernummer -2\n\n(Fehlertext -2)",
        "Fehler:\nKonten konnten nicht erzeugt werden."},
       0},
      {"the one attempt refused",
       {{"Zoë Weiß", 9}},
       {0, 1},
       {"Kontoerstellung für Listenposition 2 gescheitert.\nFehlernummer 9\n\n(Fehlertext 9)",
        "Fehler:\nKonten konnten nicht erzeugt werden."},
       0},
      {"no row ticked", {{"Max Muster", 5}}, {0, 1, 2}, {"Ihre Konten wurden erzeugt."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host outlives the cases, while the dialog is built anew for each, so its records are
    // cleared by hand.
    host.debtors.clear();
    host.calls.clear();
    host.debtorRefusals = c.refusals;
    screen = ScriptedScreen();
    Open();
    for (int row : c.untick) Click(row, debtor_col::kActive);
    Create();
    EXPECT_EQ(screen.Texts(), c.messages);
    for (const auto& message : screen.messages) EXPECT_EQ(message.buttons, MsgButtons::Ok);
    EXPECT_EQ(static_cast<int>(host.debtors.size()), c.created);
    // Each ticked row is tried exactly once, whether the host accepts or refuses it; cleared rows
    // are not sent.
    EXPECT_EQ(CreateCalls(), 3 - static_cast<int>(c.untick.size()));
    // The dialog closes with Ok even if accounts were refused. Only a failed check or an exception
    // from the host keeps it open.
    EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Ok);
  }
}

TEST_F(DebtorDialogTest, HostFailureEndsTheHandlerAndLeavesTheDialogOpen) {
  // The first call succeeds, the second throws, and the third row is not tried any more.
  host.failAt = 1;
  Open();
  Create();
  EXPECT_EQ(host.debtors.size(), 1u);  // the first account stays created
  // The error is the only message: the exception skips the closing summary as well as the report
  // for the row.
  ASSERT_EQ(screen.messages.size(), 1u);
  EXPECT_EQ(screen.messages[0].text, "Interner Anwendungsfehler.");
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Stop);
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Open);
  EXPECT_EQ(CreateCalls(), 1);  // the failing call ended the loop
  // The wait cursor must be taken back when an exception ends the handler, too.
  EXPECT_EQ(screen.waitCursorDepth, 0);
}

TEST_F(DebtorDialogTest, HostFailureWhileAskingForTheErrorText) {
  // The refusal of the first row makes the dialog ask the host for the error text, and that second
  // call is the one that throws.
  host.debtorRefusals = {{"Max Muster", 5}};
  host.failErrorText = true;
  Open();
  Create();
  // Neither the refusal nor the summary is shown, only the text of the exception.
  EXPECT_EQ(screen.Texts(), Texts{"Verbindung verloren"});
  EXPECT_EQ(screen.messages[0].icon, MsgIcon::Stop);
  EXPECT_TRUE(host.debtors.empty());
  // The refused call was recorded before the exception, and the two rows after it are not tried.
  EXPECT_EQ(CreateCalls(), 1);
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Open);
}

TEST_F(DebtorDialogTest, CancelCreatesNothing) {
  Open();
  dialog->RunCommand(DebtorDialog::kCancelButton);
  EXPECT_EQ(dialog->GetResult(), DebtorDialog::Result::Cancel);
  EXPECT_TRUE(host.calls.empty());
  // Cancelling asks nothing and reports nothing, although three ticked rows are waiting.
  EXPECT_TRUE(screen.messages.empty());
}

}  // namespace
