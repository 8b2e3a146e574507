#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>
#include <memory>

#include "kit/Progress.h"

// Progress on a Qt desktop: a modal dialog with "Abbrechen", shown only once the action looks to
// take longer than about a second. While it shows, each step lets the dialog take its clicks.
// A question asked in the middle of the action (a message box) is never covered: while one is
// open no progress dialog shows, and the time it waits for its answer does not count.
class ProgressDialog : public Progress {
 public:
  ProgressDialog(QWidget* parent, const QString& label);
  ~ProgressDialog() override;
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  bool Advance(std::size_t done, std::size_t total) override;
  void EndCancelling() override;

  // For the life of the object a question is open: every progress dialog is hidden, and each one
  // that showed before shows again once the last question is answered.
  class QuestionOpen {
   public:
    QuestionOpen();
    ~QuestionOpen();
    QuestionOpen(const QuestionOpen&) = delete;
    QuestionOpen& operator=(const QuestionOpen&) = delete;
  };

 private:
  bool LooksLong(std::size_t done, std::size_t total) const;
  void Hide();
  void Resume();

  std::unique_ptr<QProgressDialog> dialog_;
  QElapsedTimer clock_;  // since the first step, or since the last question was answered
  bool cancellable_ = true;
  bool shown_ = false;  // the dialog is up, or was up when a question hid it
};
