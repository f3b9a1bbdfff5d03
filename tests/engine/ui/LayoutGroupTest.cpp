// Rows, columns and grids: where a group puts its children, and how a fitted content grows with its rows.
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine::testing {
namespace {

// Builds small trees of elements under the scene's canvas, runs a layout pass and compares the
// resulting sizes and positions with sums worked out by hand. Expected positions are distances
// from the parent's top left corner, so a test can add padding, sizes and spacing directly.
// Nothing moves until Layout() runs, so each change to a group or its children needs another pass
// before it is measured. The table-driven tests destroy their row after every case, which keeps
// one case's elements out of the next.
class LayoutGroupTest : public UiTestScene {
 protected:
  // x and width of a child's rect in its parent's space, measured from the parent's left edge; y from the top.
  static Vec4 Placed(const RectTransform& child, const RectTransform& parent) {
    // The local position locates the child's pivot relative to the parent's, and each Rect is
    // measured from its own pivot. The sums ignore rotation and scale, so they hold only for
    // children without either.
    const Vec3 p = child.GetTransform().LocalPosition();
    const Vec4 r = child.Rect(), pr = parent.Rect();
    // Y points up, so the top offset is parent top minus child top. For the centred 400 tile in
    // the 1080x460 row: x = -226 - 200 + 540 = 114, y = 230 - (0 + 200) = 30.
    return {p.x + r.x - pr.x, (pr.y + pr.w) - (p.y + r.y + r.w), r.z, r.w};
  }
};

// The gallery's row of two tiles: spacing 52, not force-expanded, side margins 64.
TEST_F(LayoutGroupTest, RowOfTwoWithSpacing52) {
  struct Case {
    const char* name;
    TextAnchor align;
    Vec4 padding;
    float tile;
    float x0, x1, y;
  };
  // Padding runs left, right, top, bottom. Centred: 1080 - 128 leaves 952, the tiles and gap take
  // 852, and half the spare 100 puts A at 64 + 50 = 114. Right: 1080 - 10 - 852 = 218.
  const Case cases[] = {
      {"margins fill the row", TextAnchor::UpperLeft, {64, 64, 0, 0}, 450, 64, 566, 0},
      {"narrower tiles, centred", TextAnchor::MiddleCenter, {64, 64, 0, 0}, 400, 114, 566, 30},
      {"narrower tiles, right", TextAnchor::LowerRight, {0, 10, 0, 0}, 400, 218, 670, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& row = Element("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 460});
    auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 52;
    group->padding = c.padding;
    group->childAlignment = c.align;
    RectTransform& a = Element("A", &row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {c.tile, c.tile});
    RectTransform& b = Element("B", &row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {c.tile, c.tile});
    Layout();
    ExpectRect(Placed(a, row), {c.x0, c.y, c.tile, c.tile});
    ExpectRect(Placed(b, row), {c.x1, c.y, c.tile, c.tile});
    // Axis 0 is horizontal. The preferred width comes from the content, not the row: the centred
    // case gives 980 although the row is 1080 wide.
    EXPECT_NEAR(group->PreferredSize(0), c.padding.x + c.padding.y + 2 * c.tile + 52, 1e-3f);
    world.DestroyImmediate(&row.GetGameObject());
  }
}

TEST_F(LayoutGroupTest, ControlledSizesShareSpareSpaceByFlexibleWeight) {
  struct Case {
    const char* name;
    bool forceExpand;
    // A weight of -1 means no flexible width is asked for, so without force expand that child
    // stays at its preferred width.
    float flexA, flexB;
    float wA, wB;
  };
  // Row 1000 wide, spacing 20, preferred 200 and 300: spare 480.
  const Case cases[] = {
      {"preferred only", false, -1, -1, 200, 300},
      {"one flexible", false, 1, -1, 680, 300},
      {"weights 1 and 3", false, 1, 3, 320, 660},
      {"force expand", true, -1, -1, 440, 540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& row = Element("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 100});
    auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 20;
    group->childControlWidth = group->childControlHeight = true;
    // Force expand gives both children an equal share here, 480 / 2 = 240 each, on top of their
    // preferred widths. Weights 1 and 3 split the same 480 into 120 and 360.
    group->childForceExpandWidth = c.forceExpand;
    RectTransform& a = Element("A", &row);
    RectTransform& b = Element("B", &row);
    auto* ea = a.GetGameObject().AddComponent<LayoutElement>();
    ea->preferredWidth = 200;
    ea->flexibleWidth = c.flexA;
    auto* eb = b.GetGameObject().AddComponent<LayoutElement>();
    eb->preferredWidth = 300;
    eb->flexibleWidth = c.flexB;
    Layout();
    EXPECT_NEAR(a.Size().x, c.wA, 1e-3f);
    EXPECT_NEAR(b.Size().x, c.wB, 1e-3f);
    EXPECT_NEAR(Placed(b, row).x, c.wA + 20, 1e-3f);
    EXPECT_NEAR(a.Size().y, 0, 1e-3f);  // no height wish and no expansion: min 0 wins
    world.DestroyImmediate(&row.GetGameObject());
  }
}

TEST_F(LayoutGroupTest, TooSmallARowShrinksFromPreferredTowardMin) {
  RectTransform& row = Element("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  // Without width control the group would leave the children at their own sizes, and min and
  // preferred would have no effect.
  group->childControlWidth = true;
  RectTransform& a = Element("A", &row);
  RectTransform& b = Element("B", &row);
  for (RectTransform* r : {&a, &b}) {
    auto* e = r->GetGameObject().AddComponent<LayoutElement>();
    e->minWidth = 100;
    e->preferredWidth = 300;
  }
  Layout();
  // 400 of the 600 preferred: halfway from min (200 in all) to preferred.
  EXPECT_NEAR(a.Size().x, 200, 1e-3f);
  EXPECT_NEAR(b.Size().x, 200, 1e-3f);
}

TEST_F(LayoutGroupTest, FittedListGrowsWithItsRowsAndGridFillsRowByRow) {
  // Anchored to the canvas's top edge with the pivot at the top, so added height extends
  // downwards.
  RectTransform& list = Element("List", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* v = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->padding = {8, 8, 20, 30};
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  list.GetGameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  // The width of 10 is replaced by the group, while the height of 120 survives because height
  // control is not switched on.
  for (int i = 0; i < 5; ++i)
    rows.push_back(&Element("Row" + std::to_string(i), &list, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 120}));
  Layout();
  EXPECT_NEAR(list.Size().y, 20 + 5 * 120 + 4 * 10 + 30, 1e-3f);
  EXPECT_NEAR(rows[3]->Size().x, 1080 - 16, 1e-3f);
  EXPECT_NEAR(Placed(*rows[3], list).y, 20 + 3 * 130, 1e-3f);
  // An inactive row gives up its gap as well as its height: 690 - 130 = 560.
  rows[4]->GetGameObject().SetActive(false);
  Layout();
  EXPECT_NEAR(list.Size().y, 20 + 4 * 120 + 3 * 10 + 30, 1e-3f);

  RectTransform& gridRect = Element("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 700});
  auto* grid = gridRect.GetGameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 100};
  grid->spacing = {20, 30};
  grid->padding = {10, 10, 5, 5};
  std::vector<RectTransform*> cells;
  // Seven cells in three columns make rows of 3, 3 and 1, so cell 4 is column 1 of row 1: x = 10 +
  // 220, y = 5 + 130.
  for (int i = 0; i < 7; ++i) cells.push_back(&Element("Cell" + std::to_string(i), &gridRect));
  Layout();
  // (700 - 20 + 20) / 220 = 3 columns.
  ExpectRect(Placed(*cells[0], gridRect), {10, 5, 200, 100});
  ExpectRect(Placed(*cells[2], gridRect), {450, 5, 200, 100});
  ExpectRect(Placed(*cells[4], gridRect), {230, 135, 200, 100});
  ExpectRect(Placed(*cells[6], gridRect), {10, 265, 200, 100});
  EXPECT_NEAR(grid->PreferredSize(1), 5 + 3 * 100 + 2 * 30 + 5, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
