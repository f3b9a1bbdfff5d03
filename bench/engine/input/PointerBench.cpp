// Cost of finding what is under the pointer in a puzzle-sized scene: one collider on the puzzle root and P
// pieces below it that have none (the usual case), and the worst case where every piece has a collider.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/Physics.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

class Piece : public Component {
 public:
  float phase = 0;
  REFLECT(Piece, phase)
};

void BuildPuzzle(World& world, int64_t pieces, bool collidersOnPieces) {
  GameObject* root = world.CreateObject("Puzzle");
  root->AddComponent<BoxCollider>()->size = {10, 10, 1};
  for (int64_t i = 0; i < pieces; ++i) {
    GameObject* p = world.CreateObject("piece", &root->GetTransform());
    p->AddComponent<Piece>();
    p->GetTransform().SetLocalPosition(
        {static_cast<float>(i % 50) * 0.2f - 5, static_cast<float>(i / 50) * 0.2f - 5, static_cast<float>(i % 7)});
    if (collidersOnPieces) p->AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
  }
}

void BM_Raycast(benchmark::State& state) {
  World world;
  BuildPuzzle(world, state.range(0), state.range(1) != 0);
  const Ray ray{{0.05f, 0.05f, -10}, {0, 0, 1}};
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(world, ray));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Raycast)
    ->ArgNames({"pieces", "pieceColliders"})
    ->Args({300, 0})
    ->Args({2000, 0})
    ->Args({10000, 0})
    ->Args({2000, 1});

// Presses on the puzzle, then moves the held pointer a pixel each iteration: one frame of dispatch each.
void DragFrames(benchmark::State& state, World& world, PointerInput& input) {
  input.PushDown({270, 480});
  input.BeforeUpdate(world);
  float x = 270;
  for (auto _ : state) {
    x = x > 300 ? 270 : x + 1;
    input.PushMove({x, 480});
    input.BeforeUpdate(world);
  }
}

// One frame of pointer dispatch during a drag on the puzzle (ray cast, hover, held, drag).
void BM_PointerFrameWhileDragging(benchmark::State& state) {
  World world;
  BuildPuzzle(world, state.range(0), false);
  auto& input = world.AddSystem<PointerInput>();
  input.AddRaycaster(std::make_unique<PhysicsRaycaster>([](World&, const Vec2& px) {
    return std::optional<Ray>(Ray{{px.x / 100.f - 2.7f, px.y / 100.f - 4.8f, -10.f}, {0, 0, 1}});
  }));
  DragFrames(state, world, input);
}
BENCHMARK(BM_PointerFrameWhileDragging)->Arg(2000)->Arg(10000);

// The same drag as the game has it: the ray and the layer mask come from the main camera, found every frame.
void BM_PointerFrameWhileDraggingMainCamera(benchmark::State& state) {
  World world;
  GameObject* cam = world.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -20});
  Camera* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 8.5f;
  BuildPuzzle(world, state.range(0), false);
  auto& input = world.AddSystem<PointerInput>();
  input.AddRaycaster(PhysicsRaycaster::ForMainCamera());
  DragFrames(state, world, input);
}
BENCHMARK(BM_PointerFrameWhileDraggingMainCamera)->Arg(2000)->Arg(10000);

}  // namespace
