#pragma once
// Where the mix goes: a sound card pulling it on its own thread, or nothing at all.
#include <string>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // A silent device pulls nothing; its owner moves the mix on with game time instead.
  virtual bool IsSilent() const = 0;
  virtual std::string Describe() const = 0;
};

}  // namespace engine
