#include "engine/render/Shader.h"

#include <algorithm>
#include <functional>

#include "engine/log/Log.h"
#include "engine/render/Material.h"

namespace engine {

namespace {

// Only the varyings a fragment shader reads are passed on: interpolation is a large share of the cost of a
// frame on software rasterisers.
std::string VertexSource(bool uv, bool world) {
  // GLSL ES wants the version directive first, so the defines follow it. Positions arrive in world
  // space already, which is why the view-projection matrix is the only transform and v_World is
  // simply a_Position.
  std::string src = "#version 300 es\n";
  if (uv) src += "#define NEED_UV\n";
  if (world) src += "#define NEED_WORLD\n";
  src += R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_UV;
uniform mat4 u_ViewProj;
out vec4 v_Color;
#ifdef NEED_UV
out vec2 v_UV;
#endif
#ifdef NEED_WORLD
out vec3 v_World;
#endif
void main() {
  v_Color = a_Color;
#ifdef NEED_UV
  v_UV = a_UV;
#endif
#ifdef NEED_WORLD
  v_World = a_Position;
#endif
  gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";
  return src;
}

// Goes in front of each body, so a body may use _Time, o_Color and Grey without declaring them.
// Grey blends towards the luminance: amount 0 keeps the colour, 1 is fully grey.
constexpr const char* kFragmentCommon = R"(uniform float _Time;
out vec4 o_Color;
vec3 Grey(vec3 c, float amount) { return mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))), clamp(amount, 0.0, 1.0)); }
)";

// GLSL ES gives fragment floats no default precision, so it is set before the first float input is
// declared.
std::string FragmentHead(bool uv, bool world) {
  std::string src = "#version 300 es\nprecision highp float;\nin vec4 v_Color;\n";
  if (uv) src += "in vec2 v_UV;\n";
  if (world) src += "in vec3 v_World;\n";
  return src + kFragmentCommon;
}

constexpr const char* kVertexColor = R"(
uniform vec4 _Color;
uniform float _IsGreyScale;
void main() {
  vec4 c = v_Color * _Color;
  if (_IsGreyScale > 0.0) c.rgb = Grey(c.rgb, _IsGreyScale);
  o_Color = c;
}
)";

// Takes alpha from _Color alone; the vertex alpha is ignored.
constexpr const char* kWireframe = R"(
uniform vec4 _Color;
void main() { o_Color = vec4(v_Color.rgb, 1.0) * _Color; }
)";

// The reveal of the whole picture: every triangle is drawn from the first frame, so the picture never goes
// missing. Barycentric coordinates in the UVs (first vertex (1, 0), second (0, 1), third (0, 0)) give the
// distance to the nearest edge; the edges light up as a thin wireframe that swells in and then fades out,
// so the picture settles into the finished model at _StartTime + _Duration. The hard difficulty's grey fades
// into colour over the same time.
constexpr const char* kUnframe = R"(
uniform float _StartTime;
uniform float _Duration;
uniform float _IsGreyScale;
void main() {
  float progress = clamp((_Time - _StartTime) / max(_Duration, 1e-4), 0.0, 1.0);
  vec3 b = vec3(v_UV, 1.0 - v_UV.x - v_UV.y);
  float edge = min(min(b.x, b.y), b.z);
  float line = 1.0 - smoothstep(0.0, max(fwidth(edge) * 1.5, 1e-5), edge);
  float seams = smoothstep(0.0, 0.12, progress) * (1.0 - smoothstep(0.12, 1.0, progress));
  vec3 c = Grey(v_Color.rgb, _IsGreyScale * (1.0 - progress));
  o_Color = vec4(mix(c, vec3(1.0), line * seams * 0.6), v_Color.a);
}
)";

// A bright diagonal band that sweeps out from (_OriginX, _OriginY) at _Speed units a second; _Delta is its
// half width.
constexpr const char* kGlare = R"(
uniform float _StartTime;
uniform float _Speed;
uniform float _OriginX;
uniform float _OriginY;
uniform vec4 _HightlightColor;
uniform float _Delta;
void main() {
  float front = (_Time - _StartTime) * _Speed;
  float along = dot(v_World.xy - vec2(_OriginX, _OriginY), normalize(vec2(1.0, 1.0)));
  float band = 1.0 - smoothstep(0.0, max(_Delta, 1e-4), abs(along - front));
  o_Color = vec4(mix(v_Color.rgb, _HightlightColor.rgb, band * _HightlightColor.a), v_Color.a);
}
)";

// v_UV.y runs from the bottom colour at 0 to the top colour at 1, and the result is tinted by the
// vertex colour.
constexpr const char* kGradient = R"(
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
void main() { o_Color = mix(_BottomColor, _TopColor, clamp(v_UV.y, 0.0, 1.0)) * v_Color; }
)";

constexpr const char* kSprite = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color * _Color; }
)";

// The texture's red channel serves as coverage: it scales alpha, while the colour comes from the
// vertex and _Color.
constexpr const char* kText = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
void main() { o_Color = vec4(v_Color.rgb * _Color.rgb, texture(_MainTex, v_UV).r * v_Color.a * _Color.a); }
)";

// With _UseTexture at 0.5 or below, the texel is replaced by white, leaving the plain vertex
// colour.
constexpr const char* kParticles = R"(
uniform sampler2D _MainTex;
uniform float _UseTexture;
void main() {
  vec4 t = _UseTexture > 0.5 ? texture(_MainTex, v_UV) : vec4(1.0);
  o_Color = t * v_Color;
}
)";

std::shared_ptr<Shader> Make(const char* name, const char* body, const std::function<void(Shader&)>& setup) {
  auto s = std::make_shared<Shader>();
  s->name = name;
  const std::string b = body;
  // A plain text search, so the name counts even inside a GLSL comment. The glare body names
  // v_World but not v_UV, so it gets just the world varying. Both sources are built from the same
  // two flags, because a fragment input with no matching vertex output would not link.
  const bool uv = b.find("v_UV") != std::string::npos, world = b.find("v_World") != std::string::npos;
  s->usesUV = uv;
  s->vertexSource = VertexSource(uv, world);
  s->fragmentSource = FragmentHead(uv, world) + body;
  // Runs last, so it can override anything set above.
  setup(*s);
  return s;
}

const Vec4 kWhite{1, 1, 1, 1};

constexpr const char* kPassThrough = R"(
void main() { o_Color = v_Color; }
)";

// The same fixed-function state, drawing the vertex colour only: what `shader` draws while `when` holds.
void AddPlainVariant(Shader& shader, std::map<std::string, MaterialValue> when) {
  auto plain = Make((shader.name + " (plain)").c_str(), kPassThrough, [&](Shader& p) {
    p.blend = shader.blend;
    p.depthWrite = shader.depthWrite;
    p.depthTest = shader.depthTest;
    p.topology = shader.topology;
    p.renderQueue = shader.renderQueue;
  });
  shader.plain = std::move(plain);
  shader.plainWhen = std::move(when);
}

std::map<std::string, std::shared_ptr<Shader>> BuildLibrary() {
  std::map<std::string, std::shared_ptr<Shader>> lib;
  auto add = [&](const char* name, const char* body, const std::function<void(Shader&)>& setup) {
    lib[name] = Make(name, body, setup);
  };
  add("Unlit/VertexColor", kVertexColor, [](Shader& s) {
    s.defaults["_Color"] = kWhite;
    s.defaults["_IsGreyScale"] = 0.f;
    AddPlainVariant(s, {{"_Color", kWhite}, {"_IsGreyScale", 0.f}});
  });
  add("Unlit/Wireframe", kWireframe, [](Shader& s) {
    s.topology = Topology::Lines;
    s.defaults["_Color"] = kWhite;
  });
  add("Effects/Unframe", kUnframe, [](Shader& s) {
    s.defaults["_StartTime"] = 0.f;
    s.defaults["_Duration"] = 1.f;
    s.defaults["_IsGreyScale"] = 0.f;
    // Once the dissolve is through, the picture stands still.
    s.animatesAt = [](const Material& m, float time) {
      return time < m.GetFloat("_StartTime") + std::max(m.GetFloat("_Duration"), 1e-4f);
    };
  });
  add("Effects/Glare", kGlare, [](Shader& s) {
    s.defaults["_StartTime"] = 0.f;
    s.defaults["_Speed"] = 1.f;
    s.defaults["_OriginX"] = 0.f;
    s.defaults["_OriginY"] = 0.f;
    s.defaults["_HightlightColor"] = kWhite;
    s.defaults["_Delta"] = 1.f;
    s.animatesAt = [](const Material&, float) { return true; };
  });
  add("Unlit/Gradient", kGradient, [](Shader& s) {
    // A backdrop: drawn first and behind everything, so it needs neither the depth test nor depth writes
    // (a full-screen depth pass is a large part of a frame's fixed cost on a software rasteriser).
    s.depthTest = false;
    s.depthWrite = false;
    s.renderQueue = 1000;
    s.defaults["_TopColor"] = kWhite;
    s.defaults["_BottomColor"] = kWhite;
    // The game's backdrop carries its colours in the vertices.
    AddPlainVariant(s, {{"_TopColor", kWhite}, {"_BottomColor", kWhite}});
  });
  add("UI/Sprite", kSprite, [](Shader& s) {
    s.blend = BlendMode::Alpha;
    s.depthWrite = false;
    s.renderQueue = 3000;
    s.defaults["_Color"] = kWhite;
  });
  add("UI/Text", kText, [](Shader& s) {
    s.blend = BlendMode::Alpha;
    s.depthWrite = false;
    s.renderQueue = 3000;
    s.defaults["_Color"] = kWhite;
  });
  add("Particles/Unlit", kParticles, [](Shader& s) {
    s.blend = BlendMode::Alpha;
    s.depthWrite = false;
    s.renderQueue = 3000;
    s.defaults["_UseTexture"] = 0.f;
  });
  return lib;
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  // Built once, on the first call, and kept until the program ends.
  static const std::map<std::string, std::shared_ptr<Shader>> library = BuildLibrary();
  auto it = library.find(name);
  // Names must match exactly, including case; an unknown one is logged on each call and gives
  // null, which the caller has to handle.
  if (it == library.end()) {
    Log::Error("Shader \"" + name + "\" does not exist");
    return nullptr;
  }
  return it->second;
}

}  // namespace engine
