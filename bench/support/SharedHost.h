#pragma once
// The one headless GL host of a benchmark program (540 x 960), opened at its first use and kept until exit.
#include <memory>

#include "engine/host/Host.h"

namespace bench_support {

inline engine::Host* SharedHost() {
  static std::unique_ptr<engine::Host> host = [] {
    engine::HostOptions o;
    o.headless = true;
    return engine::Host::Open(o);
  }();
  return host.get();
}

}  // namespace bench_support
