#pragma once
// Which pack sections of the scrolling gallery are on screen: the sections stand one under another from the
// top of the content, and the content is scrolled up by `scrollOffset`. Only these sections build pictures.
#include <vector>

namespace Vantora {

struct GalleryVisibility {
  // One flag per section. A section counts as visible when any part of it lies inside the viewport;
  // touching an edge is not enough, and a section of no height is never visible.
  static std::vector<bool> VisibleSections(float scrollOffset, float viewportHeight,
                                           const std::vector<float>& sectionHeights, float spacing = 0.f);
};

}  // namespace Vantora
