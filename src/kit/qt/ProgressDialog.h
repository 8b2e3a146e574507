#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>
#include <memory>

#include "kit/Progress.h"

// Progress on a Qt desktop: a modal dialog with "Abbrechen", shown only once the action looks to
// take longer than about a second. While it shows, each step lets the dialog take its clicks.
class ProgressDialog : public Progress {
 public:
  ProgressDialog(QWidget* parent, const QString& label);
  bool Advance(std::size_t done, std::size_t total) override;
  void EndCancelling() override;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
  bool cancellable_ = true;
  bool started_ = false;
};
