#pragma once
// How a piece of text is set: size, spacing, alignment in its box, wrapping and best fit. Sizes are in the
// caller's box units (reference-resolution units for the interface).
namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlign {
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

struct TextStyle {
  float size = 44;            // em size, box units
  float lineSpacing = 1.25f;  // distance between baselines, in ems
  TextAlign align;
  bool wrap = true;  // break lines on word boundaries (a word longer than the box is broken too)
  // Ignore `size`: the largest whole size in [minSize, maxSize] that fits the box without breaking a word.
  bool bestFit = false;
  float minSize = 30;
  float maxSize = 72;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace engine
