#pragma once
// Test double of the attribution service: records every event in order.
#include <string>
#include <vector>

#include "game/platform/AttributionService.h"

namespace Vantora {

class FakeAttributionService final : public AttributionService {
 public:
  struct Sent {
    std::string name;
    EventParameters parameters;
    bool operator==(const Sent&) const = default;
  };
  void Start() override { ++starts; }
  void SendEvent(const std::string& name, const EventParameters& parameters) override {
    events.push_back({name, parameters});
  }
  int starts = 0;
  std::vector<Sent> events;
};

}  // namespace Vantora
