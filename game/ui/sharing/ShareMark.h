#pragma once
// The game's small mark on a shared picture: a white rounded badge in the bottom-right corner with the
// icon's low-poly mountains, sun and one flying piece, in the game's colours. Sized by the picture, so a
// 512-pixel picture gets a 72-pixel badge 16 pixels in from the corner.
#include "engine/render/Image.h"

namespace Vantora {

struct ShareMark {
  // Badge side and corner gap, as shares of the picture's shorter side.
  static constexpr float SIZE = 72.f / 512.f;
  static constexpr float INSET = 16.f / 512.f;

  // The badge's box in `picture` (x, y from the top-left; side), for tests and for callers that keep it clear.
  struct Box {
    int x = 0, y = 0, side = 0;
  };
  static Box Where(const engine::Image& picture);
  // Paints the mark into `picture`; a picture too small for a readable mark (under 128 pixels) is left alone.
  static void Stamp(engine::Image& picture);
};

}  // namespace Vantora
