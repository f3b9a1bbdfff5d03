#pragma once
// Children in a grid of `cellSize` cells, `spacing` apart, filled row by row from the top-left; the number of
// columns is what fits (Flexible) or fixed (FixedColumnCount), or the rows are fixed (FixedRowCount). The
// whole grid is aligned in the group by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;
  REFLECT_DERIVED(GridLayoutGroup, LayoutGroup, cellSize, spacing, constraint, constraintCount)

  void ArrangeChildren(RectTransform& self) override;
  float MinSize(int axis) const override { return PreferredSize(axis); }
  float PreferredSize(int axis) const override;

 private:
  // Columns and rows for `count` children in a group `width` wide.
  void Shape(size_t count, float width, int& columns, int& rows) const;
};

}  // namespace engine
