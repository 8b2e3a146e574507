/*
 * Picks one sentence for an error code by testing from the specific to the general, with the
 * number and the category's own message as the last resort.
 */
#include "config/FileFaultText.h"

#include <cerrno>

#include "config/ConfigFault.h"

std::string FileFaultReason(std::error_code why) {
  if (why.category() == ConfigFaultCategory()) return why.message();
  if (why == std::errc::illegal_byte_sequence) {
    return "Sie enthält Steuerzeichen wie Nullbytes und ist keine Textdatei.";
  }
  if (why == std::errc::permission_denied || why == std::errc::operation_not_permitted) {
    return "Zugriff verweigert.";
  }
  if (why == std::errc::read_only_file_system) return "Das Dateisystem ist schreibgeschützt.";
  if (why == std::errc::no_space_on_device) return "Der Datenträger ist voll.";
  // std::errc has no enumerator for an exhausted quota, so the raw number is compared; the
  // category is checked too, because the same number can mean something else in another one.
  if (why.value() == EDQUOT && why.category() == std::generic_category()) {
    return "Das Speicherkontingent ist erschöpft.";
  }
  if (why == std::errc::file_too_large) return "Die Datei wäre zu groß.";
  if (why == std::errc::is_a_directory) return "An ihrer Stelle steht ein Ordner.";
  if (why == std::errc::no_such_file_or_directory) return "Der Ordner existiert nicht.";
  if (why == std::errc::io_error) return "Ein-/Ausgabefehler des Datenträgers.";
  return "Systemfehler " + std::to_string(why.value()) + " (" + why.message() + ").";
}
