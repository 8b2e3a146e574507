// Every entry of the booking-case table against what the import does with a row of that case:
// its text, its settings list, detection on its amounts, the default accounts, the row check, the
// records and the debtors. A new case is held to the same.
#include "import/BookingCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InMemoryImport.h"
#include "config/IniFile.h"
#include "debtors/DebtorData.h"
#include "import/ImportColumns.h"
#include "import/ImportContext.h"
#include "posting/PostingCheck.h"
#include "support/FakeHost.h"
#include "support/TempFolder.h"
#include "text/Text.h"

namespace {

// Four rows of the type "Treffer": gross plus and minus, each without and with a fee.
StatementTable FourAmounts() {
  std::vector<std::vector<std::string>> rows;
  int code = 0;
  for (const char* gross : {"10,00", "-10,00"}) {
    for (const char* fee : {"", "-0,35"}) {
      rows.push_back({"01.01.2012", "Kim", "Treffer", "Abgeschlossen", gross, fee,
                      "T" + std::to_string(++code)});
    }
  }
  return MakeStatement({"Datum", "Name", "Art", "Status", "Brutto", "Gebühr", "Transaktionscode"},
                       rows);
}

// Settings in which only this case's list can match, holding ownList.
UserSettings OnlyThisCase(const BookingCase& booking, std::string_view ownList) {
  UserSettings user = FirstStartSettings();
  for (const BookingCase& other : kBookingCases) {
    SetCaseList(user, other.criteria.key, &other == &booking ? ownList : "Art|nie");
  }
  return user;
}

// Rules: first one of every other rule group's kind, then one of this case's own.
std::vector<std::string> RulesNaming(const BookingCase& booking) {
  std::vector<std::string> rules;
  for (const BookingCase& other : kBookingCases) {
    if (other.rules == RuleGroup::None || other.rules == booking.rules) continue;
    rules.push_back("0" + std::to_string(rules.size() + 1) + "|" + std::string(other.text) +
                    "|8300|");
  }
  rules.push_back("0" + std::to_string(rules.size() + 1) + "|" + std::string(booking.text) +
                  "|4980|");
  return rules;
}

// What the row check reads of a row that shows these cells; the amounts as their texts.
RowEntries EntriesOf(const PostingRow& cells) {
  return {cells.debit,       cells.credit,     cells.feeAccount, cells.date,
          cells.bookingText, {0, cells.gross}, {0, cells.fee}};
}

class BookingCaseTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  const BookingCase& Case() const { return kBookingCases.at(GetParam()); }
};

TEST_P(BookingCaseTest, TextNamesTheCaseBothWays) {
  const BookingCase& booking = Case();
  EXPECT_EQ(FindBookingCase(booking.kind), &booking);
  EXPECT_EQ(CaseText(booking.kind), booking.text);
  EXPECT_EQ(CaseKindOf(booking.text), booking.kind);
  EXPECT_EQ(CaseKindOf(LowerAZ(booking.text)), booking.kind);
}

TEST_P(BookingCaseTest, SettingsReadItsListAndGiveTheMarkerWithoutOne) {
  const BookingCase& booking = Case();
  TempFolder folder;
  const SettingsFile file(folder / "settings.ini");
  EXPECT_EQ(file.ReadUserSettings().CaseCriteria(booking.criteria.key), booking.criteria.marker);
  ASSERT_TRUE(WriteIniString(file.Path(), settings::kUserSection, booking.criteria.key, "Art|x"));
  EXPECT_EQ(file.ReadUserSettings().CaseCriteria(booking.criteria.key), "Art|x");
}

TEST_P(BookingCaseTest, DetectedOnItsListAndAmounts) {
  const BookingCase& booking = Case();
  const StatementTable statement = FourAmounts();
  int fitting = 0;
  // Its list names the rows; an empty list or its marker leaves it to the amounts alone.
  for (std::string_view list :
       {std::string_view("Art|Treffer"), std::string_view(), booking.criteria.marker}) {
    SCOPED_TRACE(list);
    const ImportContext context(statement, OnlyThisCase(booking, list), kFirstStartRules,
                                kStartAccounts);
    fitting = 0;
    for (int row = 0; row < 4; ++row) {
      const bool fits = AmountsFit(booking.amounts, context.Amounts(row));
      fitting += fits ? 1 : 0;
      EXPECT_EQ(context.DetectCase(row), fits ? booking.kind : CaseKind::Ignore) << row;
    }
  }
  EXPECT_GT(fitting, 0);
  EXPECT_LT(fitting, 4);
}

// Every sign and fee a pattern may let the case take, as the extended form allows.
UserSettings AnyAmounts(const BookingCase& booking) {
  UserSettings user = OnlyThisCase(booking, "Art|Treffer|(Brutto)|beliebig|(Gebühr)|beliebig");
  user.extendedCasePatterns = true;
  return user;
}

TEST_P(BookingCaseTest, DefaultAccountsComeFromTheFieldsAndItsRules) {
  const BookingCase& booking = Case();
  const StatementTable statement = FourAmounts();
  const ImportContext context(statement, AnyAmounts(booking), RulesNaming(booking), kStartAccounts);
  // Its own rule's account, or the transit account for a case without rules.
  const std::string counter = booking.rules == RuleGroup::None ? "1360" : "4980";
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const RowAmounts amounts = context.Amounts(row);
    ASSERT_EQ(context.DetectCase(row), booking.kind);
    const std::string text = context.BookingText(row);
    EXPECT_EQ(context.DefaultDebitAccount(booking.kind, amounts, text),
              amounts.grossNegative ? counter : "1210");
    EXPECT_EQ(context.DefaultCreditAccount(booking.kind, amounts, text),
              amounts.grossNegative ? "1210" : counter);
    const bool split = RowRecordShape(booking, amounts.feeNonZero) == RecordShape::SplitWithFee;
    EXPECT_EQ(context.DefaultFeeAccount(booking.kind, amounts), split ? "4970" : "");
  }
}

TEST_P(BookingCaseTest, ItsDefaultRowPassesTheCheckAndGetsItsRecords) {
  const BookingCase& booking = Case();
  const StatementTable statement = FourAmounts();
  const ImportContext context(statement, AnyAmounts(booking), RulesNaming(booking), kStartAccounts);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const RowAmounts amounts = context.Amounts(row);
    const std::string text = context.BookingText(row);
    PostingRow cells{booking.kind,
                     context.DefaultDebitAccount(booking.kind, amounts, text),
                     context.DefaultCreditAccount(booking.kind, amounts, text),
                     context.DefaultFeeAccount(booking.kind, amounts),
                     "01.01.2012",
                     amounts.grossText,
                     amounts.feeText,
                     text};
    const RowVerdict verdict = context.CheckRow(row, booking.text, EntriesOf(cells));
    EXPECT_TRUE(verdict.checked);
    // A fee that its records have no line for cannot be booked.
    const RecordShape shape = RowRecordShape(booking, amounts.feeNonZero);
    if (amounts.feeNonZero && shape == RecordShape::OneLine) {
      EXPECT_FALSE(verdict.passed);
      EXPECT_EQ(verdict.reason, RowReason::FeeInvalid);
      continue;
    }
    EXPECT_TRUE(verdict.passed) << static_cast<int>(verdict.reason);
    // The account from the rules is the one the user completes, against PayPal's.
    const int ruled = amounts.grossNegative ? col::kDebit : col::kCredit;
    EXPECT_EQ(verdict.note.column, booking.rules == RuleGroup::None ? -1 : ruled);
    EXPECT_EQ(verdict.ruleNumber, static_cast<int>(RulesNaming(booking).size()));

    // The fee account belongs to records that split off the fee, and only to those.
    PostingRow otherFeeAccount = cells;
    otherFeeAccount.feeAccount = cells.feeAccount.empty() ? "4970" : "";
    EXPECT_EQ(context.CheckRow(row, booking.text, EntriesOf(otherFeeAccount)).reason,
              RowReason::FeeAccountInvalid);

    EXPECT_EQ(RowRecords(cells), shape);
    FakeHost host;
    BookingRecordBuilder builder(host, {"RE", "14.03.2012", "Erlöse", "Paypal Gebühren"});
    std::string records;
    ASSERT_TRUE(BuildRowRecords(builder, cells, row, 0, records)) << builder.Refusal();
    EXPECT_EQ(std::count(records.begin(), records.end(), '\n'),
              shape == RecordShape::SplitWithFee ? 3 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCase, BookingCaseTest,
                         ::testing::Range<std::size_t>(0, kBookingCases.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& test) {
                           return "Case" + std::to_string(test.param);
                         });

// The kinds that are no case: nothing is booked, checked or proposed for them.
TEST(BookingCaseKindsTest, NoneAndIgnoreAreNoBookingCases) {
  for (CaseKind kind : {CaseKind::None, CaseKind::Ignore}) {
    EXPECT_EQ(FindBookingCase(kind), nullptr);
    PostingRow cells{kind, "1210", "1360", "", "01.01.2012", "5,00", "", "x"};
    EXPECT_EQ(RowRecords(cells), std::nullopt);
    EXPECT_FALSE(CheckImportRow(EntriesOf(cells), kind, {}, {}, 0, "").checked);
  }
}

// The rows a source shows under these "Fallart" texts, all active and passing.
class CaseTexts : public RowSource {
 public:
  explicit CaseTexts(std::vector<std::string> texts) : texts_(std::move(texts)) {}
  int RowCount() const override { return static_cast<int>(texts_.size()); }
  bool IsRowActive(int) const override { return true; }
  bool CheckRow(int) override { return true; }
  CaseKind Case(int row) const override {
    return CaseKindOf(texts_.at(static_cast<std::size_t>(row)));
  }

 private:
  std::vector<std::string> texts_;
};

TEST(BookingCaseKindsTest, DebtorsComeFromTheCasesThatGiveThem) {
  std::vector<std::string> texts = {"ignorieren", ""};
  std::vector<std::int32_t> expected;
  for (const BookingCase& booking : kBookingCases) {
    if (booking.givesDebtors) expected.push_back(static_cast<std::int32_t>(texts.size()));
    texts.emplace_back(booking.text);
  }
  ASSERT_FALSE(expected.empty());
  CaseTexts rows(texts);
  TempFolder folder;
  EXPECT_EQ(CollectDebtorData(rows, SettingsFile(folder / "settings.ini")).salesRows, expected);
}

}  // namespace
