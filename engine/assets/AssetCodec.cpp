#include "engine/assets/AssetCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/JsonText.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "bundle byte forms are read in place as little-endian");

constexpr uint32_t kMeshColors = 1;
constexpr uint32_t kMeshUVs = 2;

template <class T>
void Append(std::vector<uint8_t>& out, const T* data, size_t count) {
  const auto* p = reinterpret_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + count * sizeof(T));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v) { Append(out, &v, 1); }

// Sequential reads that fail (and stay failed) when the bytes run out.
struct Cursor {
  const std::vector<uint8_t>& bytes;
  size_t pos = 0;
  bool failed = false;

  template <class T>
  bool Read(T* out, size_t count) {
    if (failed || count > (bytes.size() - pos) / sizeof(T)) return failed = true, false;
    if (count == 0) return true;  // an empty mesh or clip: `out` may be null, which memcpy must never see
    std::memcpy(static_cast<void*>(out), bytes.data() + pos, count * sizeof(T));
    pos += count * sizeof(T);
    return true;
  }
  uint32_t U32() {
    uint32_t v = 0;
    Read(&v, 1);
    return v;
  }
};

}  // namespace

std::vector<uint8_t> AssetCodec::EncodeMesh(const MeshData& mesh) {
  const size_t n = mesh.positions.size();
  const uint32_t flags = (mesh.colors.size() == n && n ? kMeshColors : 0) | (mesh.uvs.size() == n && n ? kMeshUVs : 0);
  std::vector<uint8_t> out;
  AppendU32(out, static_cast<uint32_t>(n));
  AppendU32(out, static_cast<uint32_t>(mesh.indices.size()));
  AppendU32(out, flags);
  Append(out, mesh.positions.data(), n);
  Append(out, mesh.indices.data(), mesh.indices.size());
  if (flags & kMeshColors) Append(out, mesh.colors.data(), n);
  if (flags & kMeshUVs) Append(out, mesh.uvs.data(), n);
  return out;
}

std::shared_ptr<Mesh> AssetCodec::DecodeMesh(const std::string& name, const std::vector<uint8_t>& bytes,
                                             std::string& error) {
  Cursor c{bytes};
  const uint32_t n = c.U32();
  const uint32_t indexCount = c.U32();
  const uint32_t flags = c.U32();
  std::vector<Vec3> positions(c.failed ? 0 : std::min<size_t>(n, bytes.size() / sizeof(Vec3)));
  std::vector<uint32_t> indices(c.failed ? 0 : std::min<size_t>(indexCount, bytes.size() / sizeof(uint32_t)));
  std::vector<Color32> colors;
  std::vector<Vec2> uvs;
  if (positions.size() != n || indices.size() != indexCount) c.failed = true;
  c.Read(positions.data(), n);
  c.Read(indices.data(), indexCount);
  if (flags & kMeshColors) {
    colors.resize(c.failed ? 0 : n);
    c.Read(colors.data(), n);
  }
  if (flags & kMeshUVs) {
    uvs.resize(c.failed ? 0 : n);
    c.Read(uvs.data(), n);
  }
  if (c.failed || c.pos != bytes.size() || (flags & ~(kMeshColors | kMeshUVs)) != 0) {
    error = "mesh data of " + std::to_string(bytes.size()) + " bytes does not match its header";
    return nullptr;
  }
  if (indexCount % 3 != 0) {
    error = "mesh index count " + std::to_string(indexCount) + " is not a multiple of three";
    return nullptr;
  }
  for (uint32_t i : indices) {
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
  out.push_back(texture.smooth ? 1 : 0);
  Append(out, texture.pixels.data(), texture.pixels.size());
  return out;
}

std::shared_ptr<Texture2D> AssetCodec::DecodeTexture(const std::string& name, const std::vector<uint8_t>& bytes,
                                                     std::string& error) {
  Cursor c{bytes};
  const uint32_t w = c.U32();
  const uint32_t h = c.U32();
  uint8_t smooth = 1;
  c.Read(&smooth, 1);
  const uint64_t count = static_cast<uint64_t>(w) * h;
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

std::shared_ptr<Material> AssetCodec::DecodeMaterial(const std::string& name, const std::vector<uint8_t>& bytes,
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
  auto group = [&](const char* key, auto&& apply) {
    auto g = doc.find(key);
    if (g == doc.end()) return true;
    if (!g->is_object()) {
      error = std::string("material.") + key + ": expected an object";
      return false;
    }
    for (auto it = g->begin(); it != g->end(); ++it) {
      if (!apply(it.key(), *it)) {
        error = std::string("material.") + key + "." + it.key() + ": " + (ctx.errors.empty() ? "bad value" : ctx.errors.back());
        return false;
      }
    }
    return true;
  };
  if (auto q = doc.find("renderQueue"); q != doc.end()) {
    if (!q->is_number_integer()) {
      error = "material.renderQueue: expected an integer";
      return nullptr;
    }
    material->SetRenderQueue(q->get<int>());
  }
  const bool ok =
      group("floats",
            [&](const std::string& k, const Json& v) {
              float f = 0;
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
        auto tex = std::dynamic_pointer_cast<Texture2D>(assets ? assets(typeid(Texture2D), v.get<std::string>()) : nullptr);
        if (!tex) {
          ctx.Error("texture \"" + v.get<std::string>() + "\" does not resolve");
          return false;
        }
        material->SetTexture(k, std::move(tex));
        return true;
      });
  return ok ? material : nullptr;
}

}  // namespace engine
