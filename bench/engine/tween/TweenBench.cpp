// Per-frame cost of the tween system with many tweens running at once (a busy interface or a puzzle's
// pieces all animating). The tweens loop for ever so every measured frame does the full work.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::EaseType;
using engine::LoopType;
using engine::TweenSystem;
using engine::Vec3;
using engine::World;

constexpr float kFrame = 1.f / 60.f;

// Floats reached through getter and setter: the shape of alpha fades and slider glides.
void BM_TweenFrameFloats(benchmark::State& state) {
  World world;
  auto& tweens = TweenSystem::Of(world);
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<float> values(n, 0.f);
  for (size_t i = 0; i < n; ++i) {
    float* v = &values[i];
    tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f + static_cast<float>(i % 7) * 0.1f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) {
    tweens.Advance(kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrameFloats)->Arg(1000);

// Scale, move and shortest-way rotation tweens of scene objects (each step writes a transform).
void BM_TweenFrameTransforms(benchmark::State& state) {
  World world;
  auto& tweens = TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Transform& t = world.CreateObject("piece")->GetTransform();
    switch (i % 3) {
      case 0:
        tweens.ScaleTo(t, 2.f, 1.f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        tweens.LocalMoveTo(t, Vec3(1, 2, 3), 1.f).SetLoops(-1, LoopType::Yoyo);
        break;
      default:
        tweens.RotateTo(t, Vec3(30, 150, 10), 1.f).SetLoops(-1, LoopType::Yoyo).SetEase(EaseType::OutBack);
    }
  }
  for (auto _ : state) tweens.Advance(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrameTransforms)->Arg(1000);

// Button-press sequences: each frame creates tweens and retires finished ones, the interface's churn.
void BM_TweenSequenceChurn(benchmark::State& state) {
  World world;
  auto& tweens = TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  struct Button {
    engine::Transform* t;
    engine::TweenHandle current;
  };
  std::vector<Button> buttons;
  for (int i = 0; i < n; ++i) buttons.push_back({&world.CreateObject("button")->GetTransform(), {}});
  size_t next = 0;
  for (auto _ : state) {
    // A few presses per frame keep about n sequences alive (each lasts 0.3 s = 18 frames).
    for (int k = 0; k < n / 18; ++k) {
      Button& b = buttons[next++ % buttons.size()];
      b.current.Kill();
      auto s = tweens.CreateSequence();
      s.Append(tweens.ScaleTo(*b.t, 1.03f, 0.18f)).Append(tweens.ScaleTo(*b.t, 1.f, 0.12f));
      b.current = s;
    }
    tweens.Advance(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSequenceChurn)->Arg(1000);

// Kill by target looks through every running tween: the price of one such kill among n running.
void BM_TweenKillByTarget(benchmark::State& state) {
  World world;
  auto& tweens = TweenSystem::Of(world);
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> objects;
  for (int i = 0; i < n; ++i) {
    objects.push_back(&world.CreateObject("o")->GetTransform());
    tweens.ScaleTo(*objects.back(), 2.f, 1.f).SetLoops(-1);
  }
  tweens.Advance(kFrame);
  size_t next = 0;
  for (auto _ : state) {
    engine::Transform& t = *objects[next++ % objects.size()];
    benchmark::DoNotOptimize(tweens.Kill(&t));
    state.PauseTiming();
    tweens.ScaleTo(t, 2.f, 1.f).SetLoops(-1);
    tweens.Advance(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TweenKillByTarget)->Arg(1000);

}  // namespace
