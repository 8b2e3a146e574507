// brisolux-preset-block activity|monthly
// Prints the guide's settings block for the layout, made from its profile (docs/*.ini;
// scripts/write-preset-blocks.sh writes them).
#include <cstdio>
#include <string>
#include <string_view>

#include "support/PresetBlock.h"

int main(int argc, char** argv) {
  const std::string_view name = argc == 2 ? argv[1] : "";
  ExportLayout layout = ExportLayout::Unknown;
  if (name == "activity") layout = ExportLayout::Activity;
  if (name == "monthly") layout = ExportLayout::Monthly;
  if (layout == ExportLayout::Unknown) {
    std::fputs("usage: brisolux-preset-block activity|monthly\n", stderr);
    return 2;
  }
  const std::string block = PresetBlock(layout);
  if (block.empty()) {
    std::fputs("brisolux-preset-block: the block could not be written\n", stderr);
    return 1;
  }
  std::fwrite(block.data(), 1, block.size(), stdout);
  return 0;
}
