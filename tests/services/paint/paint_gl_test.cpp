#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_pipeline.h"
#include "services/paint/paint_sphere.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/services/paint/paint_fixture.h"

using namespace engine;

namespace {

constexpr int kView = 64;

// The paint on the real OpenGL backend, drawn offscreen and read back: an
// unlit white square seen from straight above fills the view.
class PaintOnScreen : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        if (!SharedGLWindow()) return;
        ASSERT_TRUE(RenderPipeline::InstallOpenGL());
        GameObject* eye = GameObject::Create("camera");
        eye->transform()->SetPosition({0.5f, 5.0f, 0.5f});
        eye->transform()->SetRotation(
            Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
        camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 0.5f;
        camera->backgroundColor = Color::black();
        paintable = Paintable("square", Square());
        paintable->GetComponent<MeshRenderer>()->SetSharedMaterial(
            Material::Create(Color::white(), ShaderKind::Unlit));
        paintable->texture()->filterMode = Texture2D::Filter::Point;
        painter = GameObject::Create("painter")->AddComponent<PaintSphere>();
        painter->radius = 0.2f;
        painter->color = Color::red();
    }
    void TearDown() override {
        RenderPipeline::Uninstall();
        PaintTest::TearDown();
    }

    // Renders one frame; the number of textures it uploaded.
    int Render() {
        EXPECT_TRUE(RenderPipeline::RenderOffscreen(kView, kView, pixels));
        return RenderPipeline::lastFrameStats().textureUploads;
    }
    Color32 Seen(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return pixels[static_cast<std::size_t>(screen.y) * kView + static_cast<int>(screen.x)];
    }
    static PaintPoint At(Vector3 position, bool preview = false) {
        PaintPoint point;
        point.position = position;
        point.preview = preview;
        return point;
    }

    Camera* camera = nullptr;
    PaintableTexture* paintable = nullptr;
    PaintSphere* painter = nullptr;
    std::vector<Color32> pixels;
};

TEST_F(PaintOnScreen, TheWindowShowsThePaintedTexels) {
    SKIP_WITHOUT_GL();
    painter->PaintAt(At({0.5f, 0.0f, 0.5f}));
    Render();
    const Color32 middle = Seen({0.5f, 0.0f, 0.5f});
    EXPECT_EQ(middle.r, 255);
    EXPECT_LT(middle.g, 8);
    EXPECT_LT(middle.b, 8);
    const Color32 corner = Seen({0.1f, 0.0f, 0.1f});
    EXPECT_GT(corner.g, 247) << "the unpainted corner shows white";
    EXPECT_GT(corner.b, 247);
}

TEST_F(PaintOnScreen, ATextureIsUploadedOnlyInFramesAfterItsPaintChanged) {
    SKIP_WITHOUT_GL();
    // Each step paints (or not) and draws; a step that runs a whole frame
    // draws in that frame.
    const auto frame = [] {
        PlayerLoop::RunFrames(1);
        return RenderPipeline::lastFrameStats().textureUploads;
    };
    struct Step {
        const char* what;
        std::function<int()> paintAndDraw;
        int uploads;
    };
    const std::vector<Step> steps = {
        {"first frame", [this] { return Render(); }, 1},
        {"nothing painted", [this] { return Render(); }, 0},
        {"a spot",
         [this] {
             painter->PaintAt(At({0.5f, 0.0f, 0.5f}));
             return Render();
         },
         1},
        {"the same spot again",
         [this] {
             painter->PaintAt(At({0.5f, 0.0f, 0.5f}));
             return Render();
         },
         0},
        {"a spot off the mesh",
         [this] {
             painter->PaintAt(At({3.0f, 0.0f, 3.0f}));
             return Render();
         },
         0},
        {"a preview",
         [this] {
             painter->color = Color::blue();
             painter->PaintAt(At({0.2f, 0.0f, 0.2f}, true));
             return Render();
         },
         1},
        {"the next frame takes the preview away", frame, 1},
        {"a frame later", frame, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.paintAndDraw(), step.uploads);
    }
    EXPECT_EQ(paintable->texture()->pixels(), paintable->keptPixels());
}

}  // namespace
