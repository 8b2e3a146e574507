#include "kit/qt/QtScreen.h"

#include "kit/qt/ProgressDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

namespace {

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Exclamation:
    case MsgIcon::ByButtons:
      break;
  }
  return QMessageBox::Warning;
}

QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

MsgAnswer FromQtButton(int button, MsgButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return MsgAnswer::Ok;
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      break;
  }
  // Closed without a button (Escape, close box): the box's cancelling answer.
  switch (buttons) {
    case MsgButtons::YesNo:
      return MsgAnswer::No;
    case MsgButtons::OkCancel:
      return MsgAnswer::Cancel;
    case MsgButtons::Ok:
      break;
  }
  return MsgAnswer::Ok;
}

}  // namespace

MsgAnswer QtScreen::ShowMessageBox(QWidget* parent, const QString& caption, std::string_view text,
                                   MsgButtons buttons, MsgIcon icon) {
  QMessageBox box(ToQtIcon(EffectiveIcon(buttons, icon)), caption,
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  ToQtButtons(buttons), parent);
  box.setTextFormat(Qt::PlainText);  // texts such as "<...>" are shown as written
  if (buttons == MsgButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  // The first button is the default, as on the desktop the module comes from: Enter answers OK
  // or Yes whatever order the desktop's style puts the buttons in.
  box.setDefaultButton(buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
  // A box waits for the user: it shows the arrow even in the middle of an action that shows the
  // wait cursor, and the wait cursor returns after it.
  const bool waiting = QApplication::overrideCursor() != nullptr;
  if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
  // The box may come in the middle of a long action: no progress dialog covers it.
  const ProgressDialog::QuestionOpen asking;
  const int answer = box.exec();
  if (waiting) QApplication::restoreOverrideCursor();
  return FromQtButton(answer, buttons);
}

MsgAnswer QtScreen::ShowMessage(std::string_view text, MsgButtons buttons, MsgIcon icon) {
  return ShowMessageBox(
      parent_,
      QString::fromUtf8(kMessageCaption.data(), static_cast<qsizetype>(kMessageCaption.size())),
      text, buttons, icon);
}

QString QtScreen::NameFilter(const FileFilter& filter) {
  QString entry = QString::fromStdString(filter.description);
  const QString pattern = QString::fromStdString(filter.pattern);
  // The dialog shows the entry without its last parenthesised part and filters by that part.
  return entry + QStringLiteral(" (") + (pattern == QStringLiteral("*.*") ? "*" : pattern) + ")";
}

std::optional<std::string> QtScreen::ChooseFileToOpen(const OpenFileRequest& request) {
  QStringList filters;
  for (const FileFilter& filter : request.filters) filters << NameFilter(filter);
  QFileDialog dialog(parent_, QString::fromStdString(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters(filters);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first().toStdString();
}

bool QtScreen::OpenWithDefaultApplication(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtScreen::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtScreen::Beep() {
  QApplication::beep();
}

std::unique_ptr<Progress> QtScreen::StartProgress(std::string_view label) {
  return std::make_unique<ProgressDialog>(
      parent_, QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
}
