/*
 * Walks the section heights once from the top, keeping a running edge, and flags the sections that
 * overlap the viewport.
 */
#include "game/ui/gallery/GalleryVisibility.h"

#include <cstddef>

namespace Vantora {

std::vector<bool> GalleryVisibility::VisibleSections(float scrollOffset, float viewportHeight,
                                                     const std::vector<float>& sectionHeights, float spacing) {
  std::vector<bool> visible(sectionHeights.size(), false);
  const float viewTop = scrollOffset;
  const float viewBottom = scrollOffset + viewportHeight;
  float top = 0.f;
  for (std::size_t i = 0; i < sectionHeights.size(); ++i) {
    const float height = sectionHeights[i] > 0.f ? sectionHeights[i] : 0.f;
    const float bottom = top + height;
    // Offset 100 and viewport 50 give the range 100 to 150. Of two sections 100 high without
    // spacing, the first ends at 100 and is out; the second is in.
    visible[i] = viewportHeight > 0.f && height > 0.f && top < viewBottom && bottom > viewTop;
    // A section of no height still adds its spacing.
    top = bottom + spacing;
  }
  return visible;
}

}  // namespace Vantora
