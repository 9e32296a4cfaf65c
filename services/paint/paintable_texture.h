#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/live_list.h"
#include "services/paint/paint_brush.h"
#include "services/paint/paint_coat.h"
#include "services/paint/paint_point.h"

namespace engine {
class Mesh;
class Texture2D;
}  // namespace engine
class PaintShape;
// The paint on one mesh: an RGBA texture of its own resolution, laid over the
// mesh through its uvs as the main texture of the object's renderer. Paint
// is edited on the CPU; the texture is marked changed (and so uploaded again
// by the window's renderer) only when a spot changed a texel. Headless runs
// hold exactly the same pixels.
//
// Kept paint and the preview are apart: a preview spot is shown on top of
// the kept paint until the next spot or the next frame, and is never saved.
//
// Spots of a coat brush (PaintBlend::Coat) lay one even coat until
// FinishCoat closes its gaps; see PaintCoat.
//
// Under a save name the kept paint is saved as a PNG in the player's data
// folder and loaded back (see PaintFile).
class PaintableTexture : public engine::MonoBehaviour {
public:
    PaintableTexture() = default;
    // A copy has the settings and the save name; it makes its own texture.
    PaintableTexture(const PaintableTexture& other);

    // Texels; read when the texture is first made (at the first paint,
    // load or texture() call), so they may be set after the component is
    // added.
    int width = 512;
    int height = 512;
    // What an unpainted texel holds (white leaves the material's colour).
    engine::Color32 unpaintedColor{255, 255, 255, 255};

    const std::string& saveName() const { return saveName_; }
    // False, with a log line, for a name that is not a plain file name
    // (path separators, ".."); the old name stays then.
    bool SetSaveName(const std::string& name);
    // Writes the kept paint; false (with one log line) without a usable save
    // name or when the file cannot be written.
    bool Save();
    // True when saved paint was read. Otherwise the texture is unpainted: no
    // file, or a damaged one (kept aside, with one log line).
    bool Load();
    // Back to unpainted (a coat being laid ends).
    void Clear();
    // One colour laid as kept paint over the whole texture (a coat being laid
    // ends): a mesh nobody painted can keep the look of what it stands for.
    void Fill(engine::Color32 colour);

    // The texture the renderer shows (kept paint plus any preview); made on
    // first use.
    engine::Texture2D* texture();
    // The paint that is saved.
    const std::vector<engine::Color32>& keptPixels();
    bool previewShowing() const { return previewShowing_; }
    // World box of the mesh as placed now (empty without a mesh).
    engine::Bounds worldBounds();

    // Paints one spot into every texel of this mesh the shape covers, on
    // either side of triangle edges and uv seams, each texel once. True when
    // some texel changed.
    bool Paint(const PaintShape& shape, const PaintBrush& brush, const PaintPoint& point);
    // Ends the coat being laid: every texel of the mesh still unpainted
    // that no spot of it reached takes the colour of the nearest texel one
    // did, so each uv island the coat touched is covered whole and nothing
    // else is painted (see PaintCoat::CloseGaps). A later coat spot starts a
    // new coat, which shows only its own colours where it lands and fills
    // only what is still unpainted. True when a texel changed; false
    // without a coat.
    bool FinishCoat();

    // The enabled paintable textures, in no particular order.
    static const std::vector<PaintableTexture*>& all();

    void OnEnable() override;
    // The renderer shows this object's own paint from its first frame (a
    // copy would otherwise show its original's until it is painted).
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    struct WorldTriangle {
        engine::Vector3 a, b, c;
        engine::Vector3 normal;
        engine::Vector3 min, max;
        engine::Vector2 uvA, uvB, uvC;
    };

    void EnsureTexture();
    void EnsureStrokeBuffers();
    void ReleaseStrokeBuffers();
    void ShowOnRenderer();
    void RefreshTriangles();
    void Rasterise(const WorldTriangle& triangle, const PaintShape& shape, float pressure);
    void RefreshCoverage(const engine::Mesh& mesh);
    bool BlendStroke(const PaintBrush& brush, bool preview);
    // The texel as the stroke leaves it.
    engine::Color32 StrokeTexel(const PaintBrush& brush, std::size_t texel, float strength,
                                bool preview);
    void ClearPreview();
    // Puts the kept paint on the texture; true when a texel changed.
    bool ShowKept();

    std::string saveName_;
    std::shared_ptr<engine::Texture2D> texture_;
    std::vector<engine::Color32> kept_;
    bool previewShowing_ = false;
    int previewFrame_ = -1;

    // The mesh's triangles in world space, rebuilt when the mesh or the
    // object's placement changes.
    std::vector<WorldTriangle> triangles_;
    engine::Bounds trianglesBounds_;
    std::shared_ptr<engine::Mesh> trianglesMesh_;
    std::uint64_t trianglesVersion_ = 0;
    engine::Matrix4x4 trianglesPlacement_;
    // PaintCoat::Reach per texel: inside some triangle's uv footprint, in
    // the gutter of one, or never shown.
    std::vector<std::uint8_t> reach_;
    PaintCoat coat_;

    // One stroke's strength per texel (the strongest of the triangles that
    // cover it) and the texels it touched.
    std::vector<float> strokeStrength_;
    std::vector<int> strokeTexels_;

    std::size_t registryIndex_ = 0;
    using Registry = engine::LiveList<PaintableTexture, &PaintableTexture::registryIndex_>;
};
