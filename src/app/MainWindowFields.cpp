/*
 * Collects the account texts through the virtual per-field getter, so an implementation supplies
 * only that.
 */
#include "app/MainWindowFields.h"

AccountFieldTexts MainWindowFields::AccountTexts() const {
  return {AccountFieldText(AccountField::Paypal), AccountFieldText(AccountField::Transit),
          AccountFieldText(AccountField::Fee)};
}
