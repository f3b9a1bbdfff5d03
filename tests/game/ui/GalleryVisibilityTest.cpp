#include "game/ui/gallery/GalleryVisibility.h"

#include <gtest/gtest.h>

namespace {

using Vantora::GalleryVisibility;

TEST(GalleryVisibilityTest, SectionsInsideTheViewport) {
  // Sections of 600, 400, 0 and 800 units, 20 apart: tops at 0, 620, 1040, 1060.
  const std::vector<float> heights = {600, 400, 0, 800};
  struct Case {
    float offset, view;
    std::vector<bool> visible;
  };
  const Case cases[] = {
      {0, 960, {true, true, false, false}},        // the top of the gallery
      {0, 600, {true, false, false, false}},       // the second section starts below the edge
      {0, 620.5f, {true, true, false, false}},     // its first half unit shows
      {600, 20, {false, false, false, false}},     // only the gap between them
      {1019.5f, 40, {false, true, false, false}},  // the zero-height section is never visible
      {1500, 960, {false, false, false, true}},    // scrolled to the last
      {5000, 960, {false, false, false, false}},   // past the end
      {-300, 320, {true, false, false, false}},    // pulled down past the top
      {0, 0, {false, false, false, false}},        // no viewport
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " view " << c.view);
    EXPECT_EQ(GalleryVisibility::VisibleSections(c.offset, c.view, heights, 20), c.visible);
  }
}

}  // namespace
