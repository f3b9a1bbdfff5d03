/*
 * Makes a Font when its asset is first requested and keeps it under the asset's address. New
 * fallbacks are added to fonts already made, and new fonts receive the fallbacks gathered so far,
 * so either order of calls gives the same chain.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<Font> FontLibrary::Make(const std::shared_ptr<FontAsset>& asset) {
  std::string error;
  // The face reads the asset's own bytes and keeps the asset alive.
  auto font =
      Font::FromSharedBytes(asset->name, std::shared_ptr<const std::vector<uint8_t>>(asset, &asset->bytes), error);
  if (!font) Log::Error("Font \"" + asset->name + "\" not usable: " + error);
  return font;
}

void FontLibrary::AddFallback(std::shared_ptr<FontAsset> asset) {
  if (!asset) return;
  auto font = Make(asset);
  if (!font) return;
  for (auto& [key, e] : fonts_)
    if (e.font) e.font->AddFallback(font);
  fallbacks_.push_back({std::move(asset), std::move(font)});
}

Font* FontLibrary::FontFor(const std::shared_ptr<FontAsset>& requested) {
  const std::shared_ptr<FontAsset>& asset = requested ? requested : defaultFont_;
  if (!asset) return nullptr;
  auto it = fonts_.find(asset.get());
  if (it == fonts_.end()) {
    // A failed font is stored as null, so later requests return null without another attempt or
    // log entry.
    Entry e{asset, Make(asset)};
    if (e.font)
      for (const Entry& f : fallbacks_) e.font->AddFallback(f.font);
    it = fonts_.emplace(asset.get(), std::move(e)).first;
  }
  return it->second.font.get();
}

}  // namespace engine
