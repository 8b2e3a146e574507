#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

// For --screenshot, a run that no one watches: every message box that appears is grabbed and
// answered with its default button at once, so that nothing waits for a click, and the saved
// picture shows the window with those boxes over it, as a user would have seen them.
class StartupScreenshot : public QObject {
 public:
  // Watches the application's message boxes from now until destruction.
  explicit StartupScreenshot(QString path);
  ~StartupScreenshot() override;

  void SetWindowPicture(const QPixmap& picture) { window_ = picture; }
  // How many message boxes were answered.
  int AnsweredBoxes() const { return static_cast<int>(boxes_.size()); }
  // Saves the picture as PNG: the window (if it was grabbed) with the boxes over its middle,
  // each further one a step lower and to the right; the boxes alone when there is no window.
  bool Save() const;

  // The added part of the exit status when a box was answered.
  static constexpr int kExitMessageShown = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString path_;
  QPixmap window_;
  std::vector<QPixmap> boxes_;
};
