#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "render_test_support.h"

using namespace engine;

namespace {

struct CameraSetup {
    std::string name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fieldOfView;
    float orthographicSize;
    float rectX, rectY, rectWidth, rectHeight;
};

Camera* MakeCamera(const CameraSetup& setup) {
    GameObject* object = GameObject::Create("Camera");
    object->transform()->SetPosition(setup.position);
    object->transform()->SetEulerAngles(setup.euler);
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographic = setup.orthographic;
    camera->fieldOfView = setup.fieldOfView;
    camera->orthographicSize = setup.orthographicSize;
    camera->rectX = setup.rectX;
    camera->rectY = setup.rectY;
    camera->rectWidth = setup.rectWidth;
    camera->rectHeight = setup.rectHeight;
    return camera;
}

const std::vector<CameraSetup>& Setups() {
    static const std::vector<CameraSetup> setups = {
        {"perspective at origin", {0, 0, 0}, {0, 0, 0}, false, 60.0f, 5.0f, 0, 0, 1, 1},
        {"perspective tilted down", {1, 12, -8}, {55, 20, 0}, false, 40.0f, 5.0f, 0, 0, 1, 1},
        {"perspective rolled, in a viewport",
         {-3, 2, 5},
         {-10, 200, 30},
         false,
         75.0f,
         5.0f,
         0.25f,
         0.1f,
         0.5f,
         0.6f},
        {"orthographic top-down", {0, 20, 0}, {90, 0, 0}, true, 60.0f, 7.0f, 0, 0, 1, 1},
        {"orthographic oblique, in a viewport",
         {4, 3, -6},
         {30, -45, 0},
         true,
         60.0f,
         3.5f,
         0.5f,
         0.5f,
         0.5f,
         0.5f},
    };
    return setups;
}

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ScreenToWorldToScreenRoundTrips) {
    const Vector3 screenPoints[] = {
        {270, 480, 10}, {0, 0, 1}, {540, 960, 25}, {13, 901, 3.5f}, {400, 100, 0.5f}};
    for (const CameraSetup& setup : Setups()) {
        Runtime::Reset();
        const Camera* camera = MakeCamera(setup);
        for (const Vector3& screen : screenPoints) {
            const Vector3 world = camera->ScreenToWorldPoint(screen);
            const Vector3 back = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 1e-2f) << setup.name;
            EXPECT_NEAR(back.y, screen.y, 1e-2f) << setup.name;
            EXPECT_NEAR(back.z, screen.z, 1e-3f) << setup.name;
        }
    }
}

TEST_F(CameraTest, WorldToScreenToWorldRoundTrips) {
    const Vector3 worldPoints[] = {{0, 0, 10}, {2, -1, 7}, {-4, 3, 30}};
    for (const CameraSetup& setup : Setups()) {
        Runtime::Reset();
        const Camera* camera = MakeCamera(setup);
        for (const Vector3& offset : worldPoints) {
            // In front of the camera whatever way it faces.
            const Vector3 world = camera->transform()->TransformPoint(offset);
            const Vector3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world));
            EXPECT_LT(Vector3::Distance(back, world), 1e-3f) << setup.name;
        }
    }
}

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
    const Camera* camera = MakeCamera(Setups()[0]);
    // Straight ahead is the middle of the screen, depth the distance.
    const Vector3 ahead = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // The top edge at depth d is d * tan(fov / 2) up; +X is to the right.
    const float top = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 10}).y, 960.0f, 1e-2f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270.0f);

    Runtime::Reset();
    const Camera* ortho = MakeCamera(Setups()[3]);
    // Looking down: world +X is screen right, world +Z is screen up, and the
    // screen is 2 * size tall whatever the depth.
    EXPECT_NEAR(ortho->WorldToScreenPoint({0, 0, 7}).y, 960.0f, 1e-2f);
    EXPECT_NEAR(ortho->WorldToScreenPoint({1, 0, 0}).x, 270.0f + 480.0f / 7.0f, 1e-2f);
    EXPECT_NEAR(ortho->WorldToScreenPoint({0, -5, 0}).z, 25.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenRaysPassThroughTheScreenPoint) {
    for (const CameraSetup& setup : Setups()) {
        Runtime::Reset();
        const Camera* camera = MakeCamera(setup);
        const Vector3 screen{123, 777, 12};
        const Ray ray = camera->ScreenPointToRay(screen);
        const Vector3 target = camera->ScreenToWorldPoint(screen);
        const Vector3 toTarget = (target - ray.origin).normalized();
        EXPECT_GT(Vector3::Dot(toTarget, ray.direction), 0.99999f) << setup.name;
        if (setup.orthographic) {
            EXPECT_LT(Vector3::Angle(ray.direction, camera->transform()->forward()), 1e-2f)
                << setup.name;
        }
    }
}

// A camera that keeps a portrait phone's width: on a narrower screen the
// edges of the 9:16 view it was framed for are still the screen's edges
// (the view grows taller instead), on a wider one nothing changes, and
// screen and world points still convert both ways.
TEST_F(CameraTest, AMinimumAspectKeepsThePortraitWidthOnNarrowerScreens) {
    struct Shape {
        const char* name;
        int width;
        int height;
        bool narrower;
    };
    const Shape shapes[] = {{"phone", 540, 960, false},
                            {"narrow", 400, 960, true},
                            {"very narrow", 300, 1200, true},
                            {"wide", 1280, 720, false}};
    constexpr float kPortrait = 9.0f / 16.0f;
    constexpr float kDepth = 10.0f;
    for (const bool orthographic : {false, true}) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + (orthographic ? ", orthographic" : ""));
            Runtime::Reset();
            Screen::SetSize(shape.width, shape.height);
            Camera* camera = MakeCamera(Setups()[orthographic ? 3 : 0]);
            camera->minimumAspect = kPortrait;
            // Half the height and the width the camera was framed to show at
            // the depth looked at.
            const float halfHeight = orthographic ? camera->orthographicSize
                                                  : kDepth * std::tan(30.0f * 3.14159265f / 180.0f);
            const float halfWidth = halfHeight * (shape.narrower ? kPortrait : camera->aspect());
            const Vector3 ahead = orthographic ? Vector3(0, 0, 0) : Vector3(0, 0, kDepth);
            const Vector3 right =
                orthographic ? Vector3(halfWidth, 0, 0) : Vector3(halfWidth, 0, kDepth);
            const Vector3 top =
                orthographic ? Vector3(0, 0, halfHeight) : Vector3(0, halfHeight, kDepth);
            EXPECT_NEAR(camera->WorldToScreenPoint(right).x, static_cast<float>(shape.width),
                        0.05f);
            const float topY = camera->WorldToScreenPoint(top).y;
            if (shape.narrower) {
                EXPECT_LT(topY, static_cast<float>(shape.height) - 1.0f);
            } else {
                EXPECT_NEAR(topY, static_cast<float>(shape.height), 0.05f);
            }
            const Vector3 screen = camera->WorldToScreenPoint(ahead + Vector3(0.3f, 0.2f, 0));
            const Vector3 back = camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen));
            EXPECT_NEAR(back.x, screen.x, 0.05f);
            EXPECT_NEAR(back.y, screen.y, 0.05f);
        }
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* plain = MakeCamera(Setups()[0]);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera(Setups()[1]);
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{plain});
}

}  // namespace
