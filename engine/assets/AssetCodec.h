#pragma once
// Byte forms of the asset types a bundle carries. Binary forms are little-endian.
//
//   Mesh       u32 vertex count, u32 index count, u32 flags (1 colours, 2 uvs); positions (3 f32 each),
//              indices (u32), colours (4 u8 each) when flagged, uvs (2 f32 each) when flagged
//   Texture2D  u32 width, u32 height, u8 smooth; pixels RGBA8, rows from the bottom up
//   Material   JSON {"shader": "Unlit/VertexColor", "renderQueue": 2000, "floats": {"_P": 1},
//              "colors": {"_Color": [r,g,b,a]}, "vectors": {"_V": [x,y,z,w]}, "textures": {"_MainTex": "name"}}
//              (every key but "shader" optional; texture names resolve like template asset references)
//   Sprite     JSON {"texture": "ui_atlas", "rect": [x, y, w, h], "border": [l, b, r, t], "pixelsPerUnit": 1}
//              (pixels of the named Texture2D, origin bottom-left; "border" and "pixelsPerUnit" optional)
//   Font       the font file's bytes (an sfnt: TrueType, OpenType or a collection)
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetResolver.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Color32.h"

namespace engine {

class FontAsset;
class Mesh;
class Material;
class Sprite;
class Texture2D;

// What a mesh is made of, without the render module's object (tools build these).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;
  std::vector<Color32> colors;  // empty or one per vertex
  std::vector<Vec2> uvs;        // empty or one per vertex
};

struct TextureData {
  int width = 0;
  int height = 0;
  bool smooth = true;
  std::vector<Color32> pixels;  // rows from the bottom up
};

// A sprite's entry before its texture is resolved (tools write these).
struct SpriteData {
  std::string texture;
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
  int left = 0, bottom = 0, right = 0, top = 0;
  float pixelsPerUnit = 1.f;
};

class AssetCodec {
 public:
  static std::vector<uint8_t> EncodeMesh(const MeshData& mesh);
  // Null with `error` set when the bytes do not hold a consistent mesh.
  static std::shared_ptr<Mesh> DecodeMesh(const std::string& name, std::span<const uint8_t> bytes, std::string& error);

  static std::vector<uint8_t> EncodeTexture(const TextureData& texture);
  static std::shared_ptr<Texture2D> DecodeTexture(const std::string& name, std::span<const uint8_t> bytes,
                                                  std::string& error);

  static std::shared_ptr<Material> DecodeMaterial(const std::string& name, std::span<const uint8_t> bytes,
                                                  const AssetResolver& assets, std::string& error);

  static std::vector<uint8_t> EncodeSprite(const SpriteData& sprite);
  // Null with `error` set when the entry is malformed, its rect or border leave the texture, or the texture
  // does not resolve. Every sprite naming the same texture gets the same Texture2D from `assets`.
  static std::shared_ptr<Sprite> DecodeSprite(const std::string& name, std::span<const uint8_t> bytes,
                                              const AssetResolver& assets, std::string& error);

  // Null with `error` set when the bytes are not a font file of a sane size.
  static std::shared_ptr<FontAsset> DecodeFont(const std::string& name, std::span<const uint8_t> bytes,
                                               std::string& error);
};

}  // namespace engine
