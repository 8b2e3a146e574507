#pragma once

// Starts a thread and waits for its end, as the bus connection is about to start one, and throws
// BusThreadError (cli/CliRun.h) when it cannot start. Qt's bus connection, whose thread does not
// start (its stack does not fit under an address-space limit, or ulimit -u allows no more), says
// "QThread::start: Thread creation error" and waits for that thread for ever.
void EnsureBusThreadCanStart();
