#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/ui/screen_manager.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paintable_texture.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"
#include "tests/e2e/area_paint.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_actions.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr float kBallSpacing = 0.1f;
constexpr int kFramesPerStroke = 40;

// Level 1 of the real game scene from a filled mould to the finish button:
// the deform button, the painting, the melt tool dragged over the piece until
// the clean button shows, the clean button, the cleaning tool until the
// finish button shows. The mould is filled by setting each area's own balls
// down in it; everything after that is done with a finger. With
// MARBLECAST_SHOTS set to a folder it runs offscreen in a window and writes
// what the player sees at three moments.
class MeltAndCleanTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("melt-and-clean");
        Debug::SetLogHandler(errors_);
        Runtime::Reset();
        if (const char* shots = std::getenv("MARBLECAST_SHOTS")) {
            shots_ = shots;
            window_ = WindowRunner::OpenOffscreen(540, 960);
        }
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        Time::SetDeterministic(true);
        Screen::SetSize(540, 960);
        LevelFlowDriver::Begin(0);
        PlayerLoop::RunFrames(90);
        controller_ = GameManager::Instance.get();
        ASSERT_NE(controller_, nullptr);
    }

    void TearDown() override {
        if (window_) WindowRunner::Close();
        Application::Shutdown();
        Runtime::Reset();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
        fs::remove_all(folder_);
    }

    void Shot(const char* name) {
        if (!window_) return;
        fs::create_directories(shots_);
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((fs::path(shots_) / name).string()));
    }

    // Each area's balls, in its colour, spread evenly over its floor up to
    // its capacity, as a careful pour leaves them.
    void FillEveryArea() {
        SpawnPool* pool = PoolRegistry::Find(controller_->_3DPool);
        ASSERT_NE(pool, nullptr);
        ASSERT_TRUE(controller_->_FillPrefab);
        for (const Ref<AreaInfo>& area : controller_->_Areas) {
            const std::shared_ptr<Material> colour =
                HelperScript::FirstMatchingMaterial(controller_->_ColorMats, area->_AreaColorCode);
            ASSERT_TRUE(colour) << area->gameObject()->name;
            const std::vector<Vector3> floor = FloorPlaces(*area);
            const std::size_t count =
                std::min(floor.size(), static_cast<std::size_t>(area->_BallCapacity));
            for (std::size_t i = 0; i < count; ++i) {
                PlaceBall(*pool, floor[i * floor.size() / count], colour);
            }
            PlayerLoop::RunFrames(5);
        }
        PlayerLoop::RunFrames(90);
    }

    // Ball-sized places on the mould's floor inside an area's triggers, never
    // on a wall.
    static std::vector<Vector3> FloorPlaces(const AreaInfo& area) {
        std::vector<Vector3> places;
        for (BoxCollider* box : area.gameObject()->GetComponents<BoxCollider>()) {
            const Vector3 centre = area.transform()->TransformPoint(box->center());
            const Vector3 half = box->size() * 0.5f;
            for (float x = centre.x - half.x + kBallSpacing * 0.5f; x < centre.x + half.x;
                 x += kBallSpacing) {
                for (float z = centre.z - half.z + kBallSpacing * 0.5f; z < centre.z + half.z;
                     z += kBallSpacing) {
                    RaycastHit hit;
                    if (!Physics::Raycast(Vector3(x, 2.0f, z), Vector3::down(), hit, 3.0f, 1)) {
                        continue;
                    }
                    if (hit.normal.y < 0.99f || hit.point.y > 0.12f) continue;
                    places.emplace_back(x, hit.point.y, z);
                }
            }
        }
        return places;
    }

    void PlaceBall(SpawnPool& pool, Vector3 floor, const std::shared_ptr<Material>& colour) {
        Transform* ball = pool.Spawn(controller_->_FillPrefab->gameObject());
        ASSERT_NE(ball, nullptr);
        ball->SetPosition(floor + Vector3(0.0f, 0.052f, 0.0f));
        auto* helper = ball->gameObject()->GetComponent<BallHelper>();
        helper->_MainMesh->SetSharedMaterial(colour);
        // Set down as the drop cup's fall path does: physics takes over,
        // sliding at the landing height.
        auto* body = ball->gameObject()->GetComponent<Rigidbody>();
        body->SetIsKinematic(false);
        body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    }

    void Press(const Ref<GameObject>& button) {
        ASSERT_TRUE(button && button->activeInHierarchy());
        EventSystem* events = EventSystem::current();
        ASSERT_NE(events, nullptr);
        TapOn(*events, *button->transform());
        PlayerLoop::RunFrame();
    }

    // The screen point whose ground point (as the tools read a touch) is
    // `ground` at the height `y`.
    Vector2 ScreenFor(Vector3 ground, float y) const {
        const Camera* camera = Camera::main();
        const Vector3 eye = camera->transform()->position();
        const Vector3 forward = camera->transform()->forward();
        const float depth = eye.y - y;
        const float height =
            eye.y +
            (depth - forward.x * (ground.x - eye.x) - forward.z * (ground.z - eye.z)) / forward.y;
        const Vector3 screen = camera->WorldToScreenPoint(Vector3(ground.x, height, ground.z));
        return Vector2(screen.x, screen.y);
    }

    // One stroke of the finger that takes `tool` to `target` at half the
    // finger's pace, centred on the middle of the play rectangle.
    void StrokeTo(Transform& tool, Vector3 target, const std::function<void()>& onFrame) {
        const ScreenManager& bounds = *ScreenManager::Instance;
        const Vector3 middle((bounds._XConstraint.min + bounds._XConstraint.max) * 0.5f, 0.0f,
                             (bounds._ZConstraint.min + bounds._ZConstraint.max) * 0.5f);
        const Vector3 travel = (target - tool.position()) * 2.0f;
        const float y = tool.position().y;
        InputInjector::Press(ScreenFor(middle - travel * 0.5f, y));
        InputInjector::MoveTo(ScreenFor(middle + travel * 0.5f, y), kFramesPerStroke);
        InputInjector::Release();
        while (!InputInjector::idle()) {
            PlayerLoop::RunFrame();
            onFrame();
        }
        PlayerLoop::RunFrame();
    }

    // Rows across the play rectangle, until `done`.
    template <class Done>
    void Sweep(
        Transform& tool, Done done, const std::function<void()>& onFrame = [] {},
        int maxPasses = 4) {
        const ScreenManager& bounds = *ScreenManager::Instance;
        const float y = tool.position().y;
        constexpr float kRowStep = 0.2f;
        constexpr float kStrokeLength = 0.5f;
        for (int pass = 0; pass < maxPasses && !done(); ++pass) {
            int row = 0;
            for (float z = bounds._ZConstraint.min; z <= bounds._ZConstraint.max && !done();
                 z += kRowStep, ++row) {
                const bool leftward = row % 2 == 1;
                float x = leftward ? bounds._XConstraint.max : bounds._XConstraint.min;
                StrokeTo(tool, Vector3(x, y, z), onFrame);
                while (!done() &&
                       (leftward ? x > bounds._XConstraint.min : x < bounds._XConstraint.max)) {
                    x += leftward ? -kStrokeLength : kStrokeLength;
                    StrokeTo(tool, Vector3(x, y, z), onFrame);
                }
            }
        }
    }

    fs::path folder_;
    std::string shots_;
    std::unique_ptr<Window> window_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
    GameManager* controller_ = nullptr;
};

TEST_F(MeltAndCleanTest, LevelOneIsPaintedMeltedAndCleanedByFinger) {
    FillEveryArea();
    ASSERT_TRUE(controller_->_DeformBtn->activeInHierarchy()) << "the mould is not filled";
    Press(controller_->_DeformBtn);
    EXPECT_TRUE(controller_->_IsAtDeformStage);
    for (int frame = 0; frame < 600 && !controller_->_Deformer->gameObject()->activeSelf();
         ++frame) {
        PlayerLoop::RunFrame();
    }
    ASSERT_TRUE(controller_->_Deformer->gameObject()->activeSelf()) << "painting never ended";
    Shot("after_painting.png");

    UIManager& hud = *controller_->_UIManager;
    Transform& melt = *controller_->_Deformer->transform();
    bool halfShot = false;
    // The half-way picture is taken with the finger down, the tool at work.
    Sweep(
        melt, [&] { return hud._CleanBtn->activeSelf(); },
        [&] {
            if (halfShot || hud.progressPercent < 0.5f) return;
            Shot("half_melted.png");
            halfShot = true;
        });
    ASSERT_TRUE(hud._CleanBtn->activeSelf()) << "melted " << hud.progressPercent;
    Press(hud._CleanBtn);
    EXPECT_TRUE(controller_->_IsAtCleaningStage);
    EXPECT_FALSE(controller_->_Deformer->gameObject()->activeSelf());
    PlayerLoop::RunFrames(30);

    Transform& cleaner = *controller_->_CleanerController->transform();
    Sweep(cleaner, [&] { return hud._FinishBtn->activeSelf(); });
    ASSERT_TRUE(hud._FinishBtn->activeSelf()) << "cleaned " << hud.progressPercent;
    PlayerLoop::RunFrames(60);
    Shot("cleaned.png");

    // Each area's paint is mostly its own balls' colour.
    for (const Ref<AreaInfo>& area : controller_->_Areas) {
        SCOPED_TRACE(area->gameObject()->name);
        const AreaPaint paint = AreaPaint::Of(*controller_, *area);
        ASSERT_NE(paint.texture, nullptr);
        EXPECT_GT(paint.painted, 0);
        EXPECT_GT(paint.own * 2, paint.painted);
        if (window_ && paint.texture->Save()) {
            fs::copy_file(folder_ / "paint" / (paint.texture->saveName() + ".png"),
                          fs::path(shots_) / ("paint_" + area->gameObject()->name + ".png"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace
