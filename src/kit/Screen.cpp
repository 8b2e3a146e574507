/*
 * Picks the icon for boxes that name none, and gives screens a silent progress by default.
 */
#include "kit/Screen.h"

MsgIcon EffectiveIcon(MsgButtons buttons, MsgIcon icon) {
  if (icon != MsgIcon::ByButtons) return icon;
  return buttons == MsgButtons::YesNo ? MsgIcon::Question : MsgIcon::Exclamation;
}

std::unique_ptr<Progress> Screen::StartProgress(std::string_view) {
  return std::make_unique<SilentProgress>();
}
