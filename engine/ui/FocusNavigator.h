#pragma once
// Keyboard and controller use of the interface: a focus that moves over the widgets a player could press
// (Tab / Shift+Tab in reading order, the arrows and the D-pad to the nearest one that way), a ring in the accent
// colour around it, Enter / Space / the controller's A to press it, the controller's B as the back key, and
// Page Up / Page Down / Home / End on the list in view.
//
// A widget can take the focus while it is interactable and the interface hit at its centre is itself or its
// own child (so widgets under a pop-up's dim, or hidden, are passed over); inside a scrolling list it counts
// while the list itself is not covered, and the list scrolls to show it.
//
// The ring shows once keys or a controller move the focus and hides when the pointer is pressed. Arrows a
// reader claimed this frame (the puzzle turning) are left alone.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/MathTypes.h"

namespace engine {

class GameObject;
class RectTransform;
class ScrollView;
class Selectable;
class World;

class FocusNavigator : public WorldSystem {
 public:
  static constexpr float kRingThickness = 6.f;  // reference units
  static constexpr float kRingOutset = 10.f;
  static constexpr const char* kRingName = "FocusRing";
  static constexpr int kRingSortOrder = 5000;  // over every other canvas

  Color ringColor{1.f, 0.541f, 0.239f, 1.f};

  static FocusNavigator* Of(const World& world);

  // The widgets that can take the focus now, in reading order: rows from the top, each left to right.
  std::vector<Selectable*> Candidates(World& world) const;

  Selectable* Focused() const;
  bool IsRingShown() const { return ringShown_; }
  // Moves the focus there and shows the ring (null clears it).
  void Focus(World& world, Selectable* target);
  void Next(World& world, bool backwards);
  // To the nearest candidate in that direction (screen pixels, y up); stays when there is none.
  void Move(World& world, const Vec2& direction);
  // Presses and releases the focused widget as a tap would (its press look, sound and click).
  void Press(World& world);

  void Update(World& world) override;

  // "Root/Child/Widget", as scripts name objects; each move of the focus logs "Focus: <path>".
  static std::string PathOf(const GameObject& object);

 private:
  void PlaceRing(World& world);
  GameObject* Ring(World& world);
  ScrollView* ListInView(World& world) const;

  Ref<Selectable> focused_;
  Ref<GameObject> ring_;
  bool ringShown_ = false;
};

}  // namespace engine
