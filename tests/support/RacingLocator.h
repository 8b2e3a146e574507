#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ForwardingHost.h"
#include "host/HostLocator.h"

// A locator whose hosts run `beforeHandOver` at the start of each PostBatch call: the moment
// between a run's build and its hand-over, where another window's posting can land or the host
// can be made to go. An empty function does nothing.
class RacingLocator : public HostLocator {
 public:
  RacingLocator(HostLocator& inner, std::function<void()>& beforeHandOver)
      : inner_(inner), beforeHandOver_(beforeHandOver) {}
  bool IsInstalled() override { return inner_.IsInstalled(); }
  bool IsRunning() override { return inner_.IsRunning(); }
  std::unique_ptr<Host> Attach() override {
    return std::make_unique<RacingHost>(inner_.Attach(), beforeHandOver_);
  }

 private:
  class RacingHost : public ForwardingHost {
   public:
    RacingHost(std::unique_ptr<Host> inner, std::function<void()>& before)
        : ForwardingHost(std::move(inner)), before_(before) {}
    std::int16_t PostBatch(const std::string& records, const std::string& range, std::int32_t first,
                           std::int32_t count, const std::vector<PostedRowKey>& rows) override {
      if (before_) before_();
      return ForwardingHost::PostBatch(records, range, first, count, rows);
    }

   private:
    std::function<void()>& before_;
  };

  HostLocator& inner_;
  std::function<void()>& beforeHandOver_;
};
