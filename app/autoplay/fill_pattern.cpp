#include "app/autoplay/fill_pattern.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"

using namespace engine;

namespace {

// Rays look down for the floor from this height, at the mould's layer only.
constexpr float kLookFrom = 5.0f;
constexpr int kMouldLayers = 1;
constexpr float kFloorNormal = 0.9f;
// Rows are probed for floor this often (world units).
constexpr float kFloorProbe = 0.05f;
// The way between two points is looked along this often (world units).
constexpr float kWayProbe = 0.03f;

struct Span {
    float min = 0.0f;
    float max = 0.0f;
};

// The rectangle's extent inside the inset; a thin one keeps its middle.
Span Inside(float min, float max) {
    if (max - min > 2.0f * FillPattern::kInset) {
        return {min + FillPattern::kInset, max - FillPattern::kInset};
    }
    const float middle = 0.5f * (min + max);
    return {middle, middle};
}

float Uniform(std::mt19937& random, float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random);
}

// Whether the piece has floor under world (x, z): what the eye sees of the
// mould's outline. Balls and triggers are not looked at.
bool OverFloor(Vector2 xz) {
    RaycastHit hit;
    const Vector3 above(xz.x, kLookFrom, xz.y);
    return Physics::Raycast(above, Vector3::down(), hit, 2.0f * kLookFrom, kMouldLayers,
                            QueryTriggerInteraction::Ignore) &&
           hit.normal.y > kFloorNormal;
}

// The part of the row from `a` to `b` over the floor, or nothing.
std::optional<std::pair<Vector2, Vector2>> OnFloor(Vector2 a, Vector2 b) {
    const float length = (b - a).magnitude();
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kFloorProbe)));
    std::optional<Vector2> first, last;
    for (int i = 0; i <= steps; ++i) {
        const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps));
        if (!OverFloor(p)) continue;
        if (!first) first = p;
        last = p;
    }
    if (!first) return std::nullopt;
    return std::make_pair(*first, *last);
}

// Rows along x (or z when `alongZ`) over one rectangle, back and forth.
std::vector<Vector2> Rows(const SeenArea::Patch& patch, bool alongZ, bool reverse,
                          std::mt19937& random) {
    const Span x = Inside(patch.min.x, patch.max.x);
    const Span z = Inside(patch.min.y, patch.max.y);
    const Span across = alongZ ? x : z;
    const Span along = alongZ ? z : x;
    // Rows through the middles of equal bands, so a narrow strip is poured
    // along its middle, as far from both walls as it goes.
    const float width = across.max - across.min;
    const int rows = std::max(1, static_cast<int>(std::lround(width / FillPattern::kRowSpacing)));
    const float band = width / static_cast<float>(rows);
    const float shift = Uniform(random, -0.25f, 0.25f) * band;
    std::vector<Vector2> points;
    for (int row = 0; row < rows; ++row) {
        const int index = reverse ? rows - 1 - row : row;
        const float at = std::clamp(across.min + band * (static_cast<float>(index) + 0.5f) + shift,
                                    across.min, across.max);
        const bool forward = row % 2 == 0;
        const float start = forward ? along.min : along.max;
        const float end = forward ? along.max : along.min;
        const auto onFloor = OnFloor(alongZ ? Vector2(at, start) : Vector2(start, at),
                                     alongZ ? Vector2(at, end) : Vector2(end, at));
        if (!onFloor) continue;
        points.push_back(onFloor->first);
        points.push_back(onFloor->second);
    }
    return points;
}

Vector2 Centre(const SeenArea::Patch& patch) { return (patch.min + patch.max) * 0.5f; }

bool OverRegion(const SeenArea& area, Vector2 p) {
    return std::any_of(area.patches.begin(), area.patches.end(), [p](const SeenArea::Patch& r) {
        return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
    });
}

std::optional<Vector2> CornerInside(const SeenArea& area, Vector2 a, Vector2 b) {
    for (const Vector2 corner : {Vector2(a.x, b.y), Vector2(b.x, a.y)}) {
        if (FillPattern::Within(area, a, corner) && FillPattern::Within(area, corner, b)) {
            return corner;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Vector2> FillPattern::Pass(const SeenArea& area, int pass, Vector2 from,
                                       std::mt19937& random) {
    std::vector<SeenArea::Patch> left = area.patches;
    std::vector<Vector2> path;
    Vector2 at = from;
    while (!left.empty()) {
        // The nearest rectangle next, so the cup does not cross the region
        // back and forth pouring on the way.
        const auto next =
            std::min_element(left.begin(), left.end(), [at](const auto& a, const auto& b) {
                return (Centre(a) - at).sqrMagnitude() < (Centre(b) - at).sqrMagnitude();
            });
        // Begun from the end nearer the cup, so the cup need not cross the
        // rectangle unpoured; the row offset is the stream's.
        const std::mt19937 before = random;
        std::vector<Vector2> rows = Rows(*next, pass % 2 == 1, false, random);
        std::mt19937 again = before;
        std::vector<Vector2> reversed = Rows(*next, pass % 2 == 1, true, again);
        if (!reversed.empty() && !rows.empty() &&
            (reversed.front() - at).sqrMagnitude() < (rows.front() - at).sqrMagnitude()) {
            rows = std::move(reversed);
            random = again;
        }
        path.insert(path.end(), rows.begin(), rows.end());
        if (!rows.empty()) at = rows.back();
        left.erase(next);
    }
    return path;
}

bool FillPattern::Within(const SeenArea& area, Vector2 a, Vector2 b) {
    const int steps = std::max(1, static_cast<int>(std::ceil((b - a).magnitude() / kWayProbe)));
    for (int i = 0; i <= steps; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(steps);
        if (!OverRegion(area, Vector2::Lerp(a, b, share))) return false;
    }
    return true;
}

std::vector<Vector2> FillPattern::KeptInside(const SeenArea& area, Vector2 start,
                                             const std::vector<Vector2>& path) {
    std::vector<Vector2> kept;
    Vector2 at = start;
    for (const Vector2 point : path) {
        if (!Within(area, at, point)) {
            if (const std::optional<Vector2> corner = CornerInside(area, at, point)) {
                kept.push_back(*corner);
            }
        }
        kept.push_back(point);
        at = point;
    }
    return kept;
}
