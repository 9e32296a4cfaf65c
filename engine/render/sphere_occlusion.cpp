#include "engine/render/sphere_occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();
// Slack for the GPU's own rounding at the rim.
constexpr float kRimSlack = 0.05f;

}  // namespace

void SphereOcclusion::Begin(int width, int height, float edgeMargin) {
    columns_ = std::max(0, (width + kCellSize - 1) / kCellSize);
    rows_ = std::max(0, (height + kCellSize - 1) / kCellSize);
    edgeMargin_ = edgeMargin;
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kNothing);
}

SphereOcclusion::CellRange SphereOcclusion::CellsUnder(const SphereOutline& outline,
                                                       float grow) const {
    const auto cell = [](float pixels) {
        return static_cast<int>(std::floor(pixels / static_cast<float>(kCellSize)));
    };
    return {std::max(cell(outline.minX - grow), 0), std::max(cell(outline.minY - grow), 0),
            std::min(cell(outline.maxX + grow), columns_ - 1),
            std::min(cell(outline.maxY + grow), rows_ - 1)};
}

bool SphereOcclusion::Covered(const CellRange& cells, float nearest) const {
    for (int y = cells.y0; y <= cells.y1; ++y) {
        const float* row = cells_.data() + static_cast<std::size_t>(y) * columns_;
        for (int x = cells.x0; x <= cells.x1; ++x) {
            if (!(row[x] < nearest)) return false;
        }
    }
    return true;
}

// A cell is covered when the centre of each of its pixels is inside the
// inner circle (less the rim that smooth edges may leave part-covered). Per
// row, those cells form one run, found directly.
void SphereOcclusion::Cover(const SphereOutline& outline, const CellRange& cells, float farthest) {
    const float reach = outline.innerRadius - edgeMargin_ - kRimSlack;
    if (reach <= 0.0f) return;
    const float size = static_cast<float>(kCellSize);
    const float cx = outline.centerX(), cy = outline.centerY();
    // Cells whose pixel centres all lie within [centre - half, centre + half].
    const auto run = [size](float centre, float half, int low, int high) {
        const int first = static_cast<int>(std::ceil((centre - half - 0.5f) / size));
        const int last = static_cast<int>(std::floor((centre + half + 0.5f - size) / size));
        return std::pair{std::max(first, low), std::min(last, high)};
    };
    const auto [y0, y1] = run(cy, reach, cells.y0, cells.y1);
    for (int y = y0; y <= y1; ++y) {
        // The row's pixel centre farthest from the circle's centre.
        const float first = static_cast<float>(y) * size + 0.5f;
        const float dy = std::max(std::fabs(first - cy), std::fabs(first + size - 1.0f - cy));
        const float half = std::sqrt(std::max(reach * reach - dy * dy, 0.0f));
        const auto [x0, x1] = run(cx, half, cells.x0, cells.x1);
        float* row = cells_.data() + static_cast<std::size_t>(y) * columns_;
        for (int x = x0; x <= x1; ++x) row[x] = std::min(row[x], farthest);
    }
}

bool SphereOcclusion::Hidden(const SphereOutline& outline, float distance, float radius) {
    if (!outline.valid || columns_ == 0 || rows_ == 0) return false;
    // Smooth edges may also touch the pixels just outside the outline.
    const CellRange cells = CellsUnder(outline, edgeMargin_ + kRimSlack);
    if (cells.x0 > cells.x1 || cells.y0 > cells.y1) return false;
    // Along any ray, no point of a sphere is nearer than its centre's
    // distance less its radius; and where a ray meets a sphere inside its
    // outline, the first hit is no farther than its centre.
    if (Covered(cells, distance - radius)) return true;
    Cover(outline, cells, distance);
    return false;
}

}  // namespace engine
