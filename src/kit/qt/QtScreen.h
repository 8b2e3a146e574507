#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "kit/Screen.h"

// The screen on a Qt desktop: message boxes, the file-open dialog, the desktop's "open", the wait
// cursor and the beep. Boxes are modal on top of the window given with SetParentWindow.
class QtScreen : public Screen {
 public:
  void SetParentWindow(QWidget* window) { parent_ = window; }

  MsgAnswer ShowMessage(std::string_view text, MsgButtons buttons,
                        MsgIcon icon = MsgIcon::ByButtons) override;
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) override;
  bool OpenWithDefaultApplication(const std::string& path) override;
  void SetWaitCursor(bool on) override;
  void Beep() override;
  std::unique_ptr<Progress> StartProgress(std::string_view label) override;

  // A message box with any caption; the boxes before the application is named use it.
  static MsgAnswer ShowMessageBox(QWidget* parent, const QString& caption, std::string_view text,
                                  MsgButtons buttons, MsgIcon icon);
  // One entry of the file dialog's type list. "*.*" matches every file there, as it does on the
  // desktop the module comes from, not only names with a dot.
  static QString NameFilter(const FileFilter& filter);

 private:
  QPointer<QWidget> parent_;
};
