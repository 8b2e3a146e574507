#pragma once

#include <QIcon>

// The module's icon, drawn in the sizes a desktop asks for.
QIcon AppIcon();
