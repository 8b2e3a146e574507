/*
 * Builds one icon from four embedded PNG resources, 16 to 256 pixels.
 */
#include "app/qt/AppIcon.h"

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 256}) {
    icon.addFile(QStringLiteral(":/brisolux/icon-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}
