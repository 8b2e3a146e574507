/*
 * Gives ConfigFault values their texts through one std::error_category. Error codes compare
 * categories by address, so the single static object returned here must stay the only one, or
 * equal faults would no longer match.
 */
#include "config/ConfigFault.h"

namespace {

class ConfigFaultCategoryImpl : public std::error_category {
 public:
  const char* name() const noexcept override { return "config file"; }
  std::string message(int value) const override {
    switch (static_cast<ConfigFault>(value)) {
      case ConfigFault::ForeignText:
        return "Sie enthält keinen Abschnitt, den das Modul schreibt, und ist wohl eine andere "
               "Datei.";
      case ConfigFault::DanglingLink:
        return "Sie ist ein Verweis auf eine Datei, die es nicht gibt.";
    }
    return "Unbekannter Fehler der Datei.";
  }
};

}  // namespace

const std::error_category& ConfigFaultCategory() {
  static const ConfigFaultCategoryImpl category;
  return category;
}
