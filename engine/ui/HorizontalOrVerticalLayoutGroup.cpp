/*
 * One algorithm serves rows and columns by naming a main axis, along the run, and a cross axis.
 * ChildSizes supplies each child's sizes to both Measure and ArrangeChildren, so what a group
 * reports agrees with what it places. Arranging first divides the main axis into slots, then sizes
 * and places each child within its slot.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
  spacing = s;
  MarkDirty();
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& pref,
                                                 float& flex) const {
  if (Controls(axis)) {
    min = LayoutPass::MinSize(child, axis);
    pref = LayoutPass::PreferredSize(child, axis);
    flex = LayoutPass::FlexibleSize(child, axis);
  } else {
    // Its own size: exact from the fields when its anchors meet on the axis, else as last laid out.
    min = pref = child.anchorMin[axis] == child.anchorMax[axis] ? child.sizeDelta[axis] : child.Size()[axis];
    flex = 0;
  }
  // Applies even to a child whose size is not controlled: its slot grows while the child keeps its
  // size.
  if (Expands(axis)) flex = std::max(flex, 1.f);
}

float HorizontalOrVerticalLayoutGroup::Measure(int axis, bool preferred) const {
  const auto children = Children();
  const int main = vertical_ ? 1 : 0;
  const float pad = axis == 0 ? padding.x + padding.y : padding.z + padding.w;
  float total = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    float mn, pf, fx;
    ChildSizes(*children[i], axis, mn, pf, fx);
    const float v = preferred ? pf : mn;
    // Sizes add up along the run, but across it the largest child decides: three children of 100
    // with spacing 10 measure 320 along and 100 across, before padding.
    total = axis == main ? total + v : std::max(total, v);
  }
  if (axis == main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + pad;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return Measure(axis, false); }
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return Measure(axis, true); }

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
  const auto children = Children(self);
  if (children.empty()) return;
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const Vec2 size = self.Size();
  const Vec2 align = AlignmentFraction(childAlignment);  // x from left, y from top
  const float padStart[2] = {padding.x, padding.z}, padEnd[2] = {padding.y, padding.w};
  const size_t n = children.size();
  std::vector<float> mins(n), prefs(n), flexes(n), slots(n);
  float sumMin = 0, sumPref = 0, sumFlex = 0;
  for (size_t i = 0; i < n; ++i) {
    ChildSizes(*children[i], main, mins[i], prefs[i], flexes[i]);
    sumMin += mins[i];
    sumPref += prefs[i];
    sumFlex += flexes[i];
  }
  const float gaps = spacing * static_cast<float>(n - 1);
  const float avail = size[main] - padStart[main] - padEnd[main] - gaps;
  if (avail < sumPref) {
    // The fraction of the way from minimum to preferred that fits: two children of 50 to 100 in
    // 150 give t = 0.5 and slots of 75. Below the summed minimums t stays 0 and the run overflows;
    // equal sums also take 0, avoiding a division by zero.
    const float t = sumPref > sumMin ? std::clamp((avail - sumMin) / (sumPref - sumMin), 0.f, 1.f) : 0.f;
    for (size_t i = 0; i < n; ++i) slots[i] = mins[i] + (prefs[i] - mins[i]) * t;
  } else {
    const float extra = avail - sumPref;
    // Spare space is split by weight: 60 over weights 1 and 2 adds 20 and 40. With no weights it
    // stays unassigned and is left to the alignment below.
    for (size_t i = 0; i < n; ++i) slots[i] = prefs[i] + (sumFlex > 0 ? extra * flexes[i] / sumFlex : 0.f);
  }
  float used = gaps;
  for (float s : slots) used += s;
  const float alignMain = main == 0 ? align.x : align.y;
  // The floor at zero makes an overflowing run begin at the start padding instead of being pulled
  // back before it.
  float pos = padStart[main] + std::max(0.f, size[main] - padStart[main] - padEnd[main] - used) * alignMain;

  const float crossAvail = size[cross] - padStart[cross] - padEnd[cross];
  const float alignCross = cross == 0 ? align.x : align.y;
  for (size_t i = 0; i < n; ++i) {
    RectTransform& c = *children[i];
    float cmin, cpref, cflex;
    ChildSizes(c, cross, cmin, cpref, cflex);
    float crossSize;
    if (Controls(cross)) {
      // A stretching child fills the group across the run but does not go under its minimum;
      // others take what is available between minimum and preferred.
      crossSize = Expands(cross) || cflex > 0 ? std::max(cmin, crossAvail) : std::clamp(crossAvail, cmin, cpref);
    } else {
      crossSize = cpref;
    }
    const float crossPos = padStart[cross] + (crossAvail - crossSize) * alignCross;
    const float mainSize = Controls(main) ? slots[i] : prefs[i];
    // Aligns a child that keeps its own size inside its slot: 100 in a slot of 150 at 0.5 moves by
    // 25. A controlled child fills the slot, so its offset is zero.
    const float mainPos = pos + (slots[i] - mainSize) * alignMain;
    if (main == 0) {
      Place(c, self, mainPos, crossPos, mainSize, crossSize);
    } else {
      Place(c, self, crossPos, mainPos, crossSize, mainSize);
    }
    // Advances by the slot, not by the child's size, so a smaller child does not pull the next one
    // closer.
    pos += slots[i] + spacing;
  }
}

}  // namespace engine
