#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/layout_group.h"

namespace engine {

// Children in equal cells, filled row by row (or column by column) from a
// start corner. The number of columns (or rows) is fixed by `constraint`, or
// else as many as fit.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int /*axis*/) const override { return 0.0f; }
    void SetLayout(int axis) override;

private:
    // Columns and rows for the current rectangle.
    void CellCounts(int& columns, int& rows) const;
    float SpanOf(int cells, int axis) const;
};

}  // namespace engine
