#pragma once
// The install-attribution analytics service: named events with text parameters. Delivery, batching and
// retries are the service's business; the game only hands events over. All calls on the main thread.
#include <string>
#include <utility>
#include <vector>

namespace Vantora {

// Parameter name and value, in the order they are listed.
using EventParameters = std::vector<std::pair<std::string, std::string>>;

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void Start() = 0;
  virtual void SendEvent(const std::string& name, const EventParameters& parameters) = 0;
  // Lets the service move its deliveries on; called once a frame.
  virtual void Pump() {}
};

}  // namespace Vantora
