#include "app/qt/StartupScreenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <utility>

namespace {

// How far each further box sits below and to the right of the one before.
constexpr int kCascadePx = 24;

// Where each picture goes: the window at the origin, the boxes centred over it and cascaded.
std::vector<QRect> Placements(const QPixmap& window, const std::vector<QPixmap>& boxes) {
  std::vector<QRect> places;
  const QPoint centre =
      window.isNull() ? QPoint(0, 0) : QRect(QPoint(0, 0), window.size()).center();
  if (!window.isNull()) places.emplace_back(QPoint(0, 0), window.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    QRect place(QPoint(0, 0), boxes[i].size());
    place.moveCenter(centre);
    const int step = kCascadePx * static_cast<int>(i);
    places.push_back(place.translated(step, step));
  }
  return places;
}

}  // namespace

StartupScreenshot::StartupScreenshot(QString path) : path_(std::move(path)) {
  qApp->installEventFilter(this);
}

StartupScreenshot::~StartupScreenshot() {
  qApp->removeEventFilter(this);
}

bool StartupScreenshot::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      // Once its event loop runs, so that the box is laid out and its answer ends that loop.
      QTimer::singleShot(0, box, [this, guarded = QPointer<QMessageBox>(box)] {
        if (!guarded) return;
        boxes_.push_back(guarded->grab());
        if (QAbstractButton* answer = guarded->defaultButton()) {
          answer->click();
        } else {
          guarded->reject();  // a box without buttons of ours: closed as by Escape
        }
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

bool StartupScreenshot::Save() const {
  const std::vector<QRect> places = Placements(window_, boxes_);
  QRect bounds;
  for (const QRect& place : places) bounds |= place;
  if (bounds.isEmpty()) return false;
  QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(QApplication::palette().window().color());
  QPainter painter(&picture);
  painter.translate(-bounds.topLeft());
  std::size_t next = 0;
  if (!window_.isNull()) painter.drawPixmap(places[next++].topLeft(), window_);
  for (const QPixmap& box : boxes_) {
    const QRect place = places[next++];
    painter.drawPixmap(place.topLeft(), box);
    // A box grabbed without the desktop's frame: a line shows where it ends.
    painter.setPen(QApplication::palette().shadow().color());
    painter.drawRect(place.adjusted(0, 0, -1, -1));
  }
  painter.end();
  return picture.save(path_, "PNG");
}
