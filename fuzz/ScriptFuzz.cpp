// Automation scripts from outside: parsed and, when they load, stepped for a few frames in an empty world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/automation/AutomationRunner.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Log::ClearSinks();
    return true;
  }();
  (void)ready;
  engine::World world;
  engine::AutomationRunner runner(world);
  // Outputs go nowhere: screenshots have no renderer, and no folder can be made under /dev/null.
  runner.Context().outputDir = "/dev/null/fuzz";
  if (!runner.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json")) return 0;
  for (int frame = 0; frame < 8 && runner.Tick(); ++frame) world.Step(1.f / 60.f);
  return 0;
}
