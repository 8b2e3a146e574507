/*
 * Rethrows a captured exception to learn its type and maps it to a D-Bus error name and a German
 * message.
 */
#include "FailureReply.h"

#include <new>

#include "CallerError.h"
#include "Sqlite.h"

FailureReply DescribeFailure(const std::exception_ptr& failure) {
  try {
    // The pointer must hold an exception, since rethrowing a null one is undefined.
    std::rethrow_exception(failure);
  } catch (const SqliteError& error) {
    return {"Quorva.Error.Books",
            std::string("Die Buchhaltungsdaten konnten nicht gelesen oder geschrieben werden: ") +
                error.what()};
  } catch (const CallerError& error) {
    return {"org.freedesktop.DBus.Error.InvalidArgs",
            std::string(
                "Das Buchhaltungsprogramm hat einen Aufruf mit ungültigen Argumenten abgelehnt: ") +
                error.what()};
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to come before the general
    // one or exhausted memory would be reported as Internal.
    return {"Quorva.Error.OutOfMemory",
            "Dem Buchhaltungsprogramm fehlt der Speicher für diesen Aufruf; er wurde abgebrochen."};
  } catch (const std::exception& error) {
    return {"Quorva.Error.Internal",
            std::string("Interner Fehler des Buchhaltungsprogramms: ") + error.what()};
  } catch (...) {
    return {"Quorva.Error.Internal",
            "Interner Fehler des Buchhaltungsprogramms: unbekannte Ausnahme."};
  }
}
