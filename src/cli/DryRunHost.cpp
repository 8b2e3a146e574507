#include "cli/DryRunHost.h"

std::unique_ptr<Host> DryRunLocator::Attach() {
  realBooks_ = host_.IsRunning();
  std::unique_ptr<Host> books =
      realBooks_ ? host_.Attach() : std::make_unique<PlaceholderBooks>(placeholderYear_);
  auto recording = std::make_unique<RecordingHost>(std::move(books));
  attached_ = recording.get();
  return recording;
}
