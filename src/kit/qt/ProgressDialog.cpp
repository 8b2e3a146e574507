#include "kit/qt/ProgressDialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <vector>

namespace {
// An action this long or longer shows its progress; shorter ones go by without a dialog.
constexpr qint64 kShowAfterMilliseconds = 1000;
// Before this, too little has happened to tell how long the rest takes.
constexpr qint64 kEstimateAfterMilliseconds = 50;
// The dialog counts in int: steps are scaled into this range.
constexpr std::size_t kScale = 1000;

// Everything here runs on the one user-interface thread, as the message boxes do. A message box
// can come from any code in the middle of an action, so the progress dialogs that are alive and
// the questions that are open are known in one place.
std::vector<ProgressDialog*>& LiveDialogs() {
  static std::vector<ProgressDialog*> dialogs;
  return dialogs;
}
int openQuestions = 0;

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Abbrechen"), 0,
                                                static_cast<int>(kScale), parent)) {
  dialog_->setWindowTitle(QStringLiteral("Brisolux"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  // The dialog never shows by its own clock, whose timer would fire inside a message box's event
  // loop and cover the box: Advance decides.
  dialog_->setMinimumDuration(INT_MAX);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // Escape closes a dialog by rejecting it: for this one that is a cancel too.
  QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), &QProgressDialog::cancel);
  LiveDialogs().push_back(this);
}

ProgressDialog::~ProgressDialog() {
  std::erase(LiveDialogs(), this);
}

bool ProgressDialog::Advance(std::size_t done, std::size_t total) {
  const std::size_t scaled = total == 0 ? 0 : std::min(done, total) * kScale / total;
  if (!clock_.isValid()) {
    clock_.start();
    dialog_->setValue(0);  // the dialog's own clock, which tells its steps apart, starts too
  }
  if (!shown_ && openQuestions == 0 && LooksLong(scaled, kScale)) {
    shown_ = true;
    dialog_->show();
  }
  dialog_->setValue(static_cast<int>(scaled));
  // A shown dialog takes its clicks here (the cancel); a hidden one has none to take.
  if (dialog_->isVisible()) QCoreApplication::processEvents();
  return !cancellable_ || !dialog_->wasCanceled();
}

bool ProgressDialog::LooksLong(std::size_t done, std::size_t total) const {
  const qint64 elapsed = clock_.elapsed();
  if (elapsed >= kShowAfterMilliseconds) return true;
  if (elapsed <= kEstimateAfterMilliseconds || done == 0) return false;
  const auto rest = static_cast<qint64>(total - std::min(done, total));
  return elapsed * rest / static_cast<qint64>(done) >= kShowAfterMilliseconds;
}

void ProgressDialog::EndCancelling() {
  cancellable_ = false;
  // Without its button; a close of the dialog from now on is not taken as a cancel.
  dialog_->setCancelButton(nullptr);
  if (dialog_->isVisible()) QCoreApplication::processEvents();
}

void ProgressDialog::Hide() {
  dialog_->hide();
}

void ProgressDialog::Resume() {
  if (shown_) {
    dialog_->show();
  } else if (clock_.isValid()) {
    clock_.start();  // the wait for the answer was no work
  }
}

ProgressDialog::QuestionOpen::QuestionOpen() {
  if (openQuestions++ > 0) return;
  for (ProgressDialog* dialog : LiveDialogs()) dialog->Hide();
}

ProgressDialog::QuestionOpen::~QuestionOpen() {
  if (--openQuestions > 0) return;
  for (ProgressDialog* dialog : LiveDialogs()) dialog->Resume();
}
