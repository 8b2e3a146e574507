// The questions of a load on a real X server (Xvfb, the xcb platform, no window manager), answered
// as a user answers them: the pointer moved onto "Ja" or "Nein" and clicked, or the keyboard, all
// through the X server (xdotool). The answer comes only after the second at which a load shows
// its progress: no progress dialog may cover the box meanwhile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDisplay.h"
#include "app/qt/CImportApp.h"
#include "app/qt/ImportWindow.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "import/ImportColumns.h"
#include "kit/qt/QtScreen.h"
#include "support/ChildProcess.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The display and the application for the whole program; the application goes first, so that it
// does not see its server die.
class DesktopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<VirtualDisplay>();
    setenv("DISPLAY", display_->Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    application_.reset();
    display_.reset();
  }

 private:
  int argc_ = 1;
  char name_[13] = "test_desktop";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kDesktop =
    ::testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// Past the second after which a load shows its progress.
constexpr int kAnswerAfterMs = 1500;
// A box that a click did not close by then never will.
constexpr int kClickTakesAtMostMs = 5000;

QProgressDialog* ShownProgressDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QProgressDialog*>(widget);
    if (dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

void Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"/usr/bin/xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProcessResult result = RunProcess(command);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// How the user answers the question.
enum class Answer { ClickYes, ClickNo, AltN, Enter };

// Answers every message box that opens, the way a user would: the layout question with answer,
// every other box with a click on its one button. Each box first waits kAnswerAfterMs.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(Answer answer) : answer_(answer) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(20);
  }
  const std::vector<std::string>& Texts() const { return texts_; }
  const QPixmap& QuestionScreen() const { return questionScreen_; }

 private:
  void Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (busy_ || !box || box == answered_) return;
    busy_ = true;
    texts_.push_back(box->text().toStdString());
    QTest::qWait(kAnswerAfterMs);
    EXPECT_EQ(ShownProgressDialog(), nullptr) << "a progress dialog covers: " << texts_.back();
    EXPECT_EQ(QApplication::activeModalWidget(), box);
    const bool question = box->standardButtons().testFlag(QMessageBox::Yes);
    if (question) questionScreen_ = QGuiApplication::primaryScreen()->grabWindow(0);
    Give(box, question);
    answered_ = box;
    // A box the input did not reach is closed here, so that the test ends and says so.
    QPointer<QMessageBox> open(box);
    QTimer::singleShot(kClickTakesAtMostMs, [open] {
      if (!open || !open->isVisible()) return;
      ADD_FAILURE() << "the box did not take the answer: " << open->text().toStdString();
      open->done(QMessageBox::No);
    });
    busy_ = false;
  }

  void Give(QMessageBox* box, bool question) {
    if (!question || answer_ == Answer::ClickYes || answer_ == Answer::ClickNo) {
      const QMessageBox::StandardButton which =
          !question ? QMessageBox::Ok
                    : (answer_ == Answer::ClickYes ? QMessageBox::Yes : QMessageBox::No);
      QAbstractButton* button = box->button(which);
      ASSERT_NE(button, nullptr);
      const QPoint at = button->mapToGlobal(button->rect().center());
      Xdotool(
          {"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
      return;
    }
    Xdotool({"key", "--clearmodifiers", answer_ == Answer::AltN ? "alt+n" : "Return"});
  }

  Answer answer_;
  QTimer timer_;
  bool busy_ = false;
  QPointer<QMessageBox> answered_;  // null again once that box is gone
  std::vector<std::string> texts_;
  QPixmap questionScreen_;
};

class LoadQuestionTest : public ::testing::TestWithParam<Answer> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadQtTranslations(translator_, QLocale(QLocale::German, QLocale::Germany)));
    QCoreApplication::installTranslator(&translator_);
    locator_.host = &host_;
    host_.bookingYear = 2025;
    host_.accounts[1210].balanceCents = 0;
    // Booking texts of the user's own, made for the old layout's type column "Art".
    SettingsFile(Settings()).WriteDefaultSettings();
    ASSERT_TRUE(WriteIniString(Settings(), settings::kUserSection, settings::kBookingTextColumns,
                               "Art|Name|Hinweis"));
    before_ = ReadBytes(Settings());
  }
  void TearDown() override {
    screen_.SetParentWindow(nullptr);
    window_.reset();
    QCoreApplication::removeTranslator(&translator_);
  }

  fs::path Settings() const { return fs::path(folder_.Path()) / "settings.ini"; }

  // Starts as brisolux STATEMENT does: the statement (today's activity download) named at start.
  void OpenWithStatement() {
    window_ = std::make_unique<ImportWindow>(screen_, folder_.Path());
    screen_.SetParentWindow(window_.get());
    window_->Logic().SetStartStatement(
        (fs::path(BRISOLUX_TEST_DATA) / "paypal-aktivitaeten-2025-01.csv").string());
    ASSERT_EQ(window_->Initialise(locator_), CImportDlg::InitResult::Attached);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->Logic().LoadUnfinished(); }, 20000));
  }

  QTranslator translator_;
  TempFolder folder_;
  QtScreen screen_;
  FakeHost host_;
  FakeHostLocator locator_;
  std::unique_ptr<ImportWindow> window_;
  std::string before_;
};

TEST_P(LoadQuestionTest, TheLayoutQuestionIsAnsweredAfterTheProgressWouldShow) {
  const Answer answer = GetParam();
  BoxAnswerer answerer(answer);
  OpenWithStatement();

  ASSERT_FALSE(answerer.Texts().empty());
  EXPECT_EQ(answerer.Texts().front().rfind("Dem Kontoauszug fehlt die Spalte 'Art'", 0), 0u)
      << answerer.Texts().front();
  const bool yes = answer == Answer::ClickYes || answer == Answer::Enter;
  const UserSettings now = SettingsFile(Settings()).ReadUserSettings();
  if (yes) {
    EXPECT_EQ(now.bookingTextColumns, "Typ|Name|Transaktionscode");
    EXPECT_TRUE(fs::exists(SettingsFile(Settings()).BackupPath()));
  } else {
    EXPECT_EQ(ReadBytes(Settings()), before_);
    EXPECT_FALSE(fs::exists(SettingsFile(Settings()).BackupPath()));
  }
  // Either way the statement is loaded: the first row is the bank's funding.
  const CellTable& table = window_->Logic().ImportTable();
  ASSERT_EQ(table.GetItemCount(), 34);
  EXPECT_EQ(table.GetItemText(0, col::kCase), "Umbuchung (ein)");
  EXPECT_EQ(ShownProgressDialog(), nullptr);

  if (answer == Answer::ClickNo) {
    const QString folder = QStringLiteral(BRISOLUX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    ASSERT_TRUE(answerer.QuestionScreen().save(folder + "/load-question-after-a-second.png"));
    ASSERT_TRUE(window_->grab().save(folder + "/load-question-answered-no.png"));
  }
}

std::string AnswerName(const ::testing::TestParamInfo<Answer>& answer) {
  switch (answer.param) {
    case Answer::ClickYes:
      return "ClickJa";
    case Answer::ClickNo:
      return "ClickNein";
    case Answer::AltN:
      return "AltN";
    case Answer::Enter:
      break;
  }
  return "Enter";
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndKeyboard, LoadQuestionTest,
                         ::testing::Values(Answer::ClickYes, Answer::ClickNo, Answer::AltN,
                                           Answer::Enter),
                         AnswerName);

}  // namespace
