#pragma once

#include <vector>

#include "engine/render/sphere_outline.h"

namespace engine {

// Finds the balls of a heap that nearer balls hide completely, so the GPU
// never shades them: a software renderer pays for every pixel of every ball
// it is given, and in a heap most balls are buried.
//
// The test is conservative, so the picture does not change: a sphere goes
// only when every pixel block its outline touches is wholly inside the
// outline of a sphere that is nearer, along every ray, than any point of it.
// Spheres should come nearest first; an occluder seen after the sphere it
// hides just keeps that sphere.
class SphereOcclusion {
public:
    // Blocks of this many pixels square.
    static constexpr int kCellSize = 2;

    // Starts a view of the given size in pixels. edgeMargin: pixels at an
    // outline's rim that may be only partly covered (smooth edges).
    void Begin(int width, int height, float edgeMargin);
    // distance: how far from the eye the sphere's centre is (along the view
    // direction for orthographic views); radius in the same units. Returns
    // true when the sphere is hidden; a visible one then hides what is
    // behind it.
    bool Hidden(const SphereOutline& outline, float distance, float radius);

private:
    struct CellRange {
        int x0, y0, x1, y1;  // inclusive
    };
    CellRange CellsUnder(const SphereOutline& outline, float grow) const;
    bool Covered(const CellRange& cells, float nearest) const;
    void Cover(const SphereOutline& outline, const CellRange& cells, float farthest);

    int columns_ = 0, rows_ = 0;
    float edgeMargin_ = 0.0f;
    // Per cell, the farthest any covering sphere's surface can be.
    std::vector<float> cells_;
};

}  // namespace engine
