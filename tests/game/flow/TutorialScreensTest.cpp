/*
 * Checks the fixed rules of TutorialScreens without a world. Each screen number gives a puzzle
 * index, hint key and last-screen flag, and PlumeFor gives a drag pointer placement only where the
 * pointer has to move.
 */
#include "game/flow/TutorialScreens.h"

#include <gtest/gtest.h>

namespace {

using Vantora::TutorialScreens;

TEST(TutorialScreensTest, ScreensThreeToFive) {
  struct Case {
    int screen;
    int puzzle;
    const char* hint;
    bool last;
  };
  const Case cases[] = {
      {3, 0, "SID_TUTOR_HINT_3", false}, {4, 1, "SID_TUTOR_HINT_4", false}, {5, 2, "SID_TUTOR_HINT_5", true}};
  for (const Case& c : cases) {
    // The puzzle index is the screen number minus 3, so screen 4 gives puzzle 1.
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(TutorialScreens::TutorPuzzleIndex(c.screen), c.puzzle);
    EXPECT_EQ(TutorialScreens::HintKey(c.screen), c.hint);
    EXPECT_EQ(TutorialScreens::IsLastScreen(c.screen), c.last);
  }
  EXPECT_EQ(TutorialScreens::FIRST_SCREEN, 3);
}

TEST(TutorialScreensTest, DragPointerPlacements) {
  struct Case {
    int screenIdx;
    bool moved;
    engine::Vec3 position;
    float rotation;
  };
  const Case cases[] = {{3, false, {}, 0},
                        {4, true, {-10, 360, 0}, -90},
                        {5, true, {260, 400, 0}, -135},
                        {6, false, {}, 0},
                        {0, false, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenIdx);
    const auto placement = TutorialScreens::PlumeFor(c.screenIdx);
    ASSERT_EQ(placement.has_value(), c.moved);
    // An empty optional has no placement to read, so the rows without a move stop here.
    if (!c.moved) continue;
    EXPECT_EQ(placement->localPosition, c.position);
    EXPECT_EQ(placement->worldRotationZ, c.rotation);
  }
}

}  // namespace
