/*
 * Turns assets into bytes and bytes back into assets. Each decoder returns null with `error` set
 * at the first rule its input breaks, so a caller gets either a complete asset or a reason. Meshes
 * and textures are read through Cursor, whose sticky failure flag lets a decoder read several
 * fields and test once. Materials and sprites are JSON and get their textures through the resolver
 * passed in by the caller. The encoders report no errors, so a bad value they write shows up only
 * at decoding. Nothing is remembered between calls.
 */
#include "engine/assets/AssetCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/assets/FontAsset.h"
#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Append and Cursor copy raw memory without swapping bytes, so a big-endian build would read and
// write a different format.
static_assert(std::endian::native == std::endian::little, "bundle byte forms are read in place as little-endian");

// A bit in the mesh header's flags, combined with kMeshUVs: a value of 3 means both lists follow.
constexpr uint32_t kMeshColors = 1;
// A sprite entry is a line of JSON; anything near this size is not one.
constexpr size_t kMaxSpriteBytes = 4096;
// Counted in bytes, not characters, as it is compared with std::string::size().
constexpr size_t kMaxTextureNameLength = 256;
constexpr float kMaxPixelsPerUnit = 1000.f;
// Larger than any face we ship (the colour-emoji face is about 10 MB), small enough to refuse junk.
constexpr size_t kMaxFontBytes = 64u << 20;
constexpr size_t kMinFontBytes = 12;  // an sfnt header
constexpr uint32_t kMeshUVs = 2;

// Copies the memory of `count` elements as it lies, so T must be a plain type without pointers or
// padding. A count of 0 adds nothing.
template <class T>
void Append(std::vector<uint8_t>& out, const T* data, size_t count) {
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + count * sizeof(T));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) { Append(out, &v, 1); }

// Sequential reads that fail (and stay failed) when the bytes run out.
struct Cursor {
  // A borrowed view: the caller's bytes must outlive the cursor.
  std::span<const uint8_t> bytes;
  // Never passes bytes.size(), because Read moves it only after its check. The subtraction in Read
  // therefore cannot wrap.
  size_t pos = 0;
  bool failed = false;

  // Copies `count` elements or none at all. On failure `out` keeps its old content and each later
  // read fails too.
  template <class T>
  bool Read(T* out, size_t count) {
    // Dividing the bytes left, instead of multiplying `count`, keeps a huge count from
    // overflowing. With 10 bytes left, at most 2 uint32_t can be read.
    if (failed || count > (bytes.size() - pos) / sizeof(T)) return failed = true, false;
    if (count == 0) return true;  // an empty mesh or clip: `out` may be null, which memcpy must never see
    // memcpy, because `pos` may not be aligned for T; after a texture's 9-byte header it is not.
    std::memcpy(static_cast<void*>(out), bytes.data() + pos, count * sizeof(T));
    pos += count * sizeof(T);
    return true;
  }
  // Gives 0 when the bytes have run out, which looks like a stored 0; `failed` tells them apart.
  uint32_t U32() {
    uint32_t v = 0;
    Read(&v, 1);
    return v;
  }
};

}  // namespace

std::vector<uint8_t> AssetCodec::EncodeMesh(const MeshData& mesh) {
  const size_t n = mesh.positions.size();
  // Colours and uvs are written only when there is exactly one per vertex; a list of another
  // length is left out together with its flag.
  const uint32_t flags = (mesh.colors.size() == n && n ? kMeshColors : 0) | (mesh.uvs.size() == n && n ? kMeshUVs : 0);
  std::vector<uint8_t> out;
  // The order of these writes is the format, and DecodeMesh reads in the same order. A triangle
  // with colours takes 12 header bytes, 36 for positions, 12 for indices and 12 for colours: 72 in
  // all.
  AppendU32(out, static_cast<uint32_t>(n));
  AppendU32(out, static_cast<uint32_t>(mesh.indices.size()));
  AppendU32(out, flags);
  Append(out, mesh.positions.data(), n);
  Append(out, mesh.indices.data(), mesh.indices.size());
  if (flags & kMeshColors) Append(out, mesh.colors.data(), n);
  if (flags & kMeshUVs) Append(out, mesh.uvs.data(), n);
  return out;
}

// Reads header and lists first and judges them in one check afterwards, then tests the indices,
// and only then creates the Mesh.
std::shared_ptr<Mesh> AssetCodec::DecodeMesh(const std::string& name, std::span<const uint8_t> bytes,
                                             std::string& error) {
  Cursor c{bytes};
  const uint32_t n = c.U32();
  const uint32_t indexCount = c.U32();
  const uint32_t flags = c.U32();
  // The counts come from the input, so the allocation is capped by what the bytes could hold. A
  // header claiming four billion vertices in 100 bytes allocates 8 positions, not 48 GB.
  std::vector<Vec3> positions(c.failed ? 0 : std::min<size_t>(n, bytes.size() / sizeof(Vec3)));
  std::vector<uint32_t> indices(c.failed ? 0 : std::min<size_t>(indexCount, bytes.size() / sizeof(uint32_t)));
  std::vector<Color32> colors;
  std::vector<Vec2> uvs;
  // A capped vector is shorter than its count. Marking the failure here turns the reads below into
  // no-ops, so they cannot write past its end.
  if (positions.size() != n || indices.size() != indexCount) c.failed = true;
  c.Read(positions.data(), n);
  c.Read(indices.data(), indexCount);
  if (flags & kMeshColors) {
    // If nothing has failed, n positions were already read from the bytes, so this size is bounded
    // as well.
    colors.resize(c.failed ? 0 : n);
    c.Read(colors.data(), n);
  }
  if (flags & kMeshUVs) {
    uvs.resize(c.failed ? 0 : n);
    c.Read(uvs.data(), n);
  }
  // The cursor must end exactly at the last byte, so trailing data is refused as well as missing
  // data. So are unknown flag bits, whose data this code could not place.
  if (c.failed || c.pos != bytes.size() || (flags & ~(kMeshColors | kMeshUVs)) != 0) {
    error = "mesh data of " + std::to_string(bytes.size()) + " bytes does not match its header";
    return nullptr;
  }
  if (indexCount % 3 != 0) {
    error = "mesh index count " + std::to_string(indexCount) + " is not a multiple of three";
    return nullptr;
  }
  for (uint32_t i : indices) {
    // Valid indices run from 0 to n - 1. A mesh without vertices can therefore have no indices.
    if (i >= n) {
      error = "mesh index " + std::to_string(i) + " past its " + std::to_string(n) + " vertices";
      return nullptr;
    }
  }
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(std::move(positions));
  mesh->SetTriangles(std::move(indices));
  if (!colors.empty()) mesh->SetColors32(std::move(colors));
  if (!uvs.empty()) mesh->SetUVs(std::move(uvs));
  return mesh;
}

std::vector<uint8_t> AssetCodec::EncodeTexture(const TextureData& texture) {
  std::vector<uint8_t> out;
  AppendU32(out, static_cast<uint32_t>(texture.width));
  AppendU32(out, static_cast<uint32_t>(texture.height));
  // One byte, so the pixels start at offset 9. A 2 x 2 texture takes 9 + 16 = 25 bytes.
  out.push_back(texture.smooth ? 1 : 0);
  // Writes the pixels as given; DecodeTexture accepts the result only when there are width *
  // height of them.
  Append(out, texture.pixels.data(), texture.pixels.size());
  return out;
}

std::shared_ptr<Texture2D> AssetCodec::DecodeTexture(const std::string& name, std::span<const uint8_t> bytes,
                                                     std::string& error) {
  Cursor c{bytes};
  const uint32_t w = c.U32();
  const uint32_t h = c.U32();
  uint8_t smooth = 1;
  c.Read(&smooth, 1);
  // Widened before multiplying, since two 32-bit sizes can overflow a 32-bit product.
  const uint64_t count = static_cast<uint64_t>(w) * h;
  // The size limits are tested before the byte count, so `count * sizeof(Color32)` is at most 2^30
  // when it is compared. The match must be exact, which also bounds the allocation below.
  if (c.failed || w > 16384 || h > 16384 || bytes.size() - c.pos != count * sizeof(Color32)) {
    error = "texture data of " + std::to_string(bytes.size()) + " bytes does not match its header";
    return nullptr;
  }
  std::vector<Color32> pixels(count);
  c.Read(pixels.data(), count);
  auto texture = std::make_shared<Texture2D>();
  texture->name = name;
  texture->smooth = smooth != 0;
  texture->SetPixels(static_cast<int>(w), static_cast<int>(h), std::move(pixels));
  return texture;
}

// Checks the keys and the shader first, then fills a new material group by group. The first
// failure ends the work and supplies the message.
std::shared_ptr<Material> AssetCodec::DecodeMaterial(const std::string& name, std::span<const uint8_t> bytes,
                                                     const AssetResolver& assets, std::string& error) {
  std::string parseError;
  const auto parsed = ParseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    parseError, JsonLimits{size_t{1} << 20, 8});
  if (!parsed || !parsed->is_object()) {
    error = "material is not a JSON object" + (parsed ? std::string() : " (" + parseError + ")");
    return nullptr;
  }
  const Json& doc = *parsed;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    static const char* kKeys[] = {"shader", "renderQueue", "floats", "colors", "vectors", "textures"};
    // Most keys are optional, so a misspelled one would otherwise be ignored silently; refusing it
    // makes the mistake visible.
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; })) {
      error = "material: unknown key \"" + it.key() + "\"";
      return nullptr;
    }
  }
  auto shaderName = doc.find("shader");
  if (shaderName == doc.end() || !shaderName->is_string()) {
    error = "material: expected \"shader\" naming a built-in shader";
    return nullptr;
  }
  auto shader = Shader::Find(shaderName->get<std::string>());
  if (!shader) {
    error = "material: unknown shader \"" + shaderName->get<std::string>() + "\"";
    return nullptr;
  }
  auto material = std::make_shared<Material>(shader);
  material->name = name;
  ReadContext ctx;
  // Runs `apply` on each entry of one optional group. A missing group counts as success. On
  // failure the message names group and key, as in "material.floats._P: ", followed by the last
  // error in `ctx`, or "bad value" when there is none.
  auto group = [&](const char* key, auto&& apply) {
    auto g = doc.find(key);
    if (g == doc.end()) return true;
    if (!g->is_object()) {
      error = std::string("material.") + key + ": expected an object";
      return false;
    }
    for (auto it = g->begin(); it != g->end(); ++it) {
      if (!apply(it.key(), *it)) {
        error = std::string("material.") + key + "." + it.key() + ": " +
                (ctx.errors.empty() ? "bad value" : ctx.errors.back());
        return false;
      }
    }
    return true;
  };
  // Without this key the material keeps the queue it was constructed with.
  if (auto q = doc.find("renderQueue"); q != doc.end()) {
    if (!q->is_number_integer()) {
      error = "material.renderQueue: expected an integer";
      return nullptr;
    }
    material->SetRenderQueue(q->get<int>());
  }
  // The && chain stops at the first group that fails, so a later group cannot overwrite its
  // message.
  const bool ok = group("floats",
                        [&](const std::string& k, const Json& v) {
                          float f = 0;
                          // The setter runs only after a successful read; the comma then makes the
                          // whole expression true.
                          return FieldTraits<float>::Read(v, f, ctx) && (material->SetFloat(k, f), true);
                        }) &&
                  group("colors",
                        [&](const std::string& k, const Json& v) {
                          Color c;
                          return FieldTraits<Color>::Read(v, c, ctx) && (material->SetColor(k, c), true);
                        }) &&
                  group("vectors",
                        [&](const std::string& k, const Json& v) {
                          Vec4 c;
                          return FieldTraits<Vec4>::Read(v, c, ctx) && (material->SetVector(k, c), true);
                        }) &&
                  group("textures", [&](const std::string& k, const Json& v) {
                    if (!v.is_string()) return false;
                    // A missing resolver, an unknown name and an asset of another type all end as
                    // null here and share one error.
                    auto tex = std::dynamic_pointer_cast<Texture2D>(
                        assets ? assets(typeid(Texture2D), v.get<std::string>()) : nullptr);
                    if (!tex) {
                      ctx.Error("texture \"" + v.get<std::string>() + "\" does not resolve");
                      return false;
                    }
                    material->SetTexture(k, std::move(tex));
                    return true;
                  });
  // On failure the half-filled material is dropped and never reaches the caller.
  return ok ? material : nullptr;
}

namespace {

// Four finite numbers, or an error naming the key.
bool ReadFour(const Json& doc, const char* key, std::array<float, 4>& out, std::string& error) {
  auto it = doc.find(key);
  // A missing key is a success that leaves `out` as the caller set it. That gives an absent border
  // its zeros, and means a required key must be checked by the caller.
  if (it == doc.end()) return true;
  if (!it->is_array() || it->size() != 4) {
    error = std::string("sprite.") + key + ": expected an array of 4 numbers";
    return false;
  }
  for (size_t i = 0; i < 4; ++i) {
    const Json& v = (*it)[i];
    // Tested as a double, before narrowing to float. The limit applies to both signs.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 65536.0) {
      error = std::string("sprite.") + key + "[" + std::to_string(i) + "]: expected a number";
      return false;
    }
    out[i] = v.get<float>();
  }
  return true;
}

}  // namespace

std::vector<uint8_t> AssetCodec::EncodeSprite(const SpriteData& sprite) {
  // The border is written left, bottom, right, top, the order in which DecodeSprite unpacks it.
  // Optional keys are written even at their default values.
  Json doc = {{"texture", sprite.texture},
              {"rect", {sprite.x, sprite.y, sprite.width, sprite.height}},
              {"border", {sprite.left, sprite.bottom, sprite.right, sprite.top}},
              {"pixelsPerUnit", sprite.pixelsPerUnit}};
  const std::string text = doc.dump();
  return {text.begin(), text.end()};
}

// Checks everything the entry can show by itself before asking for the texture. Only the test
// against the texture's size has to wait until it is resolved.
std::shared_ptr<Sprite> AssetCodec::DecodeSprite(const std::string& name, std::span<const uint8_t> bytes,
                                                 const AssetResolver& assets, std::string& error) {
  if (bytes.size() > kMaxSpriteBytes) {
    error = "sprite entry of " + std::to_string(bytes.size()) + " bytes is too large";
    return nullptr;
  }
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "sprite is not a JSON object";
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    static const char* kKeys[] = {"texture", "rect", "border", "pixelsPerUnit"};
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; })) {
      error = "sprite: unknown key \"" + it.key() + "\"";
      return nullptr;
    }
  }
  auto texName = doc.find("texture");
  if (texName == doc.end() || !texName->is_string() || texName->get_ref<const std::string&>().empty() ||
      texName->get_ref<const std::string&>().size() > kMaxTextureNameLength) {
    error = "sprite: expected \"texture\" naming a Texture2D";
    return nullptr;
  }
  // Needed because ReadFour accepts a missing key, which would leave the rect all zeros and give a
  // misleading error further down.
  if (!doc.contains("rect")) {
    error = "sprite: expected \"rect\": [x, y, w, h]";
    return nullptr;
  }
  std::array<float, 4> rect{}, border{};
  if (!ReadFour(doc, "rect", rect, error) || !ReadFour(doc, "border", border, error)) return nullptr;
  float ppu = 1.f;
  if (auto p = doc.find("pixelsPerUnit"); p != doc.end()) {
    if (!p->is_number() || !std::isfinite(p->get<double>()) || p->get<double>() <= 0 ||
        p->get<double>() > kMaxPixelsPerUnit) {
      error = "sprite.pixelsPerUnit: expected a number above 0 and at most 1000";
      return nullptr;
    }
    ppu = p->get<float>();
  }
  const auto& [x, y, w, h] = rect;
  if (x < 0 || y < 0 || w <= 0 || h <= 0) {
    error = "sprite.rect: expected x, y at least 0 and a positive width and height";
    return nullptr;
  }
  const auto& [l, b, r, t] = border;
  // Opposite insets may meet but not overlap: in a rect 10 wide, 6 and 4 pass while 6 and 5 are
  // refused.
  if (l < 0 || b < 0 || r < 0 || t < 0 || l + r > w || b + t > h) {
    error = "sprite.border: insets must be at least 0 and fit inside the rect";
    return nullptr;
  }
  const std::string& textureName = texName->get_ref<const std::string&>();
  auto texture = std::dynamic_pointer_cast<Texture2D>(assets ? assets(typeid(Texture2D), textureName) : nullptr);
  if (!texture) {
    error = "sprite: texture \"" + textureName + "\" does not resolve";
    return nullptr;
  }
  // Touching the far edge is allowed: x 96 with width 32 fits a texture 128 wide.
  if (x + w > static_cast<float>(texture->Width()) || y + h > static_cast<float>(texture->Height())) {
    error = "sprite.rect: leaves its " + std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
            " texture \"" + textureName + "\"";
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  // The sprite shares ownership of the resolved texture; the pixels are not copied.
  sprite->texture = std::move(texture);
  sprite->rect = {x, y, w, h};
  sprite->border = {l, b, r, t};
  sprite->pixelsPerUnit = ppu;
  return sprite;
}

std::shared_ptr<FontAsset> AssetCodec::DecodeFont(const std::string& name, std::span<const uint8_t> bytes,
                                                  std::string& error) {
  // The lower limit also guarantees that the four-byte tag comparison below stays inside the data.
  if (bytes.size() < kMinFontBytes || bytes.size() > kMaxFontBytes) {
    error = "font of " + std::to_string(bytes.size()) + " bytes: expected 12 bytes to 64 MB";
    return nullptr;
  }
  // The sfnt versions a font file starts with: TrueType 1.0, "true", "OTTO" (CFF) and "ttcf" (a collection).
  static const std::array<std::array<uint8_t, 4>, 4> kTags = {
      {{0x00, 0x01, 0x00, 0x00}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}}};
  // Only the first four bytes are examined, so a file damaged further on still passes here.
  if (std::none_of(kTags.begin(), kTags.end(),
                   [&](const auto& tag) { return std::equal(tag.begin(), tag.end(), bytes.begin()); })) {
    error = "font: not a TrueType or OpenType file";
    return nullptr;
  }
  auto font = std::make_shared<FontAsset>();
  font->name = name;
  // Copied, so the font does not depend on the caller's span staying alive.
  font->bytes.assign(bytes.begin(), bytes.end());
  return font;
}

}  // namespace engine
