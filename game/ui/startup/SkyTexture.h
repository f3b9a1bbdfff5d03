#pragma once
// The backdrop's sky gradient (top and bottom of the interface theme) as a small texture that an image
// stretches over a full screen, for screens drawn before or above the scene's own backdrop.
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/Texture2D.h"

namespace Vantora {

inline const engine::Color kSkyTop = engine::Color::FromBytes(0x7F, 0xB3, 0xF5, 0xFF);
inline const engine::Color kSkyBottom = engine::Color::FromBytes(0xF3, 0xE7, 0xFF, 0xFF);

std::shared_ptr<engine::Texture2D> MakeSkyTexture(std::string name);

}  // namespace Vantora
