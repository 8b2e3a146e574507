#pragma once

// Whether the D-Bus session bus can be reached: the module's start-up stops with the
// string-resource-100 text when it cannot.
bool SessionBusAvailable();
