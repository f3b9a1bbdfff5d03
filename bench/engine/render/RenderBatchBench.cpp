// P one-triangle pieces, every one moved every frame, drawn through the engine (objects, transforms,
// per-material batching) and by a minimal direct GL program that fills one buffer and draws it in one call.
// Both render into a target of the same size and read a pixel back, so the software rasteriser finishes.
// Counters: ours_ms and direct_ms per frame, ratio = ours / direct.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/SharedHost.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace {

using namespace engine;

using bench_support::SharedHost;

constexpr float kSize = 0.05f;

Vec3 PiecePosition(int i, int count, float t) {
  const int cols = static_cast<int>(std::sqrt(static_cast<float>(count) * 0.56f)) + 1;
  const float x = -2.6f + 5.2f * static_cast<float>(i % cols) / static_cast<float>(cols);
  const float y = -4.6f + 9.2f * static_cast<float>(i / cols) / static_cast<float>((count + cols - 1) / cols);
  return {x + 0.02f * std::sin(t * 3.f + i), y + 0.02f * std::cos(t * 2.f + i), 10.f + 0.5f * std::sin(t + i)};
}

// The casts wrap modulo 256, so neighbouring pieces differ in colour: i = 7 gives red 259 - 256 =
// 3 and green 637 - 512 = 125.
Color32 PieceColor(int i) { return {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91), 200, 255}; }

// The hand-written side of the comparison. It owns its GL program, buffer and vertex array, so it
// must be created, used and destroyed while a GL context is current.
class DirectProgram {
 public:
  struct Vertex {
    Vec3 p;
    Color32 c;
  };
  DirectProgram() {
    const char* vs =
        "#version 300 es\nlayout(location=0) in vec3 p; layout(location=1) in vec4 c; uniform mat4 m;"
        "out vec4 vc; void main(){ vc=c; gl_Position=m*vec4(p,1.0);}";
    const char* fs = "#version 300 es\nprecision highp float; in vec4 vc; out vec4 o; void main(){ o=vc; }";
    program_ = glCreateProgram();
    for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      GLuint s = glCreateShader(type);
      glShaderSource(s, 1, &src, nullptr);
      glCompileShader(s);
      glAttachShader(program_, s);
      // An attached shader is only marked for deletion here; GL frees it once the program goes.
      glDeleteShader(s);
    }
    glLinkProgram(program_);
    matrix_ = glGetUniformLocation(program_, "m");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Offset 12 relies on the position being three packed floats. GL_TRUE scales the bytes to
    // 0..1, so the blue value 200 reaches the shader as about 0.78.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glBindVertexArray(0);
  }
  ~DirectProgram() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
  }
  // Recomputes every vertex on the CPU from the same position and colour functions the engine's
  // pieces use, then uploads and draws them all at once. The vector keeps its capacity, so later
  // frames of the same count do not allocate.
  void Frame(RenderTexture& target, const Mat4& viewProj, int count, float t) {
    vertices_.resize(static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
      const Vec3 c = PiecePosition(i, count, t);
      const Color32 col = PieceColor(i);
      vertices_[i * 3] = {c + Vec3(-kSize, -kSize, 0), col};
      vertices_[i * 3 + 1] = {c + Vec3(kSize, -kSize, 0), col};
      vertices_[i * 3 + 2] = {c + Vec3(0, kSize, 0), col};
    }
    target.BindForDrawing();
    glViewport(0, 0, target.Width(), target.Height());
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so depth writes must be on before the clear or the old depth
    // values would stay.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glUniformMatrix4fv(matrix_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Giving the buffer new storage each frame lets the driver avoid waiting for a draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    benchmark::DoNotOptimize(target.ReadPixels(0, 0, 1, 1));
  }

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint matrix_ = -1;
  std::vector<Vertex> vertices_;
};

void BM_PiecesOursVsDirect(benchmark::State& state) {
  Host* host = SharedHost();
  if (!host) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));

  World world;
  host->Attach(world);
  world.GetSystem<Display>()->screen = ScreenInfo{width, height, 1.f};
  GameObject* camObj = world.CreateObject("Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = Color::Black();
  auto material = Material::Create("Unlit/VertexColor", "Pieces");
  std::vector<Transform*> pieces;
  // Each piece has its own mesh, with the same corners and colours that DirectProgram::Frame
  // writes, but all share one material, which is what lets per-material batching join them.
  for (int i = 0; i < count; ++i) {
    GameObject* o = world.CreateObject("Piece");
    auto mesh = std::make_shared<Mesh>("PuzzlePiece");
    mesh->SetVertices({{-kSize, -kSize, 0}, {kSize, -kSize, 0}, {0, kSize, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->SetColors32({PieceColor(i), PieceColor(i), PieceColor(i)});
    o->AddComponent<MeshFilter>()->mesh = mesh;
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    pieces.push_back(&o->GetTransform());
  }
  RenderSystem& rs = *world.GetSystem<RenderSystem>();
  RenderTexture direct(width, height, 24, 1);
  DirectProgram program;
  // Computed once because the camera never moves. The cast keeps the aspect ratio from being an
  // integer division: 540 / 960 has to give 0.5625, not 0.
  const Mat4 viewProj = cam->ProjectionMatrix(static_cast<float>(width) / height) * cam->ViewMatrix();

  using Clock = std::chrono::steady_clock;
  double oursSec = 0, directSec = 0;
  float t = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    t += 1.f / 60;
    const auto a = Clock::now();
    // Moving the pieces is inside the timed span because Frame also computes its positions inside
    // its own.
    for (int i = 0; i < count; ++i) pieces[i]->SetLocalPosition(PiecePosition(i, count, t));
    world.Step(1.f / 60);
    benchmark::DoNotOptimize(rs.ScreenTarget().ReadPixels(0, 0, 1, 1));
    // One reading ends the engine's span and starts the direct one, so no work falls between the
    // two.
    const auto b = Clock::now();
    program.Frame(direct, viewProj, count, t);
    const auto c = Clock::now();
    oursSec += std::chrono::duration<double>(b - a).count();
    directSec += std::chrono::duration<double>(c - b).count();
    ++frames;
  }
  state.counters["ours_ms"] = oursSec * 1e3 / static_cast<double>(frames);
  state.counters["direct_ms"] = directSec * 1e3 / static_cast<double>(frames);
  state.counters["ratio"] = oursSec / directSec;
  state.counters["draw_calls"] = rs.Stats().drawCalls;
}

// Six runs: three piece counts at 540x960, then the same counts with four times the pixels, which
// helps tell cost per piece from cost per pixel.
BENCHMARK(BM_PiecesOursVsDirect)
    ->ArgNames({"pieces", "w", "h"})
    ->ArgsProduct({{300, 2000, 10000}, {540}, {960}})
    ->Args({300, 1080, 1920})
    ->Args({2000, 1080, 1920})
    ->Args({10000, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

}  // namespace
