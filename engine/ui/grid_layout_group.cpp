#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

int CeilDivide(int value, int by) { return by > 0 ? (value + by - 1) / by : value; }

}  // namespace

float GridLayoutGroup::SpanOf(int cells, int axis) const {
    if (cells <= 0) return PaddingTotal(axis);
    return PaddingTotal(axis) + AxisOf(cellSize, axis) * static_cast<float>(cells) +
           AxisOf(spacing, axis) * static_cast<float>(cells - 1);
}

float GridLayoutGroup::minSize(int axis) const {
    const int count = static_cast<int>(rectChildren().size());
    const int fixed = std::max(1, constraintCount);
    if (axis == 0 && constraint == Constraint::FixedColumnCount) return SpanOf(fixed, 0);
    if (axis == 0 && constraint == Constraint::FixedRowCount) {
        return SpanOf(CeilDivide(count, fixed), 0);
    }
    if (axis == 1 && constraint != Constraint::Flexible) return preferredSize(1);
    return SpanOf(count > 0 ? 1 : 0, axis);
}

float GridLayoutGroup::preferredSize(int axis) const {
    const int count = static_cast<int>(rectChildren().size());
    int columns = 0;
    int rows = 0;
    if (axis == 0) {
        switch (constraint) {
            case Constraint::FixedColumnCount:
                columns = std::max(1, constraintCount);
                break;
            case Constraint::FixedRowCount:
                columns = CeilDivide(count, std::max(1, constraintCount));
                break;
            case Constraint::Flexible:
                columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
                break;
        }
        return SpanOf(columns, 0);
    }
    CellCounts(columns, rows);
    return SpanOf(rows, 1);
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    const int count = static_cast<int>(rectChildren().size());
    const int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDivide(count, columns);
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDivide(count, rows);
        return;
    }
    const RectTransform* rect = rectTransform();
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    const float step = cellSize.x + spacing.x;
    columns =
        step > 0.0f
            ? static_cast<int>(std::floor((width - PaddingTotal(0) + spacing.x + 0.001f) / step))
            : count;
    columns = std::max(1, columns);
    rows = CeilDivide(count, columns);
}

void GridLayoutGroup::SetLayout(int axis) {
    const std::vector<RectTransform*> children = rectChildren();
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = 1;
    int rows = 1;
    CellCounts(columns, rows);
    // Cells along the start axis before the next row (or column) begins.
    const bool byRows = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, byRows ? std::min(columns, count) : std::min(rows, count));
    const int lines = CeilDivide(count, perLine);
    const int usedColumns = byRows ? perLine : lines;
    const int usedRows = byRows ? lines : perLine;
    const int used = axis == 0 ? usedColumns : usedRows;
    const float required = SpanOf(used, axis) - PaddingTotal(axis);
    const float start = StartOffset(axis, required);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % perLine : i / perLine;
        int row = byRows ? i / perLine : i % perLine;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        const int cell = axis == 0 ? column : row;
        const float position =
            start + (AxisOf(cellSize, axis) + AxisOf(spacing, axis)) * static_cast<float>(cell);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], axis, position,
                          AxisOf(cellSize, axis));
    }
}

}  // namespace engine
