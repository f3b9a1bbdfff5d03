// The fair yardstick of the piece renderer: P one-triangle pieces of a picture that fills the screen, each
// turning about the view axis every frame, over the gradient backdrop, seen by an orthographic camera, drawn
// (a) through the engine (objects, transforms, batching, the game's backdrop component) and (b) by a plain
// GL program: the CPU turns every vertex, one orphaned stream buffer, one glDrawArrays, with pass-through
// shaders (the shared raw-GL yardstick's terms: the floor of what any renderer could do). Frames alternate
// in one process and every frame ends in glFinish. Before timing, one frame of each is compared pixel by pixel
// ("differing_px"; a picture that differs makes the row an error).
// Counters: ours_ms, plain_ms (medians), ratio = ours / plain, the headline; raw_ms and ratio_same_shaders for
// a raw side running the engine's full shaders (what is left once the per-pixel work is equal); ours_cpu_ms,
// raw_cpu_ms and plain_cpu_ms, the main
// thread's CPU time of a frame before glFinish, which a loaded machine disturbs far less than wall time. The Fit rows
// give, per screen size, the fixed and per-piece costs of each side from a least-squares line through the piece counts
// measured before them (posed rows only). The `posed:0` rows move the same pieces through their transforms, for
// comparison.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/SharedHost.h"
#include "engine/core/PoseStore.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/audio/CameraGradientBackground.h"

namespace Vantora {
namespace {

using engine::Color32;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

using bench_support::SharedHost;

constexpr float kOrthoSize = 8.5f;
constexpr Vec3 kCameraPosition{0, 0, -20};
constexpr float kFar = 100.f;
const engine::Color kTop{140 / 255.f, 190 / 255.f, 242 / 255.f, 1};
const engine::Color kBottom{242 / 255.f, 216 / 255.f, 178 / 255.f, 1};

// The picture: right triangles on a square grid across the whole width of the view, one colour per piece,
// each piece at its own depth and starting roll.
struct Picture {
  std::vector<Vec3> pivot;
  std::vector<float> roll0, spin;  // radians, radians per frame
  std::vector<Vec3> local;         // three per piece, around the pivot
  std::vector<Color32> colour;     // three per piece
};

Picture MakePicture(int count, float halfWidth) {
  Picture s;
  const int cols = static_cast<int>(std::ceil(std::sqrt(count / 2.0)));
  const int rows = (count + 2 * cols - 1) / (2 * cols);
  const float cell = 2.f * halfWidth / static_cast<float>(cols);
  const float x0 = -halfWidth, y0 = -0.5f * static_cast<float>(rows) * cell;
  std::mt19937 rng(12345u + static_cast<unsigned>(count));
  std::uniform_real_distribution<float> u01(0.f, 1.f);
  for (int i = 0; i < count; ++i) {
    const int c = (i / 2) % cols, r = (i / 2) / cols;
    const float ax = x0 + static_cast<float>(c) * cell, ay = y0 + static_cast<float>(r) * cell;
    Vec3 v[3];
    if (i & 1) {
      v[0] = {ax + cell, ay, 0}, v[1] = {ax + cell, ay + cell, 0}, v[2] = {ax, ay + cell, 0};
    } else {
      v[0] = {ax, ay, 0}, v[1] = {ax + cell, ay, 0}, v[2] = {ax, ay + cell, 0};
    }
    const Vec3 centre = (v[0] + v[1] + v[2]) / 3.f;
    s.pivot.push_back({centre.x, centre.y, 2.f * u01(rng) - 1.f});
    s.roll0.push_back(6.2831853f * u01(rng));
    s.spin.push_back((0.01f + 0.04f * u01(rng)) * (u01(rng) < 0.5f ? -1.f : 1.f));
    const float hx = (centre.x - x0) / (2.f * halfWidth), hy = (centre.y - y0) / (static_cast<float>(rows) * cell);
    const float jitter = 0.15f * (u01(rng) - 0.5f);
    auto channel = [](float x) { return static_cast<uint8_t>(std::clamp(x, 0.f, 255.f)); };
    const Color32 col{channel(40 + 200 * hx + 255 * jitter), channel(60 + 160 * hy + 255 * jitter),
                      channel(220 - 150 * hx * hy + 255 * jitter), 255};
    for (const Vec3& p : v) {
      s.local.push_back(p - centre);
      s.colour.push_back(col);
    }
  }
  return s;
}

float Roll(const Picture& s, int i, int frame) { return s.roll0[i] + s.spin[i] * static_cast<float>(frame); }

GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
  GLuint p = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

GLuint Link(const engine::Shader& shader) { return Link(shader.vertexSource, shader.fragmentSource); }

// The least a shader can do here: pass the vertex colour through.
GLuint LinkPassThrough() {
  return Link(
      "#version 300 es\nlayout(location = 0) in vec3 a_Position;\nlayout(location = 1) in vec4 a_Color;\n"
      "uniform mat4 u_ViewProj;\nout vec4 v_Color;\n"
      "void main() { v_Color = a_Color; gl_Position = u_ViewProj * vec4(a_Position, 1.0); }\n",
      "#version 300 es\nprecision mediump float;\nin vec4 v_Color;\nout vec4 o_Color;\n"
      "void main() { o_Color = v_Color; }\n");
}

// The plain side: what a hand-written renderer of this one scene would do. With `engineShaders` it runs the
// engine's own programs (the same per-pixel work as ours); without, pass-through ones (the floor).
class RawScene {
 public:
  RawScene(const Picture& s, const Mat4& viewProj, const std::vector<Vec3>& backdrop, bool engineShaders) : s_(s) {
    pieces_ = engineShaders ? Link(*engine::Shader::Find("Unlit/VertexColor")) : LinkPassThrough();
    gradient_ = engineShaders ? Link(*engine::Shader::Find("Unlit/Gradient")) : LinkPassThrough();
    for (GLuint p : {pieces_, gradient_}) {
      glUseProgram(p);
      glUniformMatrix4fv(glGetUniformLocation(p, "u_ViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform1f(glGetUniformLocation(p, "_Time"), 0.f);
    }
    glUseProgram(pieces_);
    glUniform4f(glGetUniformLocation(pieces_, "_Color"), 1, 1, 1, 1);
    glUniform1f(glGetUniformLocation(pieces_, "_IsGreyScale"), 0);
    glUseProgram(gradient_);
    glUniform4f(glGetUniformLocation(gradient_, "_TopColor"), 1, 1, 1, 1);
    glUniform4f(glGetUniformLocation(gradient_, "_BottomColor"), 1, 1, 1, 1);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &stream_);
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.local.size() * sizeof(Vec3)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &colours_);
    glBindBuffer(GL_ARRAY_BUFFER, colours_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.colour.size() * sizeof(Color32)), s.colour.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);

    struct BackdropVertex {
      Vec3 p;
      Color32 c;
      float u, v;
    };
    const Color32 top = Color32::From(kTop), bottom = Color32::From(kBottom);
    const BackdropVertex quad[4] = {
        {backdrop[0], top, 0, 0}, {backdrop[1], top, 0, 0}, {backdrop[2], bottom, 0, 0}, {backdrop[3], bottom, 0, 0}};
    glGenVertexArrays(1, &backdropVao_);
    glBindVertexArray(backdropVao_);
    glGenBuffers(1, &backdropVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, backdropVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BackdropVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BackdropVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    scratch_.resize(s.local.size());
  }
  ~RawScene() {
    glDeleteProgram(pieces_);
    glDeleteProgram(gradient_);
    GLuint buffers[3] = {stream_, colours_, backdropVbo_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[2] = {vao_, backdropVao_};
    glDeleteVertexArrays(2, arrays);
  }
  RawScene(const RawScene&) = delete;
  RawScene& operator=(const RawScene&) = delete;

  void Frame(engine::RenderTexture& target, int frame) {
    const int n = static_cast<int>(s_.pivot.size());
    for (int i = 0; i < n; ++i) {
      const float a = Roll(s_, i, frame), c = std::cos(a), sn = std::sin(a);
      const Vec3& p = s_.pivot[i];
      for (int v = 0; v < 3; ++v) {
        const Vec3& l = s_.local[i * 3 + v];
        scratch_[i * 3 + v] = {c * l.x - sn * l.y + p.x, sn * l.x + c * l.y + p.y, l.z + p.z};
      }
    }
    target.BindForDrawing();
    glViewport(0, 0, target.Width(), target.Height());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(gradient_);
    glBindVertexArray(backdropVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const auto bytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vec3));
    glBindBuffer(GL_ARRAY_BUFFER, stream_);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glUseProgram(pieces_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size()));
    glBindVertexArray(0);
  }

 private:
  const Picture& s_;
  GLuint pieces_ = 0, gradient_ = 0, vao_ = 0, stream_ = 0, colours_ = 0, backdropVao_ = 0, backdropVbo_ = 0;
  std::vector<Vec3> scratch_;
};

// The engine side: the camera with the game's backdrop component, the pieces under one shared parent,
// their placements in the world's pose store (as the game's pieces) or, with `posed` off, each in its own
// transform.
struct OurScene {
  engine::World world;
  engine::Camera* camera = nullptr;
  std::vector<engine::Transform*> pieces;
  std::vector<engine::PoseHandle> poses;
  bool posed = true;

  OurScene(engine::Host& host, const Picture& s, int width, int height, bool posed) : posed(posed) {
    host.Attach(world);
    world.GetSystem<engine::Display>()->screen = engine::ScreenInfo{width, height, 1.f};
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(kCameraPosition);
    cam->SetActive(false);
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kOrthoSize;
    camera->farClipPlane = kFar;
    camera->backgroundColor = engine::Color::Black();
    auto* backdrop = cam->AddComponent<CameraGradientBackground>();
    backdrop->Mat = engine::Material::Create("Unlit/Gradient", "Backdrop");
    backdrop->TopColor = kTop;
    backdrop->BottomColor = kBottom;
    cam->SetActive(true);

    auto material = engine::Material::Create("Unlit/VertexColor", "Pieces");
    engine::GameObject* root = world.CreateObject("Puzzle");
    engine::GameObject* holder = world.CreateObject("Pieces", &root->GetTransform());
    for (size_t i = 0; i < s.pivot.size(); ++i) {
      engine::GameObject* o = world.CreateObject("Piece", &holder->GetTransform());
      auto mesh = std::make_shared<engine::Mesh>("Piece");
      mesh->SetVertices({s.local[i * 3], s.local[i * 3 + 1], s.local[i * 3 + 2]});
      mesh->SetTriangles({0, 1, 2});
      mesh->SetColors32({s.colour[i * 3], s.colour[i * 3 + 1], s.colour[i * 3 + 2]});
      o->AddComponent<engine::MeshFilter>()->mesh = mesh;
      o->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;
      o->GetTransform().SetLocalPosition(s.pivot[i]);
      pieces.push_back(&o->GetTransform());
      if (posed) poses.push_back(engine::PoseStore::Of(world).Join(o->GetTransform()));
    }
  }

  void Frame(const Picture& s, int frame) {
    if (posed) {
      engine::PoseStore& store = engine::PoseStore::Of(world);
      for (size_t i = 0; i < poses.size(); ++i) {
        const float half = 0.5f * Roll(s, static_cast<int>(i), frame);
        store.SetLocalRotation(poses[i], Quat(std::cos(half), 0, 0, std::sin(half)));
      }
    } else {
      for (size_t i = 0; i < pieces.size(); ++i) {
        const float half = 0.5f * Roll(s, static_cast<int>(i), frame);
        pieces[i]->SetLocalRotation(Quat(std::cos(half), 0, 0, std::sin(half)));
      }
    }
    world.Step(1.f / 60);
  }

  // The backdrop quad's corners in world space (top left, top right, bottom left, bottom right).
  std::vector<Vec3> BackdropCorners() const {
    const float h = kOrthoSize, w = h * camera->Aspect();
    const Vec3 c = kCameraPosition + Vec3(0, 0, kFar - 2.f);
    return {c + Vec3(-2 * w, h, 1), c + Vec3(2 * w, h, 1), c + Vec3(-2 * w, -h, 1), c + Vec3(2 * w, -h, 1)};
  }
};

// The main thread's own CPU time up to the frame's glFinish (the rasteriser's threads are not in it).
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int64_t DifferingPixels(const engine::Image& a, const engine::Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int64_t differ = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgb[i + k]) - int(b.rgb[i + k])));
    if (d > 2) ++differ;
  }
  return differ;
}

struct Sample {
  double ours = 0, raw = 0;
};
// Medians per (width, pieces), for the fit rows.
std::map<int, std::map<int, Sample>>& Samples() {
  static std::map<int, std::map<int, Sample>> samples;
  return samples;
}

void BM_PiecesVsRawGl(benchmark::State& state) {
  engine::Host* host = SharedHost();
  if (!host) {
    state.SkipWithError("no headless GL context");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
  const float halfWidth = kOrthoSize * static_cast<float>(width) / static_cast<float>(height);
  const bool posed = state.range(3) != 0;
  const Picture picture = MakePicture(count, halfWidth);

  OurScene ours(*host, picture, width, height, posed);
  engine::RenderSystem& rs = *ours.world.GetSystem<engine::RenderSystem>();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 viewProj = ours.camera->ProjectionMatrix(aspect) * ours.camera->ViewMatrix();
  RawScene raw(picture, viewProj, ours.BackdropCorners(), true);
  RawScene floor(picture, viewProj, ours.BackdropCorners(), false);
  engine::RenderTexture rawTarget(width, height, 24, 1);

  int frame = 0;
  ours.Frame(picture, frame);
  const engine::Image ourPicture = rs.ReadScreen();
  raw.Frame(rawTarget, frame);
  state.counters["differing_px_same_shaders"] =
      static_cast<double>(DifferingPixels(ourPicture, rawTarget.ReadPixels()));
  floor.Frame(rawTarget, frame);
  const int64_t differing = DifferingPixels(ourPicture, rawTarget.ReadPixels());
  state.counters["differing_px"] = static_cast<double>(differing);
  if (differing != 0) {
    state.SkipWithError("the engine's picture differs from the plain one");
    return;
  }
  for (; frame < 10; ++frame) {
    ours.Frame(picture, frame);
    raw.Frame(rawTarget, frame);
    floor.Frame(rawTarget, frame);
    glFinish();
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> oursMs, rawMs, plainMs, oursCpu, rawCpu, plainCpu;
  for (auto _ : state) {
    ++frame;
    const double ca = ThreadCpuMs();
    const auto a = Clock::now();
    ours.Frame(picture, frame);
    const double cb = ThreadCpuMs();
    glFinish();
    const auto b = Clock::now();
    const double cc = ThreadCpuMs();
    raw.Frame(rawTarget, frame);
    const double cd = ThreadCpuMs();
    glFinish();
    const auto c = Clock::now();
    oursCpu.push_back(cb - ca);
    rawCpu.push_back(cd - cc);
    const double ce = ThreadCpuMs();
    floor.Frame(rawTarget, frame);
    plainCpu.push_back(ThreadCpuMs() - ce);
    glFinish();
    const auto d = Clock::now();
    oursMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    rawMs.push_back(std::chrono::duration<double, std::milli>(c - b).count());
    plainMs.push_back(std::chrono::duration<double, std::milli>(d - c).count());
  }
  const Sample sample{Median(oursMs), Median(rawMs)};
  if (posed) Samples()[width][count] = sample;
  const double plain = Median(plainMs);
  state.counters["ours_ms"] = sample.ours;
  state.counters["raw_ms"] = sample.raw;
  state.counters["plain_ms"] = plain;
  state.counters["ratio"] = plain > 0 ? sample.ours / plain : 0;
  state.counters["ratio_same_shaders"] = sample.raw > 0 ? sample.ours / sample.raw : 0;
  state.counters["ours_cpu_ms"] = Median(oursCpu);
  state.counters["raw_cpu_ms"] = Median(rawCpu);
  state.counters["plain_cpu_ms"] = Median(plainCpu);
  state.counters["draw_calls"] = rs.Stats().drawCalls;
}
BENCHMARK(BM_PiecesVsRawGl)
    ->ArgNames({"pieces", "w", "h", "posed"})
    ->ArgsProduct({{300, 2000, 10000}, {540}, {960}, {1}})
    ->ArgsProduct({{300, 2000, 10000}, {1080}, {1920}, {1}})
    ->Args({10000, 540, 960, 0})
    ->Args({10000, 1080, 1920, 0})
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// Least-squares line ms = fixed + perPiece * pieces.
std::pair<double, double> Fit(const std::map<int, Sample>& rows, double Sample::*side) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [pieces, s] : rows) {
    const double x = pieces, y = s.*side;
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  const double den = n * sxx - sx * sx;
  if (n < 2 || den == 0) return {0, 0};
  const double slope = (n * sxy - sx * sy) / den;
  return {(sy - slope * sx) / n, slope};
}

void BM_PiecesVsRawGlFit(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(width);
  const auto it = Samples().find(width);
  if (it == Samples().end() || it->second.size() < 2) {
    state.SkipWithError("run the BM_PiecesVsRawGl rows of this width first");
    return;
  }
  const auto [oursFixed, oursSlope] = Fit(it->second, &Sample::ours);
  const auto [rawFixed, rawSlope] = Fit(it->second, &Sample::raw);
  state.counters["ours_fixed_ms"] = oursFixed;
  state.counters["ours_us_per_piece"] = oursSlope * 1e3;
  state.counters["raw_fixed_ms"] = rawFixed;
  state.counters["raw_us_per_piece"] = rawSlope * 1e3;
}
BENCHMARK(BM_PiecesVsRawGlFit)->ArgName("w")->Arg(540)->Arg(1080)->Iterations(1);

}  // namespace
}  // namespace Vantora
