#pragma once
// Pieces of the pop-ups built in code (the crop screen, the confirm box): rects, the interface bundle's
// rounded sprites, labels and buttons in the game's colours, so they look like the template-made panels.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace Vantora::BuiltPanelParts {

inline const engine::Color kInk = engine::Color::FromBytes(0x2E, 0x3A, 0x59, 0xFF);
inline const engine::Color kAccentButton = engine::Color::FromBytes(0xE0, 0x6A, 0x1B, 0xFF);
inline const engine::Color kAccent = engine::Color::FromBytes(0xFF, 0x8A, 0x3D, 0xFF);
inline const engine::Color kDim = engine::Color::FromBytes(0x1E, 0x2A, 0x4A, 0x73);
inline const engine::Color kLight = engine::Color::FromBytes(0xF3, 0xE7, 0xFF, 0xFF);

// A child rect of `parent` anchored at `anchor` (both anchors), at `position` with `size`.
engine::RectTransform& Element(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size);
// A plain image; with `sprite` ("panel_rounded", "button_rounded") the interface bundle's, 9-sliced.
engine::UIImage& Image(engine::RectTransform& rect, const char* sprite, engine::Color color);
engine::Text& Label(engine::RectTransform& rect, float size, engine::Color color);
// A label that follows the language: the locale's text of `sid`.
engine::Text& LocalisedLabel(engine::RectTransform& rect, float size, engine::Color color, std::string sid);
// A rounded button without a label, with its press scale and click sound.
engine::Button& RoundedButton(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                              engine::Vec2 size, engine::Color fill);
// A rounded button with a centred label of `sid` (empty: `text` as it is), its press scale and click sound.
engine::Button& TextButton(const std::string& name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size,
                           engine::Color fill, engine::Color ink, const std::string& sid, const std::string& text = {});
// The stretched dimming background that takes every tap below the panel.
engine::UIImage& DimBackground(engine::Transform& parent);
// The locale's text of `sid`, or `sid` without a locale manager.
std::string Localised(const std::string& sid);

}  // namespace Vantora::BuiltPanelParts
