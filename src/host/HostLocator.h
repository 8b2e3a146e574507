#pragma once

#include <memory>

#include "host/Host.h"

// Finds the host: the D-Bus form is host/dbus/DbusHostLocator; tests use an in-process one.
class HostLocator {
 public:
  virtual ~HostLocator() = default;
  // The bus name is activatable (a service file exists) or owned now.
  virtual bool IsInstalled() = 0;
  // The bus name is owned now. Never starts the host.
  virtual bool IsRunning() = 0;
  // Attaches to the running host's document and asks it for its books (GetBooks). Throws
  // HostError when the host fails.
  virtual std::unique_ptr<Host> Attach() = 0;
};
