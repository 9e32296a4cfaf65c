#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "services/paint/hit_submitter.h"
#include "services/paint/paint_decal.h"
#include "services/paint/paint_sphere.h"
#include "tests/services/paint/paint_fixture.h"

using namespace engine;

namespace {

// A paint helper's object as the game sets it up: the submitter with a
// sphere and a decal painter beside it, over a square with a collider.
class HitSubmitting : public PaintTest {
protected:
    void SetUp() override {
        PaintTest::SetUp();
        paintable = Paintable("square", Square());
        paintable->gameObject()->AddComponent<MeshCollider>();
        GameObject* helper = GameObject::Create("paint helper");
        submitter = helper->AddComponent<HitSubmitter>();
        sphere = helper->AddComponent<PaintSphere>();
        sphere->color = Color::red();
        decal = helper->AddComponent<PaintDecal>();
        decal->color = Color::blue();
        ASSERT_TRUE(Physics::Raycast({0.5f, 2.0f, 0.5f}, Vector3::down(), hit));
        point.rotation = Quaternion::LookRotation(Vector3::down(), Vector3::forward());
    }
    Color32 Middle() { return paintable->keptPixels()[(kTexels / 2) * kTexels + kTexels / 2]; }

    PaintableTexture* paintable = nullptr;
    HitSubmitter* submitter = nullptr;
    PaintSphere* sphere = nullptr;
    PaintDecal* decal = nullptr;
    RaycastHit hit;
    PaintPoint point;
};

TEST_F(HitSubmitting, AHitIsPaintedByTheEnabledPaintersOfTheObjectOnly) {
    struct Case {
        const char* name;
        bool sphereOn;
        bool decalOn;
        Color32 expected;
    };
    const std::vector<Case> cases = {
        {"sphere only", true, false, {255, 0, 0, 255}},
        {"decal only", false, true, {0, 0, 255, 255}},
        {"neither", false, false, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintable->Clear();
        sphere->SetEnabled(c.sphereOn);
        decal->SetEnabled(c.decalOn);
        EXPECT_EQ(submitter->SubmitHit(hit, point), c.sphereOn || c.decalOn);
        EXPECT_EQ(Middle(), c.expected);
    }
}

TEST_F(HitSubmitting, ASubmittedPointGoesToItsListenersAndPaintsNothing) {
    std::vector<Vector3> heard;
    submitter->pointSubmitted.Add(
        [&](const PaintPoint& submitted) { heard.push_back(submitted.position); });
    point.position = {0.5f, 0.0f, 0.5f};
    submitter->SubmitPoint(point);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], point.position);
    EXPECT_EQ(paintable->keptPixels(), Unpainted());
}

TEST_F(HitSubmitting, TheGivenCameraComesBeforeTheMainCamera) {
    EXPECT_EQ(HitSubmitter::ResolveCamera(nullptr), nullptr);
    GameObject* mainObject = GameObject::Create("main camera");
    mainObject->tag = "MainCamera";
    Camera* mainCamera = mainObject->AddComponent<Camera>();
    Camera* other = GameObject::Create("other camera")->AddComponent<Camera>();
    EXPECT_EQ(HitSubmitter::ResolveCamera(nullptr), mainCamera);
    EXPECT_EQ(HitSubmitter::ResolveCamera(other), other);
}

}  // namespace
