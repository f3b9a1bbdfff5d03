/*
 * Fills the table that turns a type tag and raw bytes into a live asset. The first call to Get
 * builds it with the built-in types; callers then look up a row by tag or by C++ type and run its
 * decoder. Text and audio decoders copy the bytes as they stand, while the rest hand them to a
 * codec or reader. The material, sprite, template and scene decoders also pass on the context's
 * resolver, which finds the assets they refer to.
 */
#include "engine/assets/AssetTypes.h"

#include "engine/assets/AssetCodec.h"
#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/FontAsset.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Views the same memory without copying or adding a terminating zero, so the result is good only
// while the bytes are.
std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

AssetTypes& AssetTypes::Get() {
  // Built on the first call; the language makes this initialisation happen once even if several
  // threads arrive together.
  static AssetTypes types;
  return types;
}

AssetTypes::AssetTypes() {
  Register("Text", typeid(TextAsset),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string&) {
             auto t = std::make_shared<TextAsset>();
             t->name = name;
             // The copy frees the asset from the span, which is a view and does not keep its
             // buffer alive.
             t->bytes.assign(bytes.begin(), bytes.end());
             return std::shared_ptr<Asset>(std::move(t));
           });
  Register("AudioClip", typeid(AudioClipAsset),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string&) {
             auto a = std::make_shared<AudioClipAsset>();
             a->name = name;
             a->bytes.assign(bytes.begin(), bytes.end());
             return std::shared_ptr<Asset>(std::move(a));
           });
  Register("Mesh", typeid(Mesh),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string& error) {
             return std::shared_ptr<Asset>(AssetCodec::DecodeMesh(name, bytes, error));
           });
  Register("Texture2D", typeid(Texture2D),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string& error) {
             return std::shared_ptr<Asset>(AssetCodec::DecodeTexture(name, bytes, error));
           });
  Register(
      "Material", typeid(Material),
      [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext& ctx, std::string& error) {
        return std::shared_ptr<Asset>(AssetCodec::DecodeMaterial(name, bytes, ctx.resolve, error));
      });
  // The trailing true sets heldByCallers, as it does for Scene: both decode into object trees.
  Register(
      "ObjectTemplate", typeid(ObjectTemplate),
      [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext& ctx, std::string& error) {
        auto t = TemplateReader::ReadTemplateText(AsText(bytes), ctx.origin, ctx.resolve);
        if (!t) {
          // The reader has already logged the individual faults, so the message just points there
          // instead of repeating them.
          error = "template errors (logged above)";
          return std::shared_ptr<Asset>();
        }
        t->name = name;
        return std::shared_ptr<Asset>(std::move(t));
      },
      true);
  Register(
      "Scene", typeid(SceneAsset),
      [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext& ctx, std::string& error) {
        auto s = SceneAsset::ReadText(AsText(bytes), ctx.origin, ctx.resolve);
        if (!s) {
          error = "scene errors (logged above)";
          return std::shared_ptr<Asset>();
        }
        s->name = name;
        return std::shared_ptr<Asset>(std::move(s));
      },
      true);
  Register(
      "Sprite", typeid(Sprite),
      [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext& ctx, std::string& error) {
        return std::shared_ptr<Asset>(AssetCodec::DecodeSprite(name, bytes, ctx.resolve, error));
      });
  Register("Font", typeid(FontAsset),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string& error) {
             return std::shared_ptr<Asset>(AssetCodec::DecodeFont(name, bytes, error));
           });
  Register("BundleManifest", typeid(BundleManifest),
           [](const std::string& name, std::span<const uint8_t> bytes, const AssetDecodeContext&, std::string& error) {
             auto m = BundleManifest::FromJsonText(std::string(AsText(bytes)), error);
             // A malformed manifest comes back null with the error set, so the name is assigned
             // only when there is an object to carry it.
             if (m) m->name = name;
             return std::shared_ptr<Asset>(std::move(m));
           });
}

// Tags are unique: registering a known tag overwrites its row in place, so a built-in decoder can
// be replaced and keeps its position in the search order. The scan is linear.
void AssetTypes::Register(std::string tag, std::type_index type, AssetDecoder decode, bool heldByCallers) {
  for (auto& t : types_) {
    if (t.tag == tag) {
      t.type = type;
      t.decode = std::move(decode);
      t.heldByCallers = heldByCallers;
      return;
    }
  }
  // Growing the vector can move its rows, so a pointer obtained earlier from ByTag or ByType must
  // not be used after a new tag is added.
  types_.push_back({std::move(tag), type, std::move(decode), heldByCallers});
}

const AssetTypeInfo* AssetTypes::ByTag(const std::string& tag) const {
  for (const auto& t : types_)
    if (t.tag == tag) return &t;
  return nullptr;
}

// Types, unlike tags, are not kept unique. If two tags load as the same C++ type, the one
// registered first is found.
const AssetTypeInfo* AssetTypes::ByType(std::type_index type) const {
  for (const auto& t : types_)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace engine
