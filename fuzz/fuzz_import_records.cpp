// A statement file, with fixed settings and rules, through the import and the posting run into a
// host that answers like the demo books: every record line the module hands over must pass
// quorva's record parser. A row the module cannot post must be refused by the module first, by
// the row check or by the record builder, naming it. Rows the row check fails, and rows of
// another year than the books', are deactivated before posting, as the user would, so that the
// rest reach the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "RecordParser.h"
#include "TextChecks.h"
#include "config/IniFile.h"
#include "config/Rules.h"
#include "contract/HostLimits.h"
#include "import/ImportColumns.h"
#include "kit/Screen.h"
#include "session/ImportSession.h"
#include "text/Text.h"

namespace {

constexpr std::int16_t kBookingYear = 2012;
constexpr std::int32_t kFirstNumber = 170;

// The demo books: accounts and their tax keys (3400 input tax, 8400 output tax), range "RE".
const std::map<std::int32_t, std::int16_t> kAccounts = {{1000, 0}, {1200, 0}, {1210, 0},
                                                        {1360, 0}, {3400, 9}, {4970, 0},
                                                        {4980, 0}, {8300, 0}, {8400, 3}};

// Takes a batch only when quorva's parser takes every line, with one head line per posted row.
class DemoBooks : public Host {
 public:
  bool IsAttached() const override { return true; }
  std::int16_t GetBookingYear() override { return kBookingYear; }
  std::string GetErrorText(std::int16_t) override { return {}; }
  std::string GetDocumentRange(std::int16_t first) override { return first ? "RE" : ""; }
  std::int32_t GetDocumentNumber(const std::string& range) override {
    return range == "RE" ? kFirstNumber : 0;
  }
  bool IncrementDocumentNumber(const std::string&) override { return false; }
  std::int16_t AccountExists(std::int32_t account) override {
    return kAccounts.contains(account) ? 1 : 0;
  }
  std::int32_t GetAccountBalance(std::int32_t, std::int16_t&) override { return 0; }
  AccountInfo GetAccountInfo(std::int32_t account) override {
    AccountInfo info;
    const auto found = kAccounts.find(account);
    if (found == kAccounts.end()) {
      info.result = 1;
    } else {
      info.taxKey = found->second;
    }
    return info;
  }
  std::int16_t AddBookingsToBatch(const std::string& records) override {
    ParsedHeadLines(records);
    return 0;
  }
  std::int16_t PostBatch(const std::string& records, const std::string& range,
                         std::int32_t firstNumber, std::int32_t count,
                         const std::vector<PostedRowKey>& rows) override {
    FUZZ_CHECK(range == "RE");
    FUZZ_CHECK(count == 0 || firstNumber == kFirstNumber);
    FUZZ_CHECK(ParsedHeadLines(records) == static_cast<std::size_t>(count));
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(count));
    // As quorva refuses the batch for a code it would not store.
    for (const PostedRowKey& row : rows) {
      FUZZ_CHECK(row.code.size() <= host_limits::kMaxTextBytes);
      FUZZ_CHECK(!text_checks::FindForbiddenChar(row.code));
    }
    return 0;
  }
  std::vector<std::optional<PostedTransaction>> FindPostedRows(
      const std::vector<PostedRowKey>& rows) override {
    return std::vector<std::optional<PostedTransaction>>(rows.size());
  }
  std::int32_t CreateDebtor(const DebtorArgs&) override { return kNoHostRefusal; }

 private:
  static std::size_t ParsedHeadLines(const std::string& records) {
    static const RecordContext kBooks = [] {
      RecordContext books;
      for (const auto& [account, taxKey] : kAccounts) books.accounts.insert(account);
      books.ranges.insert("RE");
      return books;
    }();
    const ParseResult parsed = ParseRecords(records, kBooks);
    if (const auto* refusal = std::get_if<host_errors::Refusal>(&parsed)) {
      std::fprintf(stderr, "host refuses line %zu, field %d: error %d\n", refusal->line,
                   refusal->field, refusal->number);
    }
    FUZZ_CHECK(std::holds_alternative<std::vector<RecordLine>>(parsed));
    std::size_t heads = 0;
    for (const RecordLine& line : std::get<std::vector<RecordLine>>(parsed)) heads += !line.split;
    return heads;
  }
};

// Answers "Ja" to booking rows again; shows nothing.
class QuietScreen : public Screen {
 public:
  MsgAnswer ShowMessage(std::string_view, MsgButtons buttons, MsgIcon) override {
    return buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
  }
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest&) override { return {}; }
  bool OpenWithDefaultApplication(const std::string&) override { return false; }
  void SetWaitCursor(bool) override {}
  void Beep() override {}
};

class FixedInputs : public SessionInputs {
 public:
  AccountFieldTexts AccountTexts() const override { return {"1210", "1360", "4970"}; }
  std::string RangeText() const override { return "RE"; }
};

// The session's files in a folder of their own, removed at exit.
struct Folder {
  Folder() {
    char name[] = "/tmp/fuzz_import_records.XXXXXX";
    FUZZ_CHECK(mkdtemp(name) != nullptr);
    path = name;
  }
  ~Folder() {
    std::error_code ignored;  // a leftover folder in /tmp is all that a failure leaves
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

struct Setup {
  Folder folder;
  FixedInputs inputs;
  std::unique_ptr<ImportSession> session;
  QuietScreen screen;
  std::filesystem::path statement = folder.path / "statement.csv";

  Setup() {
    const SessionFiles files = SessionFiles::In(folder.path);
    FUZZ_CHECK(
        WriteIniStrings(files.rules, rules::kSection,
                        {{"1", "verkauf|8400|"}, {"2", "kauf|3400|"}, {"3", "kauf|4980|Porto"}}));
    session = std::make_unique<ImportSession>(inputs, files);
    session->Attach(std::make_unique<DemoBooks>());
    session->InsertTableColumns();
    session->SetTodayForRecords("14.03.2012");
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// What the user does before posting: takes out the rows that fail the check or lie in another
// year than the books'.
void DeactivateRowsNotToPost(ImportSession& session) {
  const ImportContext context = session.MakeContext();
  for (int row = 0; row < session.Rows().Count(); ++row) {
    if (!session.IsRowActive(row)) continue;
    const bool passes = session.CheckRow(row, context).passed;
    const int year = ReadDecimalInt(LastCodePoints(session.Rows().Date(row), 4));
    if (!passes || year != kBookingYear) {
      session.TakeEdit({CellEdit::Kind::Check, row, col::kActive, {}, 0});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  {
    std::ofstream out(setup.statement, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
  }
  ImportSession& session = *setup.session;
  FUZZ_CHECK(session.LoadStatement(setup.statement.string()) == StatementReadResult::Read);
  session.Fill();
  DeactivateRowsNotToPost(session);

  const PostingOutcome outcome = session.Post(setup.screen);
  // The rows left pass the check and lie in the books' year; accounts come from the fields and
  // the rules, all in the books. What may still stop the run: a currency other than EUR, or a
  // text the builder refuses with its message.
  FUZZ_CHECK(outcome.result == PostingResult::Posted ||
             outcome.result == PostingResult::ForeignCurrency ||
             outcome.result == PostingResult::RecordRefused);
  return 0;
}
