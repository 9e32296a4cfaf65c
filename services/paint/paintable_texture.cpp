#include "services/paint/paintable_texture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "services/paint/paint_file.h"
#include "services/paint/paint_shape.h"

using namespace engine;

namespace {

// A texel centre exactly on an edge shared by two triangles belongs to both;
// this slack keeps rounding from dropping it from either.
constexpr float kEdgeSlack = 1e-5f;
// How far outside its island a texel still takes paint, in texels.
constexpr float kGutter = 0.5f;

bool SamePlacement(const Matrix4x4& x, const Matrix4x4& y) {
    return std::equal(std::begin(x.m), std::end(x.m), std::begin(y.m));
}

// Boxes that touch overlap (flat triangles have no thickness).
bool Overlap(const Vector3& minA, const Vector3& maxA, const Vector3& minB, const Vector3& maxB) {
    return minA.x <= maxB.x && maxA.x >= minB.x && minA.y <= maxB.y && maxA.y >= minB.y &&
           minA.z <= maxB.z && maxA.z >= minB.z;
}

float Cross2(Vector2 origin, Vector2 x, Vector2 y) {
    return (x.x - origin.x) * (y.y - origin.y) - (x.y - origin.y) * (y.x - origin.x);
}

// Calls visit(texel, weights, inside) for every texel centre inside the
// triangle's uv footprint or at most half a texel outside it (the gutter:
// with bilinear filtering the texels just outside an island show at its
// border, so they get the paint of the nearest point of the triangle).
// Weights are barycentric, clamped to the triangle for gutter texels.
template <class Visit>
void WalkTexels(Vector2 uvA, Vector2 uvB, Vector2 uvC, int width, int height, Visit&& visit) {
    const Vector2 a(uvA.x * width, uvA.y * height);
    const Vector2 b(uvB.x * width, uvB.y * height);
    const Vector2 c(uvC.x * width, uvC.y * height);
    const float area = Cross2(a, b, c);
    if (std::abs(area) < 1e-12f) return;
    // Texels from an edge per unit of the opposite vertex's weight.
    const float reachA = std::abs(area) / std::max((c - b).magnitude(), 1e-6f);
    const float reachB = std::abs(area) / std::max((a - c).magnitude(), 1e-6f);
    const float reachC = std::abs(area) / std::max((b - a).magnitude(), 1e-6f);
    const int minX = std::max(0, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) - 1.0f)));
    const int maxX = std::min(width - 1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}))));
    const int minY = std::max(0, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) - 1.0f)));
    const int maxY = std::min(height - 1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}))));
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const Vector2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float wa = Cross2(b, c, centre) / area;
            float wb = Cross2(c, a, centre) / area;
            float wc = 1.0f - wa - wb;
            const bool inside = wa >= -kEdgeSlack && wb >= -kEdgeSlack && wc >= -kEdgeSlack;
            if (!inside) {
                if (wa * reachA < -kGutter || wb * reachB < -kGutter || wc * reachC < -kGutter) {
                    continue;
                }
                wa = std::max(wa, 0.0f);
                wb = std::max(wb, 0.0f);
                wc = std::max(wc, 0.0f);
                const float sum = wa + wb + wc;
                wa /= sum;
                wb /= sum;
                wc /= sum;
            }
            visit(y * width + x, wa, wb, wc, inside);
        }
    }
}

}  // namespace

PaintableTexture::PaintableTexture(const PaintableTexture& other)
    : MonoBehaviour(other),
      width(other.width),
      height(other.height),
      unpaintedColor(other.unpaintedColor),
      saveName_(other.saveName_) {}

bool PaintableTexture::SetSaveName(const std::string& name) {
    if (!PaintFile::IsValidName(name)) {
        Debug::LogError("PaintableTexture: \"" + name + "\" is not a usable save name", this);
        return false;
    }
    saveName_ = name;
    return true;
}

bool PaintableTexture::Save() {
    if (!PaintFile::IsValidName(saveName_)) {
        Debug::LogError("PaintableTexture: no usable save name; the paint was not saved", this);
        return false;
    }
    EnsureTexture();
    return PaintFile::Write(PaintFile::PathFor(saveName_), texture_->width(), texture_->height(),
                            kept_);
}

bool PaintableTexture::Load() {
    EnsureTexture();
    ClearPreview();
    std::vector<Color32> pixels;
    const bool loaded = PaintFile::IsValidName(saveName_) &&
                        PaintFile::Read(PaintFile::PathFor(saveName_), texture_->width(),
                                        texture_->height(), pixels) == PaintFile::Outcome::Loaded;
    coat_.End();
    if (loaded) {
        kept_ = std::move(pixels);
    } else {
        std::fill(kept_.begin(), kept_.end(), unpaintedColor);
    }
    if (ShowKept()) texture_->Apply();
    return loaded;
}

void PaintableTexture::Clear() { Fill(unpaintedColor); }

void PaintableTexture::Fill(Color32 colour) {
    EnsureTexture();
    previewShowing_ = false;
    coat_.End();
    std::fill(kept_.begin(), kept_.end(), colour);
    if (ShowKept()) texture_->Apply();
}

Texture2D* PaintableTexture::texture() {
    EnsureTexture();
    return texture_.get();
}

const std::vector<Color32>& PaintableTexture::keptPixels() {
    EnsureTexture();
    return kept_;
}

Bounds PaintableTexture::worldBounds() {
    RefreshTriangles();
    return trianglesBounds_;
}

bool PaintableTexture::Paint(const PaintShape& shape, const PaintBrush& brush,
                             const PaintPoint& point) {
    EnsureTexture();
    ClearPreview();
    RefreshTriangles();
    const Bounds reach = shape.reach();
    if (triangles_.empty() || !reach.Intersects(trianglesBounds_)) return false;
    const float pressure = std::clamp(point.pressure, 0.0f, 1.0f);
    EnsureStrokeBuffers();
    const Vector3 reachMin = reach.min();
    const Vector3 reachMax = reach.max();
    for (const WorldTriangle& triangle : triangles_) {
        if (Overlap(triangle.min, triangle.max, reachMin, reachMax)) {
            Rasterise(triangle, shape, pressure);
        }
    }
    return BlendStroke(brush, point.preview);
}

bool PaintableTexture::FinishCoat() {
    if (!coat_.open()) return false;
    EnsureTexture();
    ClearPreview();
    RefreshTriangles();
    const bool changed = coat_.CloseGaps(reach_, texture_->width(), unpaintedColor, kept_);
    coat_.End();
    ReleaseStrokeBuffers();
    if (changed && ShowKept()) texture_->Apply();
    return changed;
}

const std::vector<PaintableTexture*>& PaintableTexture::all() { return Registry::items(); }

void PaintableTexture::OnEnable() { Registry::Add(this); }

void PaintableTexture::Start() { EnsureTexture(); }

void PaintableTexture::OnDisable() {
    Registry::Remove(this);
    ReleaseStrokeBuffers();
}

// A preview lives for the frame it was drawn in.
void PaintableTexture::Update() {
    if (previewShowing_ && previewFrame_ != Time::frameCount()) ClearPreview();
}

void PaintableTexture::EnsureTexture() {
    if (texture_) return;
    texture_ = std::make_shared<Texture2D>(width, height, unpaintedColor);
    kept_ = texture_->pixels();
    ShowOnRenderer();
}

// A stroke's per-texel strengths are needed only while strokes are laid:
// an area is painted in one go and then finished, so a level's areas do
// not each hold a float a texel for the rest of the level.
void PaintableTexture::EnsureStrokeBuffers() {
    if (!strokeStrength_.empty()) return;
    strokeStrength_.assign(kept_.size(), 0.0f);
    strokeTexels_.reserve(kept_.size() / 16);
}

void PaintableTexture::ReleaseStrokeBuffers() {
    std::vector<float>().swap(strokeStrength_);
    std::vector<int>().swap(strokeTexels_);
}

// This object's own material gets the texture, so pieces that share a
// material still carry their own paint.
void PaintableTexture::ShowOnRenderer() {
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        renderer->material()->mainTexture = texture_;
    }
}

void PaintableTexture::RefreshTriangles() {
    EnsureTexture();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> mesh = filter != nullptr ? filter->mesh : nullptr;
    const Matrix4x4 placement = transform()->localToWorldMatrix();
    if (mesh == trianglesMesh_ && (!mesh || mesh->version() == trianglesVersion_) &&
        SamePlacement(placement, trianglesPlacement_)) {
        return;
    }
    const bool newShape = mesh != trianglesMesh_ || (mesh && mesh->version() != trianglesVersion_);
    trianglesMesh_ = mesh;
    trianglesVersion_ = mesh ? mesh->version() : 0;
    trianglesPlacement_ = placement;
    triangles_.clear();
    trianglesBounds_ = Bounds();
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return;
    if (newShape) RefreshCoverage(*mesh);
    std::vector<Vector3> world(mesh->vertices.size());
    for (std::size_t i = 0; i < world.size(); ++i) {
        world[i] = placement.MultiplyPoint3x4(mesh->vertices[i]);
    }
    const std::vector<int>& indices = mesh->triangles;
    triangles_.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(indices[i]);
        const auto ib = static_cast<std::size_t>(indices[i + 1]);
        const auto ic = static_cast<std::size_t>(indices[i + 2]);
        if (ia >= world.size() || ib >= world.size() || ic >= world.size()) continue;
        WorldTriangle triangle;
        triangle.a = world[ia];
        triangle.b = world[ib];
        triangle.c = world[ic];
        triangle.uvA = mesh->uv[ia];
        triangle.uvB = mesh->uv[ib];
        triangle.uvC = mesh->uv[ic];
        triangle.normal =
            Vector3::Cross(triangle.b - triangle.a, triangle.c - triangle.a).normalized();
        triangle.min = Vector3::Min(Vector3::Min(triangle.a, triangle.b), triangle.c);
        triangle.max = Vector3::Max(Vector3::Max(triangle.a, triangle.b), triangle.c);
        Bounds bounds;
        bounds.SetMinMax(triangle.min, triangle.max);
        if (triangles_.empty()) {
            trianglesBounds_ = bounds;
        } else {
            trianglesBounds_.Encapsulate(bounds);
        }
        triangles_.push_back(triangle);
    }
}

// Each texel's world position comes from the same barycentric weights as its
// uv position. A gutter texel is left to the triangles that cover it, if any.
void PaintableTexture::Rasterise(const WorldTriangle& triangle, const PaintShape& shape,
                                 float pressure) {
    WalkTexels(triangle.uvA, triangle.uvB, triangle.uvC, texture_->width(), texture_->height(),
               [&](int texel, float wa, float wb, float wc, bool inside) {
                   const auto index = static_cast<std::size_t>(texel);
                   if (!inside && reach_[index] == PaintCoat::kInside) return;
                   const Vector3 world = triangle.a * wa + triangle.b * wb + triangle.c * wc;
                   const float strength = shape.StrengthAt(world, triangle.normal) * pressure;
                   if (strength <= 0.0f) return;
                   float& best = strokeStrength_[index];
                   if (best == 0.0f) strokeTexels_.push_back(texel);
                   best = std::max(best, strength);
               });
}

void PaintableTexture::RefreshCoverage(const Mesh& mesh) {
    reach_.assign(kept_.size(), PaintCoat::kUnseen);
    const std::vector<int>& indices = mesh.triangles;
    const std::size_t count = mesh.uv.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const auto ia = static_cast<std::size_t>(indices[i]);
        const auto ib = static_cast<std::size_t>(indices[i + 1]);
        const auto ic = static_cast<std::size_t>(indices[i + 2]);
        if (ia >= count || ib >= count || ic >= count) continue;
        WalkTexels(mesh.uv[ia], mesh.uv[ib], mesh.uv[ic], texture_->width(), texture_->height(),
                   [&](int texel, float, float, float, bool inside) {
                       std::uint8_t& seen = reach_[static_cast<std::size_t>(texel)];
                       if (inside) {
                           seen = PaintCoat::kInside;
                       } else if (seen == PaintCoat::kUnseen) {
                           seen = PaintCoat::kGutter;
                       }
                   });
    }
}

bool PaintableTexture::BlendStroke(const PaintBrush& brush, bool preview) {
    std::vector<Color32>& shown = texture_->mutablePixels();
    bool changed = false;
    if (brush.blend == PaintBlend::Coat && !coat_.open()) coat_.Begin(kept_.size());
    for (const int texel : strokeTexels_) {
        const auto index = static_cast<std::size_t>(texel);
        const Color32 painted = StrokeTexel(brush, index, strokeStrength_[index], preview);
        strokeStrength_[index] = 0.0f;
        if (painted == shown[index]) continue;
        shown[index] = painted;
        if (!preview) kept_[index] = painted;
        changed = true;
    }
    strokeTexels_.clear();
    if (!changed) return false;
    if (preview) {
        previewShowing_ = true;
        previewFrame_ = Time::frameCount();
    }
    texture_->Apply();
    return true;
}

Color32 PaintableTexture::StrokeTexel(const PaintBrush& brush, std::size_t texel, float strength,
                                      bool preview) {
    if (brush.blend == PaintBlend::Coat) return coat_.Lay(texel, brush.color, strength, preview);
    return brush.Apply(texture_->pixels()[texel], strength);
}

void PaintableTexture::ClearPreview() {
    if (!previewShowing_) return;
    previewShowing_ = false;
    if (ShowKept()) texture_->Apply();
}

bool PaintableTexture::ShowKept() {
    std::vector<Color32>& shown = texture_->mutablePixels();
    if (shown == kept_) return false;
    shown = kept_;
    return true;
}
