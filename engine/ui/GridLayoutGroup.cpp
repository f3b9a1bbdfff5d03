/*
 * Shape settles the column and row counts, and both measuring and arranging go through it, so the
 * measured size matches the grid that is placed. Both use the element's current width, which
 * decides the count when the constraint is flexible.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Shape(size_t count, float width, int& columns, int& rows) const {
  const int n = static_cast<int>(count);
  const int k = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = k;
  } else if (constraint == GridConstraint::FixedRowCount) {
    // Rounds up: 7 children in 3 rows need 3 columns. As filling is row by row, 4 children in 3
    // rows get 2 columns and take only 2 rows.
    columns = std::max(1, (n + k - 1) / k);
  } else {
    const float inner = width - padding.x - padding.y;
    // The last column has no gap after it, so one spacing is added before dividing: an inner width
    // of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps rounding
    // from losing a column that fits exactly.
    columns = std::max(
        1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) / std::max(1e-3f, cellSize.x + spacing.x))));
  }
  // Never more columns than children, so empty columns add nothing to the measured width or the
  // alignment.
  columns = std::max(1, std::min(columns, std::max(1, n)));
  rows = n > 0 ? (n + columns - 1) / columns : 0;
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const auto children = Children();
  RectTransform* self = Owner() ? GetGameObject().GetComponent<RectTransform>() : nullptr;
  int columns = 1, rows = 0;
  Shape(children.size(), self ? self->Size().x : 0.f, columns, rows);
  if (axis == 0) {
    const float c = static_cast<float>(columns);
    return padding.x + padding.y + c * cellSize.x + std::max(0.f, c - 1) * spacing.x;
  }
  const float r = static_cast<float>(rows);
  return padding.z + padding.w + r * cellSize.y + std::max(0.f, r - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
  const auto children = Children(self);
  if (children.empty()) return;
  int columns = 1, rows = 0;
  Shape(children.size(), self.Size().x, columns, rows);
  const int usedColumns = std::min<int>(columns, static_cast<int>(children.size()));
  const Vec2 used(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                  static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
  const Vec2 inner(self.Size().x - padding.x - padding.y, self.Size().y - padding.z - padding.w);
  const Vec2 align = AlignmentFraction(childAlignment);
  // Shares out the space left over: 400 inside with 320 used and a fraction of 0.5 starts 40 past
  // the padding.
  const float x0 = padding.x + (inner.x - used.x) * align.x, y0 = padding.z + (inner.y - used.y) * align.y;
  for (size_t i = 0; i < children.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    Place(*children[i], self, x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
          y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

}  // namespace engine
