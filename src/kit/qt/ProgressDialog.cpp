#include "kit/qt/ProgressDialog.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// An action this long or longer shows its progress; shorter ones go by without a dialog.
constexpr int kShowAfterMilliseconds = 1000;
// The dialog counts in int: steps are scaled into this range.
constexpr std::size_t kScale = 1000;
}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent, const QString& label)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Abbrechen"), 0,
                                                static_cast<int>(kScale), parent)) {
  dialog_->setWindowTitle(QStringLiteral("Brisolux"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumDuration(kShowAfterMilliseconds);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  // Escape closes a dialog by rejecting it: for this one that is a cancel too.
  QObject::connect(dialog_.get(), &QDialog::rejected, dialog_.get(), &QProgressDialog::cancel);
}

bool ProgressDialog::Advance(std::size_t done, std::size_t total) {
  const std::size_t scaled = total == 0 ? 0 : std::min(done, total) * kScale / total;
  // The first step starts the dialog's clock; it shows itself once the rest looks long.
  if (!started_) {
    dialog_->setValue(0);
    started_ = true;
  }
  if (scaled > 0) dialog_->setValue(static_cast<int>(scaled));
  return !cancellable_ || !dialog_->wasCanceled();
}

void ProgressDialog::EndCancelling() {
  cancellable_ = false;
  // Without its button; a close of the dialog from now on is not taken as a cancel.
  dialog_->setCancelButton(nullptr);
  if (dialog_->isVisible()) QCoreApplication::processEvents();
}
