// Per-frame cost of the frame loop itself: component updates and routines.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::Vec3;
using engine::World;

constexpr float kFrame = 1.f / 60.f;

// The cheapest real update: a decoration that turns its object a little every frame.
class Spinner : public Component {
 public:
  Vec3 speed{0, 0, 10};
  void OnUpdate() override { GetTransform().RotateLocal(speed * kFrame); }
  REFLECT(Spinner, speed)
};

void BM_WorldStepSpinners(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) world.CreateObject("spinner")->AddComponent<Spinner>();
  world.Step(kFrame);  // starts
  for (auto _ : state) world.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldStepSpinners)->Arg(1000)->Arg(10000);

// The frame loop with nothing to do, for the fixed part of the cost.
void BM_WorldStepEmpty(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Step(kFrame);
}
BENCHMARK(BM_WorldStepEmpty);

Routine EveryFrame() {
  for (;;) co_await NextFrame{};
}

void BM_WorldStepRoutines(benchmark::State& state) {
  World world;
  for (int64_t i = 0; i < state.range(0); ++i) world.Routines().Start(EveryFrame());
  world.Step(kFrame);
  for (auto _ : state) world.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WorldStepRoutines)->Arg(1000);

}  // namespace
