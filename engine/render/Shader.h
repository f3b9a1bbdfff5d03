#pragma once
// A shader program's description: GLSL ES 3.0 sources, fixed-function state and the default values of its
// parameters. Compiled by the renderer on first use, so materials can be made and edited without a context.
// Every shader gets the batch's world-space attributes (a_Position, a_Color, a_UV), u_ViewProj and _Time
// (seconds since the scene was loaded).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Asset.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Material;
class Texture2D;

enum class BlendMode { Opaque, Alpha, Additive };
enum class Topology { Triangles, Lines };  // Lines draws every triangle's three edges

using MaterialValue = std::variant<float, Vec4, std::shared_ptr<Texture2D>>;

class Shader : public Asset {
 public:
  std::string vertexSource;
  std::string fragmentSource;
  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;
  bool depthTest = true;
  Topology topology = Topology::Triangles;
  int renderQueue = 2000;  // draw order of materials: backdrop 1000, opaque 2000, transparent 3000
  bool usesUV = true;      // false: batches upload positions and colours only
  std::map<std::string, MaterialValue> defaults;
  // A cheaper program drawing the same pixels for a material whose parameters equal `plainWhen` (a white
  // tint, no greyscale): nothing per fragment beyond the vertex colour. The renderer picks it per material.
  std::shared_ptr<Shader> plain;
  std::map<std::string, MaterialValue> plainWhen;
  // For a shader that reads _Time: whether a material of it still changes on screen at `time` (a dissolve
  // in progress). Unset: it never does.
  std::function<bool(const Material&, float time)> animatesAt;

  // Built-in shaders by name: "Unlit/VertexColor" (puzzle pieces; "_Color" tint, "_IsGreyScale"),
  // "Unlit/Wireframe", "Effects/Unframe" ("_StartTime", "_Duration", "_IsGreyScale"), "Effects/Glare"
  // ("_StartTime", "_Speed", "_OriginX", "_OriginY", "_HightlightColor", "_Delta"), "Unlit/Gradient"
  // ("_TopColor", "_BottomColor" over uv.y, times the vertex colours; a backdrop: queue 1000, no depth), "UI/Sprite"
  // and "UI/Text" ("_MainTex",
  // "_Color"), "Particles/Unlit". Null (logged) for an unknown name.
  static std::shared_ptr<Shader> Find(const std::string& name);
};

}  // namespace engine
