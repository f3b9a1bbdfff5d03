#pragma once
// The asset types a bundle can hold: the type tag stored in the bundle, the C++ type it loads as, and how
// its bytes become the asset. Built in: "Text" (TextAsset), "AudioClip" (AudioClipAsset), "Mesh",
// "Texture2D", "Material", "ObjectTemplate", "Scene" (SceneAsset), "Sprite", "Font" (FontAsset),
// "BundleManifest".
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetResolver.h"
#include "engine/core/Asset.h"

namespace engine {

struct AssetDecodeContext {
  std::string origin;     // "<bundle>/<asset name>", for messages
  AssetResolver resolve;  // the assets this one may name (the same bundle first)
};

// Null with `error` set when the bytes do not make the asset (template errors are logged by their reader).
using AssetDecoder = std::function<std::shared_ptr<Asset>(const std::string& name, std::span<const uint8_t> bytes,
                                                          const AssetDecodeContext& ctx, std::string& error)>;

struct AssetTypeInfo {
  std::string tag;
  std::type_index type = typeid(void);
  AssetDecoder decode;
  // Object trees are large next to their bytes: the bundle keeps the bytes and hands out the built asset
  // only while someone holds it, so opening one puzzle after another does not pile trees up.
  bool heldByCallers = false;
};

class AssetTypes {
 public:
  static AssetTypes& Get();
  void Register(std::string tag, std::type_index type, AssetDecoder decode, bool heldByCallers = false);
  const AssetTypeInfo* ByTag(const std::string& tag) const;
  const AssetTypeInfo* ByType(std::type_index type) const;

 private:
  AssetTypes();
  std::vector<AssetTypeInfo> types_;
};

}  // namespace engine
