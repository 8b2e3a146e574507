#include "kit/Screen.h"

MsgIcon EffectiveIcon(MsgButtons buttons, MsgIcon icon) {
  if (icon != MsgIcon::ByButtons) return icon;
  return buttons == MsgButtons::YesNo ? MsgIcon::Question : MsgIcon::Exclamation;
}
