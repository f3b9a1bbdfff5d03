/*
 * Follows one highlighted button at a time: SetNewActive takes the new one and returns the one
 * that has to stop, if there was one.
 */
#include "game/ui/gallery/NextPuzzleHighlight.h"

#include <gtest/gtest.h>

namespace {

using Ref = Vantora::NextPuzzleHighlight::ButtonRef;

TEST(NextPuzzleHighlightTest, OneButtonAtATimeAndNoneWhenNothingIsFound) {
  Vantora::NextPuzzleHighlight highlight;
  EXPECT_FALSE(highlight.SetNewActive(Ref{0, 3}).has_value());
  EXPECT_EQ(highlight.Animated(), (Ref{0, 3}));
  EXPECT_EQ(highlight.SetNewActive(Ref{1, 0}), (Ref{0, 3}));  // moved on: the old one stops
  EXPECT_EQ(highlight.Animated(), (Ref{1, 0}));
  EXPECT_EQ(highlight.SetNewActive(std::nullopt), (Ref{1, 0}));
  EXPECT_FALSE(highlight.Animated().has_value());
  // Clearing ends the animation but does not forget the button that was last found.
  EXPECT_EQ(highlight.NextActiveButtonView(), (Ref{1, 0}));
  EXPECT_FALSE(highlight.SetNewActive(std::nullopt).has_value());  // nothing left to stop
}

}  // namespace
