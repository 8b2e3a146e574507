#pragma once

#include <QDBusUnixFileDescriptor>
#include <string_view>

// An anonymous file in memory holding `bytes`, ready to be handed over on the bus: the receiver
// reads it without the bus daemon copying and checking every byte on the way. An invalid
// descriptor when the system offers no such file or it could not be filled.
QDBusUnixFileDescriptor MemoryFileHolding(std::string_view bytes);
