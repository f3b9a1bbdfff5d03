/*
 * Fills a texture two pixels wide and 64 high with a vertical blend, row 0 holding the bottom
 * colour.
 */
#include "game/ui/startup/SkyTexture.h"

#include <vector>

#include "engine/render/Color32.h"

namespace Vantora {

std::shared_ptr<engine::Texture2D> MakeSkyTexture(std::string name) {
  constexpr int kHeight = 64;
  std::vector<engine::Color32> px;
  for (int y = 0; y < kHeight; ++y) {
    // Dividing by 63, not 64, lets the last row reach kSkyTop in full.
    const engine::Color c = engine::Lerp(kSkyBottom, kSkyTop, static_cast<float>(y) / (kHeight - 1));
    px.push_back(engine::Color32::From(c));
    px.push_back(engine::Color32::From(c));
  }
  auto tex = std::make_shared<engine::Texture2D>();
  tex->name = std::move(name);
  tex->SetPixels(2, kHeight, std::move(px));
  return tex;
}

}  // namespace Vantora
