#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "render_test_support.h"

using namespace engine;

namespace {

constexpr int kSize = 64;
const Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Real OpenGL into an offscreen target, read back pixel by pixel. Each case
// puts a known object where the camera math says it lands and checks the
// colour there, so a flipped axis, a wrong winding or a lost blend shows.
class GLRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!SharedGLWindow()) return;
        ASSERT_TRUE(RenderPipeline::InstallOpenGL());
        Screen::SetSize(kSize, kSize);
        camera_ = MakeCamera({0, 0, -10}, 0.0f);
    }

    Camera* MakeCamera(Vector3 position, float depth) {
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        camera->depth = depth;
        return camera;
    }

    GameObject* MakeMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         Vector3 position) {
        GameObject* object = GameObject::Create("Mesh");
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return object;
    }

    void AddLightAlongView() {
        GameObject* object = GameObject::Create("Light");
        object->AddComponent<Light>()->softness = 0.0f;
    }

    void Render() {
        ASSERT_TRUE(RenderPipeline::RenderOffscreen(kSize, kSize, pixels_));
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(kSize * kSize));
    }

    Color32 At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kSize + x]; }
    Color32 AtWorld(Vector3 world) const {
        const Vector3 screen = camera_->WorldToScreenPoint(world);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static bool IsBackground(Color32 c) { return c.r < 4 && c.g < 4 && c.b < 4; }

    Camera* camera_ = nullptr;
    std::vector<Color32> pixels_;
};

#define EXPECT_COLOR_NEAR(actual, er, eg, eb) \
    do {                                      \
        const Color32 c = (actual);           \
        EXPECT_NEAR(c.r, er, 3) << "red";     \
        EXPECT_NEAR(c.g, eg, 3) << "green";   \
        EXPECT_NEAR(c.b, eb, 3) << "blue";    \
    } while (0)

TEST_F(GLRenderTest, UnlitObjectsLandWhereTheCameraMathPutsThem) {
    SKIP_WITHOUT_GL();
    // Off-centre on both axes, so a flipped axis lands on the other side.
    const Vector3 where(-2.0f, 1.5f, 0.0f);
    MakeMesh(Mesh::Box({1, 1, 1}), Material::Create(Color::red(), ShaderKind::Unlit), where);
    Render();
    EXPECT_COLOR_NEAR(AtWorld(where), 255, 0, 0);
    EXPECT_TRUE(IsBackground(AtWorld({2.0f, 1.5f, 0.0f})));
    EXPECT_TRUE(IsBackground(AtWorld({-2.0f, -1.5f, 0.0f})));
    EXPECT_TRUE(IsBackground(At(kSize / 2, kSize / 2)));
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 1);
}

TEST_F(GLRenderTest, BackFacesAreCulled) {
    SKIP_WITHOUT_GL();
    // From inside a closed box only its back faces are in view.
    MakeMesh(Mesh::Box({4, 4, 4}), Material::Create(Color::red(), ShaderKind::Unlit), {0, 0, -10});
    Render();
    EXPECT_TRUE(IsBackground(At(kSize / 2, kSize / 2)));
}

TEST_F(GLRenderTest, CullingMaskAndDisabledRenderersHideObjects) {
    SKIP_WITHOUT_GL();
    GameObject* hidden =
        MakeMesh(Mesh::Box(), Material::Create(Color::red(), ShaderKind::Unlit), {-2, 0, 0});
    hidden->SetLayer(5);
    camera_->cullingMask = ~(1u << 5);
    GameObject* off =
        MakeMesh(Mesh::Box(), Material::Create(Color::green(), ShaderKind::Unlit), {2, 0, 0});
    off->GetComponent<MeshRenderer>()->SetEnabled(false);
    Render();
    EXPECT_TRUE(IsBackground(AtWorld({-2, 0, 0})));
    EXPECT_TRUE(IsBackground(AtWorld({2, 0, 0})));
}

TEST_F(GLRenderTest, ImpostorBallsAreRoundLitAndDepthTested) {
    SKIP_WITHOUT_GL();
    // Light alone, so brightness follows the surface's turn from the eye.
    RenderSettings::ambientSkyColor = RenderSettings::ambientGroundColor = Color::black();
    AddLightAlongView();
    auto ball = Material::Create(Color::green(), ShaderKind::Impostor);
    ball->smoothness = 0.0f;
    const auto sphere = Mesh::Sphere(0.5f);
    // Radius 1 (the unit mesh scaled by two), on the right.
    GameObject* big = MakeMesh(sphere, ball, {2, 0, 0});
    big->transform()->SetLocalScale({2, 2, 2});
    // A second ball half hidden behind an unlit box.
    MakeMesh(sphere, ball, {-2, 0, 0});
    MakeMesh(Mesh::Box({1, 3, 0.2f}), Material::Create(Color::blue(), ShaderKind::Unlit),
             {-2.5f, 0, -1});
    Render();
    const Color32 centre = AtWorld({2, 0, 0});
    EXPECT_GT(centre.g, 150);
    EXPECT_LT(centre.r, 100);
    // Lit from the eye: the middle is brighter than near the rim.
    EXPECT_GT(centre.g, AtWorld({2.85f, 0, 0}).g);
    // Round, not square: the corner of the enclosing square is empty.
    EXPECT_TRUE(IsBackground(AtWorld({2.85f, 0.85f, 0})));
    EXPECT_FALSE(IsBackground(AtWorld({2.0f, 0.9f, 0})));
    // The box in front wins on its side; the ball shows beside it.
    EXPECT_COLOR_NEAR(AtWorld({-2.4f, 0, -1}), 0, 0, 255);
    EXPECT_GT(AtWorld({-1.75f, 0, 0}).g, 100);
    // Both balls in one instanced draw, plus the box.
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 2);
    EXPECT_EQ(RenderPipeline::lastFrameStats().impostors, 2);
}

TEST_F(GLRenderTest, ImpostorOutlinesMatchRealSpheres) {
    SKIP_WITHOUT_GL();
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 centre;
        float radius;
    };
    // Off-centre and close up, where a perspective outline is widest.
    const Case cases[] = {
        {"perspective, near the corner", false, {-3.0f, 2.5f, -2.0f}, 1.2f},
        {"perspective, close", false, {0.5f, 0.0f, -7.0f}, 0.8f},
        {"perspective, almost touching the eye", false, {0.3f, 0.2f, -8.2f}, 0.8f},
        {"perspective, across the edge of the view", false, {-5.5f, 1.0f, 0.0f}, 1.0f},
        {"perspective, centre out of the view", false, {-6.4f, -1.0f, 0.0f}, 1.2f},
        {"perspective, centre out above and to the right", false, {6.3f, 6.2f, 0.0f}, 1.3f},
        {"orthographic", true, {1.5f, -1.0f, 0.0f}, 1.5f},
        {"orthographic, across the edge of the view", true, {4.8f, 0.5f, 0.0f}, 0.6f},
        {"orthographic, centre out of the view", true, {0.5f, -5.5f, 0.0f}, 1.2f},
    };
    auto covered = [this](const Case& c, ShaderKind shader) {
        Runtime::Reset();
        camera_ = MakeCamera({0, 0, -10}, 0.0f);
        camera_->orthographic = c.orthographic;
        GameObject* ball = MakeMesh(Mesh::Sphere(0.5f, 96, 64),
                                    Material::Create(Color::white(), shader), c.centre);
        ball->transform()->SetLocalScale(Vector3::one() * (2.0f * c.radius));
        Render();
        std::vector<bool> mask;
        for (const Color32& pixel : pixels_) mask.push_back(!IsBackground(pixel));
        return mask;
    };
    for (const Case& c : cases) {
        const std::vector<bool> impostor = covered(c, ShaderKind::Impostor);
        const std::vector<bool> mesh = covered(c, ShaderKind::Unlit);
        int inside = 0, differing = 0;
        for (std::size_t i = 0; i < mesh.size(); ++i) {
            inside += mesh[i] ? 1 : 0;
            differing += mesh[i] != impostor[i] ? 1 : 0;
        }
        EXPECT_GT(inside, 20) << c.name;
        // Both take a pixel when its centre is inside the outline: at most
        // a rare pixel right on the edge may go either way.
        const float perimeter = 2.0f * std::sqrt(3.14159f * static_cast<float>(inside));
        EXPECT_LT(static_cast<float>(differing), perimeter * 0.05f) << c.name;
    }
}

TEST_F(GLRenderTest, ImpostorDepthMatchesARealSphere) {
    SKIP_WITHOUT_GL();
    // A ball just poking through a wall: its front cap shows through.
    MakeMesh(Mesh::Sphere(0.5f), Material::Create(Color::green(), ShaderKind::Impostor), {0, 0, 0});
    GameObject* wall = MakeMesh(Mesh::Box({6, 6, 0.01f}),
                                Material::Create(Color::blue(), ShaderKind::Unlit), {0, 0, -0.3f});
    (void)wall;
    Render();
    EXPECT_GT(AtWorld({0, 0, -0.5f}).g, 20);
    EXPECT_EQ(AtWorld({0, 0, -0.5f}).b, 0);
    EXPECT_COLOR_NEAR(AtWorld({0.0f, 0.45f, -0.3f}), 0, 0, 255);
}

// A heap in close packing, as poured: most balls are buried, and leaving
// those out must not change a single pixel, with smooth edges or without,
// in perspective (seen from above at a slant) and orthographic.
TEST_F(GLRenderTest, LeavingOutBuriedBallsChangesNoPixel) {
    SKIP_WITHOUT_GL();
    constexpr int kTarget = 256;
    auto renderHeap = [this](bool orthographic, int samples, bool skipBuried) {
        Runtime::Reset();
        RenderSettings::skipBuriedBalls = skipBuried;
        Camera* camera = MakeCamera({0.3f, 5, -4.2f}, 0.0f);
        camera->transform()->LookAt({0, 0.6f, 0});
        camera->orthographic = orthographic;
        camera->orthographicSize = 2.6f;
        AddLightAlongView();
        MakeMesh(Mesh::Box({6, 0.2f, 6}), Material::Create(Color(0.5f, 0.7f, 0.9f, 1.0f)),
                 {0, -0.1f, 0});
        const auto sphere = Mesh::Sphere(0.5f);
        std::vector<std::shared_ptr<Material>> colours;
        for (int i = 0; i < 5; ++i) {
            colours.push_back(
                Material::Create(Color::HSVToRGB(i / 5.0f, 0.7f, 0.9f), ShaderKind::Impostor));
        }
        // Hexagonal layers, each a little narrower and set into the hollows
        // of the one below, with a little give so some balls peek through.
        const float radius = 0.2f, step = 2.0f * radius + 0.01f;
        const float rowStep = step * 0.866f, layerStep = step * 0.816f;
        int index = 0;
        for (int layer = 0; layer < 10; ++layer) {
            const float reach = 1.7f - 0.15f * static_cast<float>(layer);
            const float shiftX = layer % 2 == 0 ? 0.0f : step * 0.5f;
            const float shiftZ = layer % 2 == 0 ? 0.0f : rowStep / 3.0f;
            for (int row = 0; - reach + row * rowStep <= reach; ++row) {
                const float z = -reach + static_cast<float>(row) * rowStep + shiftZ;
                const float offset = static_cast<float>(row % 2) * step * 0.5f + shiftX;
                for (float x = -reach + offset; x <= reach; x += step) {
                    if (std::hypot(x, z) > reach) continue;
                    GameObject* ball =
                        MakeMesh(sphere, colours[index++ % 5], {x, radius + layerStep * layer, z});
                    ball->transform()->SetLocalScale(Vector3::one() * (2.0f * radius));
                }
            }
        }
        std::vector<Color32> pixels;
        EXPECT_TRUE(RenderPipeline::RenderOffscreen(kTarget, kTarget, pixels, samples));
        return std::make_pair(pixels, RenderPipeline::lastFrameStats());
    };
    for (const bool orthographic : {false, true}) {
        for (const int samples : {1, 4}) {
            const auto [all, allStats] = renderHeap(orthographic, samples, false);
            const auto [kept, keptStats] = renderHeap(orthographic, samples, true);
            const std::string name = std::string(orthographic ? "orthographic" : "perspective") +
                                     ", " + std::to_string(samples) + " sample(s)";
            EXPECT_EQ(allStats.hiddenImpostors, 0) << name;
            EXPECT_GT(keptStats.hiddenImpostors, allStats.impostors / 8) << name;
            EXPECT_EQ(keptStats.impostors + keptStats.hiddenImpostors, allStats.impostors) << name;
            ASSERT_EQ(all.size(), kept.size());
            int differing = 0;
            for (std::size_t i = 0; i < all.size(); ++i) {
                differing +=
                    all[i].r != kept[i].r || all[i].g != kept[i].g || all[i].b != kept[i].b;
            }
            EXPECT_EQ(differing, 0) << name;
        }
    }
}

TEST_F(GLRenderTest, TransparentMaterialsBlendOverWhatIsBehind) {
    SKIP_WITHOUT_GL();
    MakeMesh(Mesh::Box({4, 4, 1}), Material::Create(Color::red(), ShaderKind::Unlit), {0, 0, 2});
    auto glass = Material::Create(Color(0, 0, 1, 0.5f), ShaderKind::Unlit);
    glass->renderQueue = Material::kTransparentQueue;
    MakeMesh(Mesh::Box({2, 2, 0.1f}), glass, {0, 0, 0});
    Render();
    EXPECT_COLOR_NEAR(AtWorld({0, 0, 0}), 128, 0, 128);
    EXPECT_COLOR_NEAR(AtWorld({1.5f, 1.5f, 2}), 255, 0, 0);
}

TEST_F(GLRenderTest, CamerasDrawByDepthIntoTheirViewports) {
    SKIP_WITHOUT_GL();
    Camera* right = MakeCamera({0, 0, -10}, 1.0f);
    right->rectX = 0.5f;
    right->rectWidth = 0.5f;
    right->backgroundColor = Color::blue();
    Render();
    EXPECT_COLOR_NEAR(At(10, 32), 0, 0, 0);
    EXPECT_COLOR_NEAR(At(54, 32), 0, 0, 255);
    EXPECT_EQ(RenderPipeline::lastFrameStats().cameras, 2);
}

TEST_F(GLRenderTest, OverlayDrawsOnTopInScreenPixelsWithScissor) {
    SKIP_WITHOUT_GL();
    MakeMesh(Mesh::Box({20, 20, 1}), Material::Create(Color::red(), ShaderKind::Unlit), {0, 0, 0});
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) {
        // A white square over the top-left quarter, and a green one clipped
        // to its bottom half.
        auto square = [](float x0, float y0, float x1, float y1, Color32 color) {
            UIDrawBatch batch;
            const UIVertex a{{x0, y0}, {0, 0}, color}, b{{x0, y1}, {0, 1}, color},
                c{{x1, y1}, {1, 1}, color}, d{{x1, y0}, {1, 0}, color};
            batch.vertices = {a, b, c, a, c, d};
            return batch;
        };
        list.batches.push_back(square(0, 32, 32, 64, {255, 255, 255, 255}));
        UIDrawBatch clipped = square(32, 0, 64, 32, {0, 255, 0, 128});
        clipped.clipX = 32;
        clipped.clipY = 0;
        clipped.clipWidth = 32;
        clipped.clipHeight = 16;
        list.batches.push_back(clipped);
    });
    Render();
    RenderPipeline::SetOverlayProvider(nullptr);
    EXPECT_COLOR_NEAR(At(8, 56), 255, 255, 255);
    EXPECT_COLOR_NEAR(At(8, 8), 255, 0, 0);
    EXPECT_COLOR_NEAR(At(48, 8), 127, 128, 0);
    EXPECT_COLOR_NEAR(At(48, 24), 255, 0, 0);
    EXPECT_EQ(RenderPipeline::lastFrameStats().uiBatches, 2);
}

TEST_F(GLRenderTest, OverlayBatchesThatDrawAlikeShareOneDraw) {
    SKIP_WITHOUT_GL();
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) {
        auto square = [](float x0, float y0, Color32 color) {
            UIDrawBatch batch;
            const float x1 = x0 + 16, y1 = y0 + 16;
            const UIVertex a{{x0, y0}, {0, 0}, color}, b{{x0, y1}, {0, 1}, color},
                c{{x1, y1}, {1, 1}, color}, d{{x1, y0}, {1, 0}, color};
            batch.vertices = {a, b, c, a, c, d};
            return batch;
        };
        // White and blue share a draw; green has a clip of its own; the
        // empty batch draws nothing and red joins it.
        list.batches.push_back(square(0, 48, {255, 255, 255, 255}));
        list.batches.push_back(square(48, 48, {0, 0, 255, 255}));
        UIDrawBatch green = square(48, 0, {0, 255, 0, 255});
        green.clipX = 48;
        green.clipY = 0;
        green.clipWidth = 8;
        green.clipHeight = 16;
        list.batches.push_back(green);
        list.batches.push_back(UIDrawBatch{});
        list.batches.push_back(square(0, 0, {255, 0, 0, 255}));
    });
    Render();
    EXPECT_COLOR_NEAR(At(8, 56), 255, 255, 255);
    EXPECT_COLOR_NEAR(At(56, 56), 0, 0, 255);
    EXPECT_COLOR_NEAR(At(52, 8), 0, 255, 0);
    EXPECT_TRUE(IsBackground(At(60, 8)));
    EXPECT_COLOR_NEAR(At(8, 8), 255, 0, 0);
    EXPECT_TRUE(IsBackground(At(32, 32)));
    // The headless count agrees with what the GPU was sent.
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "null backend" : "OpenGL");
        if (headless) {
            RenderPipeline::InstallNull();
            RenderPipeline::RenderFrame();
        }
        EXPECT_EQ(RenderPipeline::lastFrameStats().uiBatches, 4);
        EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 3);
    }
}

TEST_F(GLRenderTest, ParticlesAndSpritesAreDrawn) {
    SKIP_WITHOUT_GL();
    GameObject* emitter = GameObject::Create("Sparks");
    emitter->transform()->SetPosition({-2, 0, 0});
    ParticleSystem* sparks = emitter->AddComponent<ParticleSystem>();
    sparks->startSpeed = 0.0f;
    sparks->startSize = 1.5f;
    sparks->startColor = Color::white();
    sparks->endColor = Color::white();
    sparks->emissionRate = 0.0f;
    sparks->Emit(3);

    auto texture = std::make_shared<Texture2D>(4, 4, Color32{255, 235, 4, 255});
    GameObject* picture = GameObject::Create("Picture");
    picture->transform()->SetPosition({2, 0, 0});
    SpriteRenderer* sprite = picture->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(texture);
    sprite->sprite->pixelsPerUnit = 4.0f;
    Render();
    EXPECT_GT(AtWorld({-2, 0, 0}).r, 200);
    EXPECT_COLOR_NEAR(AtWorld({2, 0, 0}), 255, 235, 4);
    EXPECT_COLOR_NEAR(AtWorld({2.4f, 0.4f, 0}), 255, 235, 4);
    EXPECT_TRUE(IsBackground(AtWorld({2.7f, 0, 0})));
}

TEST_F(GLRenderTest, ScreenshotsAreWrittenAsPng) {
    SKIP_WITHOUT_GL();
    MakeMesh(Mesh::Box(), Material::Create(Color::red(), ShaderKind::Unlit), {0, 0, 0});
    const char* tmp = std::getenv("MARBLECAST_TEST_TMP");
    const std::filesystem::path folder = tmp ? tmp : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "render_screenshot_test.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(RenderPipeline::SaveScreenshot(path.string()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 60u);

    EXPECT_FALSE(RenderPipeline::SaveScreenshot((folder / "no/such/dir/x.png").string()));
    EXPECT_EQ(errors(), 1);
}

// With the frame loop undrawn, a picture asked for still shows the scene
// as it stands at that moment.
TEST_F(GLRenderTest, OffscreenPicturesAreDrawnWhenFramesAreNot) {
    SKIP_WITHOUT_GL();
    RenderPipeline::SetDrawEachFrame(false);
    GameObject* box =
        MakeMesh(Mesh::Box(), Material::Create(Color::red(), ShaderKind::Unlit), {-2, 0, 0});
    PlayerLoop::RunFrames(2);
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 0);
    box->transform()->SetPosition({2, 0, 0});
    Render();
    EXPECT_TRUE(IsBackground(AtWorld({-2, 0, 0})));
    EXPECT_COLOR_NEAR(AtWorld({2, 0, 0}), 255, 0, 0);
    EXPECT_GT(RenderPipeline::lastFrameStats().drawCalls, 0);
}

// The GPU's copy of a mesh or texture goes with it at the next frame drawn,
// however long after, while what still exists keeps its copy.
TEST_F(GLRenderTest, CopiesOfDestroyedMeshesAndTexturesGoAtTheNextFrame) {
    SKIP_WITHOUT_GL();
    auto textured = Material::Create(Color::white(), ShaderKind::Unlit);
    textured->mainTexture = std::make_shared<Texture2D>(4, 4);
    MakeMesh(Mesh::Box(), Material::Create(Color::red(), ShaderKind::Unlit), {-2, 0, 0});
    GameObject* gone = MakeMesh(Mesh::Box(), textured, {2, 0, 0});
    Render();
    const RenderStats before = RenderPipeline::lastFrameStats();
    EXPECT_GE(before.meshesHeld, 2);
    EXPECT_GE(before.texturesHeld, 1);

    textured.reset();
    Object::DestroyImmediate(gone);
    Render();
    const RenderStats after = RenderPipeline::lastFrameStats();
    EXPECT_EQ(after.meshesHeld, before.meshesHeld - 1);
    EXPECT_EQ(after.texturesHeld, before.texturesHeld - 1);
    EXPECT_COLOR_NEAR(AtWorld({-2, 0, 0}), 255, 0, 0);
}

TEST_F(GLRenderTest, TheOffscreenTargetIsKeptUntilItsShapeChanges) {
    SKIP_WITHOUT_GL();
    GameObject* box =
        MakeMesh(Mesh::Box(), Material::Create(Color::red(), ShaderKind::Unlit), {-2, 0, 0});
    struct Step {
        const char* what;
        int width, height;
        Antialiasing antialiasing;
        bool release;
        int made;
    };
    const Step steps[] = {
        {"the first frame", kSize, kSize, Antialiasing::None, false, 1},
        {"the same again", kSize, kSize, Antialiasing::None, false, 0},
        {"the edge filter", kSize, kSize, Antialiasing::EdgeFilter, false, 1},
        {"the edge filter again", kSize, kSize, Antialiasing::EdgeFilter, false, 0},
        {"wider", kSize + 16, kSize, Antialiasing::EdgeFilter, false, 1},
        {"multisampled", kSize + 16, kSize, Antialiasing::Multisample4x, false, 1},
        {"multisampled again", kSize + 16, kSize, Antialiasing::Multisample4x, false, 0},
        {"after letting it go", kSize + 16, kSize, Antialiasing::Multisample4x, true, 1},
    };
    float x = -2.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.release) RenderPipeline::ReleaseOffscreen();
        // The box moves every frame: a kept target must not keep the last
        // frame's picture.
        x = -x;
        box->transform()->SetPosition({x, 0, 0});
        // Where the box lands depends on the target's shape.
        Screen::SetSize(step.width, step.height);
        ASSERT_TRUE(
            RenderPipeline::RenderOffscreen(step.width, step.height, pixels_, step.antialiasing));
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(step.width * step.height));
        EXPECT_EQ(RenderPipeline::lastFrameStats().offscreenTargetsMade, step.made);
        const auto at = [&](float worldX) {
            const Vector3 screen = camera_->WorldToScreenPoint({worldX, 0, 0});
            return pixels_[static_cast<std::size_t>(screen.y) * step.width +
                           static_cast<std::size_t>(screen.x)];
        };
        EXPECT_COLOR_NEAR(at(x), 255, 0, 0);
        EXPECT_TRUE(IsBackground(at(-x)));
    }
}

// A white tilted square on black (its edges cross pixels at a slant) and,
// over the black, a green overlay square on whole pixels.
TEST_F(GLRenderTest, EachWayOfSmoothingSoftensSlantedEdgesOnly) {
    SKIP_WITHOUT_GL();
    GameObject* square = MakeMesh(Mesh::Box({4, 4, 1}),
                                  Material::Create(Color::white(), ShaderKind::Unlit), {0, 0, 0});
    square->transform()->SetLocalEulerAngles({0, 0, 30});
    constexpr int kOverlayMin = 4, kOverlayMax = 14;
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) {
        const auto low = static_cast<float>(kOverlayMin), high = static_cast<float>(kOverlayMax);
        const Color32 green{0, 255, 0, 255};
        const UIVertex a{{low, low}, {0, 0}, green}, b{{low, high}, {0, 1}, green},
            c{{high, high}, {1, 1}, green}, d{{high, low}, {1, 0}, green};
        UIDrawBatch batch;
        batch.vertices = {a, b, c, a, c, d};
        list.batches.push_back(batch);
    });
    struct Case {
        Antialiasing antialiasing;
        bool smooth;
    };
    const Case cases[] = {{Antialiasing::None, false},
                          {Antialiasing::EdgeFilter, true},
                          {Antialiasing::Multisample2x, true},
                          {Antialiasing::Multisample4x, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.antialiasing));
        ASSERT_TRUE(RenderPipeline::RenderOffscreen(kSize, kSize, pixels_, each.antialiasing));
        int between = 0;
        for (const Color32& pixel : pixels_) between += pixel.r > 24 && pixel.r < 232;
        if (each.smooth) {
            EXPECT_GT(between, kSize / 2);
        } else {
            EXPECT_EQ(between, 0);
        }
        // The middle of the square and the far corner stay as drawn.
        EXPECT_COLOR_NEAR(At(kSize / 2, kSize / 2), 255, 255, 255);
        EXPECT_TRUE(IsBackground(At(kSize - 2, kSize - 2)));
        // The overlay goes on after any filter: its edges are untouched.
        EXPECT_COLOR_NEAR(At(kOverlayMin, kOverlayMin), 0, 255, 0);
        EXPECT_COLOR_NEAR(At(kOverlayMax - 1, kOverlayMax - 1), 0, 255, 0);
        EXPECT_TRUE(IsBackground(At(kOverlayMax, kOverlayMax)));
        EXPECT_TRUE(IsBackground(At(kOverlayMin - 1, kOverlayMin)));
    }
}

TEST_F(GLRenderTest, BrokenMeshesAreSkippedWithOneError) {
    SKIP_WITHOUT_GL();
    auto broken = Mesh::Box();
    broken->triangles.push_back(1000);
    broken->Apply();
    MakeMesh(broken, Material::Create(Color::red(), ShaderKind::Unlit), {0, 0, 0});
    Render();
    Render();
    EXPECT_TRUE(IsBackground(At(kSize / 2, kSize / 2)));
    EXPECT_EQ(errors(), 1);
}

}  // namespace

namespace {

TEST_F(RenderTest, AnOffscreenWindowReportsItsSizeAndContext) {
    SKIP_WITHOUT_GL();
    // The shared context was opened 64x64.
    Window* window = SharedGLWindow();
    EXPECT_EQ(window->width(), 64);
    EXPECT_EQ(window->height(), 64);
    EXPECT_FALSE(window->videoDriver().empty());
    EXPECT_FALSE(window->glRenderer().empty());
    int events = 0;
    window->SetEventHandler([&events](const WindowEvent&) { ++events; });
    EXPECT_TRUE(window->PollEvents());
    EXPECT_FALSE(window->quitRequested());
    window->SetEventHandler(nullptr);
}

}  // namespace
