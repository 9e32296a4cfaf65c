#include "content/prefabs/fill_item_meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

using namespace engine;

namespace {

// A ring of points round an axis, or a single point on it (a pole).
struct Ring {
    float along = 0.0f;  // position along the axis
    float radius = 0.0f;
};

// A position or direction rounded to a grid far finer than any detail of
// these shapes, to find corners that are the same.
using Key = std::tuple<long, long, long>;
Key KeyOf(Vector3 v) {
    const auto round = [](float x) { return std::lround(x * 1e6f); };
    return {round(v.x), round(v.y), round(v.z)};
}

// Vertices and triangles before they become a mesh; every triangle is turned
// to face away from the origin, which lies inside all of these shapes and
// sees every face from inside (the shapes are star-shaped about it).
class Shell {
public:
    int Point(Vector3 position) {
        points_.push_back(position);
        return static_cast<int>(points_.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(points_[b] - points_[a], points_[c] - points_[a]);
        const Vector3 centre = (points_[a] + points_[b] + points_[c]) / 3.0f;
        if (Vector3::Dot(face, centre) < 0.0f) std::swap(b, c);
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A loop of points, or a single pole.
    std::vector<int> Loop(const std::vector<Vector3>& positions) {
        std::vector<int> loop;
        for (const Vector3& position : positions) loop.push_back(Point(position));
        return loop;
    }
    // Joins two loops of the same length (either may be a single pole).
    void Band(const std::vector<int>& a, const std::vector<int>& b, int count) {
        for (int i = 0; i < count; ++i) {
            const int next = (i + 1) % count;
            const bool poleA = a.size() == 1, poleB = b.size() == 1;
            if (poleA && poleB) return;
            if (poleA) {
                Triangle(a[0], b[i], b[next]);
            } else if (poleB) {
                Triangle(a[i], a[next], b[0]);
            } else {
                Quad(a[i], a[next], b[next], b[i]);
            }
        }
    }

    // Faceted: every triangle gets vertices of its own with its face's
    // normal, so facets catch the light one by one. Smooth: shared vertices
    // with averaged normals.
    std::shared_ptr<Mesh> Finish(const char* name, bool faceted) const {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        if (faceted) {
            // Corners of one flat facet (the two triangles of a quad, the
            // table's fan) share their vertices: a software renderer pays
            // for every vertex of every ball.
            std::map<std::pair<Key, Key>, int> shared;
            for (std::size_t i = 0; i < triangles_.size(); i += 3) {
                const Vector3 a = points_[triangles_[i]], b = points_[triangles_[i + 1]],
                              c = points_[triangles_[i + 2]];
                const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
                for (const Vector3& corner : {a, b, c}) {
                    const auto [slot, added] = shared.try_emplace(
                        {KeyOf(corner), KeyOf(normal)}, static_cast<int>(mesh->vertices.size()));
                    if (added) {
                        mesh->vertices.push_back(corner);
                        mesh->normals.push_back(normal);
                    }
                    mesh->triangles.push_back(slot->second);
                }
            }
        } else {
            mesh->vertices = points_;
            mesh->triangles = triangles_;
        }
        mesh->uv.assign(mesh->vertices.size(), Vector2(0.0f, 0.0f));
        if (!faceted) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        mesh->Apply();
        return mesh;
    }

private:
    std::vector<Vector3> points_;
    std::vector<int> triangles_;
};

// A solid of revolution: the rings in order from one end to the other, each
// of `segments` points round the axis (Y, or X when `alongX`).
std::shared_ptr<Mesh> Lathe(const char* name, const std::vector<Ring>& rings, int segments,
                            bool alongX, bool faceted) {
    Shell shell;
    std::vector<std::vector<int>> loops;
    for (const Ring& ring : rings) {
        std::vector<Vector3> positions;
        const int count = ring.radius > 0.0f ? segments : 1;
        for (int i = 0; i < count; ++i) {
            const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / segments;
            const float u = ring.radius * std::cos(angle), v = ring.radius * std::sin(angle);
            positions.push_back(alongX ? Vector3(ring.along, u, v) : Vector3(u, ring.along, v));
        }
        loops.push_back(shell.Loop(positions));
    }
    for (std::size_t i = 0; i + 1 < loops.size(); ++i) shell.Band(loops[i], loops[i + 1], segments);
    return shell.Finish(name, faceted);
}

// A flat outline in XZ puffed up on both faces: each step of `profile`
// (share of the outline's size, share of the half thickness) is a ring of
// the outline shrunk towards the origin and raised; the last step has no
// size, a peak in the middle of the face.
std::shared_ptr<Mesh> Puffed(const char* name, const std::vector<Vector2>& outline,
                             const std::vector<Vector2>& profile, float thickness, bool faceted) {
    Shell shell;
    const int count = static_cast<int>(outline.size());
    auto loopAt = [&](Vector2 step, float side) {
        std::vector<Vector3> positions;
        if (step.x <= 0.0f) {
            positions.emplace_back(0.0f, side * step.y * thickness * 0.5f, 0.0f);
        } else {
            for (const Vector2& point : outline) {
                positions.emplace_back(point.x * step.x, side * step.y * thickness * 0.5f,
                                       point.y * step.x);
            }
        }
        return shell.Loop(positions);
    };
    const std::vector<int> rim = loopAt(profile.front(), 1.0f);
    for (const float side : {1.0f, -1.0f}) {
        std::vector<int> previous = rim;
        for (std::size_t i = 1; i < profile.size(); ++i) {
            std::vector<int> next = loopAt(profile[i], side);
            shell.Band(previous, next, count);
            previous = std::move(next);
        }
    }
    return shell.Finish(name, faceted);
}

std::vector<Vector2> StarOutline(float radius) {
    // Inner corners at a little under half the points' reach: slim enough
    // to read as a star at a ball's size, plump enough to stay one piece.
    constexpr float kInnerShare = 0.48f;
    std::vector<Vector2> outline;
    for (int i = 0; i < 10; ++i) {
        // The first point straight ahead (+Z), the top of the screen.
        const float angle = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / 5.0f;
        const float reach = i % 2 == 0 ? radius : radius * kInnerShare;
        outline.emplace_back(reach * std::cos(angle), reach * std::sin(angle));
    }
    return outline;
}

// The classic heart curve, scaled to `radius` across each half and centred
// on its bounding box; the notch at +Z, the point at -Z.
std::vector<Vector2> HeartOutline(float radius, int count) {
    std::vector<Vector2> outline;
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float z = 13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) -
                        2.0f * std::cos(3.0f * t) - std::cos(4.0f * t);
        outline.emplace_back(x, z);
        low = i == 0 ? z : std::min(low, z);
        high = i == 0 ? z : std::max(high, z);
    }
    const float middle = 0.5f * (low + high);
    for (Vector2& point : outline) point = Vector2(point.x, point.y - middle) * (radius / 16.0f);
    return outline;
}

}  // namespace

std::shared_ptr<Mesh> FillItemMeshes::Pill(float radius, float length) {
    constexpr int kSegments = 8;
    constexpr int kCapRings = 2;
    const float straight = std::max(0.0f, 0.5f * length - radius);
    std::vector<Ring> rings;
    for (int i = 0; i <= kCapRings; ++i) {
        const float angle = 0.5f * Mathf::PI * static_cast<float>(i) / kCapRings;
        rings.push_back({-straight - radius * std::cos(angle), radius * std::sin(angle)});
    }
    for (int i = kCapRings; i >= 0; --i) {
        const float angle = 0.5f * Mathf::PI * static_cast<float>(i) / kCapRings;
        rings.push_back({straight + radius * std::cos(angle), radius * std::sin(angle)});
    }
    return Lathe("Pill", rings, kSegments, true, false);
}

std::shared_ptr<Mesh> FillItemMeshes::Gem(float radius) {
    // Eight facets round, in the proportions of a round cut stone: the
    // table a little over half the width, a shallow crown, a deep pavilion.
    const std::vector<Ring> rings = {{0.45f * radius, 0.0f},
                                     {0.45f * radius, 0.58f * radius},
                                     {0.15f * radius, radius},
                                     {0.05f * radius, radius},
                                     {-0.8f * radius, 0.0f}};
    return Lathe("Gem", rings, 8, false, true);
}

std::shared_ptr<Mesh> FillItemMeshes::Star(float radius, float thickness) {
    return Puffed("Star", StarOutline(radius), {{1.0f, 0.0f}, {0.0f, 1.0f}}, thickness, true);
}

std::shared_ptr<Mesh> FillItemMeshes::Heart(float radius, float thickness) {
    // A rim straight up to the middle of each face: the smooth normals (out
    // at the rim, up in the middle) light it as a plump, rounded heart at a
    // third of the triangles of a stepped dome.
    return Puffed("Heart", HeartOutline(radius, 16), {{1.0f, 0.0f}, {0.0f, 1.0f}}, thickness,
                  false);
}

float FillItemMeshes::AreaSeenFromAbove(const Mesh& mesh) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[mesh.triangles[i]];
        const Vector3 b = mesh.vertices[mesh.triangles[i + 1]];
        const Vector3 c = mesh.vertices[mesh.triangles[i + 2]];
        const float up = Vector3::Cross(b - a, c - a).y;
        if (up > 0.0f) area += 0.5f * up;
    }
    return area;
}
