#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"

using namespace engine;

namespace {

// The null backend: the same collection, culling, batching and sorting as
// the GL one, with no GL at all (nothing here may touch a GL function; there
// is no context to call into).
class RenderPipelineTest : public RenderTest {
protected:
    Camera* MakeCamera(Vector3 position, float depth = 0.0f) {
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }

    MeshRenderer* MakeMesh(const std::shared_ptr<Mesh>& mesh,
                           const std::shared_ptr<Material>& material, Vector3 position) {
        GameObject* object = GameObject::Create("Mesh");
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->mesh = mesh;
        MeshRenderer* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }
};

TEST_F(RenderPipelineTest, NullBackendRunsAFullSceneFor300Frames) {
    RenderPipeline::InstallNull();
    int overlayCalls = 0;
    RenderPipeline::SetOverlayProvider([&overlayCalls](UIDrawList& list) {
        ++overlayCalls;
        UIDrawBatch batch;
        batch.vertices.resize(6);
        list.batches.push_back(batch);
    });
    MakeCamera({0, 8, -10})->transform()->LookAt({0, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>();
    MakeMesh(Mesh::Tray({{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}, 0.2f, 0.5f, 0.2f),
             Material::Create(Color::white()), {0, 0, 0});
    const auto ball = Mesh::Sphere(0.1f, 8, 6);
    std::vector<std::shared_ptr<Material>> colours;
    for (int i = 0; i < 6; ++i) {
        colours.push_back(
            Material::Create(Color::HSVToRGB(i / 6.0f, 0.8f, 0.9f), ShaderKind::Impostor));
    }
    for (int i = 0; i < 2000; ++i) {
        MakeMesh(ball, colours[i % 6], {(i % 40) * 0.15f - 3, 0.3f, (i / 40) * 0.12f - 3});
    }
    ParticleSystem* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->loop = false;
    sparks->duration = 5.0f;
    sparks->startLifetime = 100.0f;
    sparks->emissionRate = 2.0f;
    auto texture = std::make_shared<Texture2D>(8, 8);
    GameObject::Create("Sign")->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture);

    PlayerLoop::RunFrames(300);
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    EXPECT_EQ(overlayCalls, 300);
    EXPECT_EQ(stats.cameras, 1);
    // Every ball is on screen, and none is wholly behind another.
    EXPECT_EQ(stats.impostors, 2000);
    EXPECT_EQ(stats.hiddenImpostors, 0);
    EXPECT_EQ(stats.particles, 10);
    EXPECT_EQ(stats.uiBatches, 1);
    // Tray, all the balls, the particles, the sprite and the overlay.
    EXPECT_EQ(stats.drawCalls, 5);
    EXPECT_EQ(errors(), 0);
}

// A run that only writes pictures leaves the frame loop undrawn; whatever
// order the switch and the backend come in, and a new backend after an
// uninstall draws every frame again.
TEST_F(RenderPipelineTest, FramesAreDrawnOnlyWhileDrawingEachFrameIsOn) {
    int overlayCalls = 0;
    const auto countOverlays = [&overlayCalls](UIDrawList&) { ++overlayCalls; };
    MakeCamera({0, 0, -10});
    MakeMesh(Mesh::Box(), Material::Create(Color::white()), {0, 0, 0});
    struct Step {
        const char* what;
        bool before;  // switched before the backend is installed
        bool on;
        int overlays;
    };
    const Step steps[] = {
        {"off after install", false, false, 0},
        {"off before install", true, false, 0},
        {"on again", false, true, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        RenderPipeline::Uninstall();
        EXPECT_TRUE(RenderPipeline::drawsEachFrame());
        overlayCalls = 0;
        if (step.before) RenderPipeline::SetDrawEachFrame(step.on);
        RenderPipeline::InstallNull();
        RenderPipeline::SetOverlayProvider(countOverlays);
        if (!step.before) RenderPipeline::SetDrawEachFrame(step.on);
        PlayerLoop::RunFrames(3);
        EXPECT_EQ(overlayCalls, step.overlays);
        EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, step.on ? 1 : 0);
    }
}

TEST_F(RenderPipelineTest, NothingIsCollectedWithoutABackend) {
    MakeCamera({0, 0, -10});
    MakeMesh(Mesh::Box(), Material::Create(Color::white()), {0, 0, 0});
    PlayerLoop::RunFrames(3);
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 0);
    RenderPipeline::InstallNull();
    PlayerLoop::RunFrames(1);
    EXPECT_EQ(RenderPipeline::lastFrameStats().drawCalls, 1);
    RenderPipeline::Uninstall();
    EXPECT_EQ(RenderPipeline::backend(), RenderPipeline::Backend::None);
    std::vector<Color32> pixels;
    EXPECT_FALSE(RenderPipeline::RenderOffscreen(8, 8, pixels));
    EXPECT_EQ(errors(), 1);
}

TEST_F(RenderPipelineTest, OnlyLiveRenderersInTheCullingMaskAreDrawn) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->cullingMask = ~(1u << 8);
    const auto box = Mesh::Box();
    const auto white = Material::Create(Color::white());
    MakeMesh(box, white, {0, 0, 0});
    MakeMesh(box, white, {1, 0, 0})->gameObject()->SetLayer(8);
    MakeMesh(box, white, {2, 0, 0})->SetEnabled(false);
    MakeMesh(box, white, {3, 0, 0})->gameObject()->SetActive(false);
    MakeMesh(box, nullptr, {4, 0, 0});
    MakeMesh(nullptr, white, {5, 0, 0});
    RenderList list;
    list.Collect(540, 960);
    ASSERT_EQ(list.views.size(), 1u);
    ASSERT_EQ(list.views[0].opaque.size(), 1u);
    EXPECT_EQ(list.views[0].opaque[0].instances.size(), 1u);
}

// Balls that cannot show are never sent: off to the side, behind the eye,
// around the eye, or buried behind a nearer ball; the ones that show keep
// their order, nearest first.
TEST_F(RenderPipelineTest, OnlyBallsThatCanShowAreSent) {
    MakeCamera({0, 0, -10});
    const auto sphere = Mesh::Sphere(0.5f);
    const auto ball = Material::Create(Color::white(), ShaderKind::Impostor);
    MakeMesh(sphere, ball, {1.8f, 0, 0});                                       // far, peeks out
    MakeMesh(sphere, ball, {30, 0, 0});                                         // off to the side
    MakeMesh(sphere, ball, {0, 0, -20});                                        // behind the eye
    MakeMesh(sphere, ball, {0, 0, -10.2f});                                     // around the eye
    MakeMesh(sphere, ball, {0, 0, -2})->transform()->SetLocalScale({3, 3, 3});  // near, big
    MakeMesh(sphere, ball, {0, 0.1f, 1});                                       // buried
    RenderList list;
    list.Collect(540, 960);
    ASSERT_EQ(list.views.size(), 1u);
    const RenderList::View& view = list.views[0];
    ASSERT_EQ(view.spheres.size(), 2u);
    EXPECT_FLOAT_EQ(view.spheres[0].centerRadius.z, -2.0f);
    EXPECT_FLOAT_EQ(view.spheres[1].centerRadius.x, 1.8f);
    EXPECT_EQ(view.hiddenSpheres, 1);
    RenderSettings::skipBuriedBalls = false;
    list.Collect(540, 960);
    EXPECT_EQ(list.views[0].spheres.size(), 3u);
    EXPECT_EQ(list.views[0].hiddenSpheres, 0);
}

TEST_F(RenderPipelineTest, IdenticalMeshesBatchWhateverTheirColour) {
    MakeCamera({0, 0, -10});
    const auto sphere = Mesh::Sphere();
    const auto box = Mesh::Box();
    const auto texture = std::make_shared<Texture2D>(2, 2);
    for (int i = 0; i < 5; ++i) {
        MakeMesh(sphere, Material::Create(Color(i * 0.2f, 0, 0)), {static_cast<float>(i), 0, 0});
    }
    MakeMesh(box, Material::Create(Color::white()), {0, 1, 0});
    MakeMesh(sphere, Material::Create(Color::white(), ShaderKind::Unlit), {0, 2, 0});
    auto textured = Material::Create(Color::white());
    textured->mainTexture = texture;
    MakeMesh(sphere, textured, {0, 3, 0});
    auto early = Material::Create(Color::white());
    early->renderQueue = 1000;
    MakeMesh(box, early, {0, 4, 0});

    RenderList list;
    list.Collect(540, 960);
    const auto& batches = list.views.at(0).opaque;
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].queue, 1000);
    std::size_t lit = 0;
    for (const auto& batch : batches) {
        if (batch.mesh == sphere.get() && batch.shader == ShaderKind::Lit && !batch.texture) {
            lit = batch.instances.size();
        }
    }
    EXPECT_EQ(lit, 5u);
    EXPECT_EQ(list.Count().drawCalls, 5);
}

// Balls of other shapes share the spheres' colour materials but show their
// own mesh, lit, one instanced draw per mesh whatever the colours; a copy
// of such a ball (as the pool makes) draws the same way.
TEST_F(RenderPipelineTest, BallShapesShownAsTheirMeshBatchPerMeshBesideTheSpheres) {
    MakeCamera({0, 0, -10});
    const auto red = Material::Create(Color::red(), ShaderKind::Impostor);
    const auto blue = Material::Create(Color::blue(), ShaderKind::Impostor);
    const auto cube = Mesh::Box(Vector3::one() * 0.1f);
    const auto sphere = Mesh::Sphere(0.05f, 8, 6);
    MakeMesh(sphere, red, {-1, 0, 0});
    MeshRenderer* shaped = MakeMesh(cube, red, {0, 0, 0});
    shaped->sphereImpostor = false;
    MakeMesh(cube, blue, {1, 0, 0})->sphereImpostor = false;
    Object::Instantiate(shaped->gameObject())->transform()->SetPosition({0, 1, 0});

    RenderList list;
    list.Collect(540, 960);
    const RenderList::View& view = list.views.at(0);
    ASSERT_EQ(view.spheres.size(), 1u);
    ASSERT_EQ(view.opaque.size(), 1u);
    EXPECT_EQ(view.opaque[0].mesh, cube.get());
    EXPECT_EQ(view.opaque[0].shader, ShaderKind::Lit);
    ASSERT_EQ(view.opaque[0].instances.size(), 3u);
    int blues = 0;
    for (const RenderList::MeshInstance& instance : view.opaque[0].instances) {
        if (instance.color == Color::blue()) ++blues;
    }
    EXPECT_EQ(blues, 1);
    EXPECT_EQ(list.Count().drawCalls, 2);
}

TEST_F(RenderPipelineTest, TransparentThingsAreSortedBackToFront) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->transform()->SetEulerAngles({0, 30, 0});
    auto glass = Material::Create(Color(1, 1, 1, 0.5f), ShaderKind::Transparent);
    const auto box = Mesh::Box();
    const float depths[] = {4, -2, 9, 0, 6};
    for (float z : depths) MakeMesh(box, glass, {0, 0, z});
    GameObject* emitter = GameObject::Create("Sparks");
    ParticleSystem* sparks = emitter->AddComponent<ParticleSystem>();
    sparks->shape = ParticleSystem::Shape::Sphere;
    sparks->startSpeed = 5;
    sparks->emissionRate = 0;
    sparks->Emit(50);
    sparks->Simulate(0.5f);

    RenderList list;
    list.Collect(540, 960);
    const auto& view = list.views.at(0);
    ASSERT_EQ(view.transparent.size(), 5u);
    for (std::size_t i = 1; i < view.transparent.size(); ++i) {
        EXPECT_GE(view.transparent[i - 1].distance, view.transparent[i].distance);
    }
    EXPECT_FLOAT_EQ(view.transparent.front().model.GetColumn(3).z, 9.0f);
    ASSERT_EQ(view.particles.size(), 50u);
    for (std::size_t i = 1; i < view.particles.size(); ++i) {
        const Vector3 a(view.particles[i - 1].centerSize.x, view.particles[i - 1].centerSize.y,
                        view.particles[i - 1].centerSize.z);
        const Vector3 b(view.particles[i].centerSize.x, view.particles[i].centerSize.y,
                        view.particles[i].centerSize.z);
        const Vector3 forward = camera->transform()->forward();
        EXPECT_GE(Vector3::Dot(a - camera->transform()->position(), forward),
                  Vector3::Dot(b - camera->transform()->position(), forward) - 1e-5f);
    }
}

TEST_F(RenderPipelineTest, CamerasAreDrawnByDepthAndImpostorsSizedByTheirMesh) {
    MakeCamera({0, 0, -10}, 5.0f);
    Camera* first = MakeCamera({0, 0, -20}, -1.0f);
    MakeCamera({0, 0, -30}, 2.0f);
    MeshRenderer* ball = MakeMesh(Mesh::Sphere(0.5f),
                                  Material::Create(Color::red(), ShaderKind::Impostor), {1, 2, 3});
    ball->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    RenderList list;
    list.Collect(540, 960);
    ASSERT_EQ(list.views.size(), 3u);
    EXPECT_EQ(list.views[0].camera, first);
    EXPECT_LT(list.views[1].camera->depth, list.views[2].camera->depth);
    ASSERT_EQ(list.views[0].spheres.size(), 1u);
    const Vector4 sphere = list.views[0].spheres[0].centerRadius;
    EXPECT_FLOAT_EQ(sphere.w, 0.25f);
    EXPECT_FLOAT_EQ(sphere.y, 2.0f);
    EXPECT_EQ(list.views[0].spheres[0].color, Color::red());
}

}  // namespace
