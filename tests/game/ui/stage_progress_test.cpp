#include <gtest/gtest.h>

#include <vector>

#include "content/prefabs/ball_template.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/level_detail_script.h"
#include "game/tools/cleaner_controller.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

// The display's bar over the balls in play, as the level controller feeds
// it: a ball sunk 40 % counts whole while melting, the clean button shows at
// 70 % melted and the finish button at 80 % cleaned.
class StageProgressTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        controller_ = MakeController();
        // The cleaning tool is wired as the scene wires it, before the
        // controller wakes.
        controller_->gameObject()->SetActive(false);
        cleaner_ = GameObject::Create("Cleaner")->AddComponent<CleanerController>();
        controller_->_CleanerController = cleaner_;
        controller_->gameObject()->SetActive(true);
        hud_ = controller_->_UIManager.get();
        hud_->_CleanBtn = HiddenButton("CleanBtn");
        hud_->_FinishBtn = HiddenButton("FinishBtn");
        hud_->_BallFillImg = GameObject::Create("Bar")->AddComponent<Image>();
    }

    static GameObject* HiddenButton(const char* name) {
        GameObject* button = GameObject::Create(name);
        button->SetActive(false);
        return button;
    }

    void SetBalls(const std::vector<float>& sunk) {
        controller_->_BallHelperList.clear();
        for (const float share : sunk) {
            auto* ball = GameObject::Create("Ball")->AddComponent<BallHelper>();
            ball->_SunkPercentage = share;
            controller_->_BallHelperList.emplace_back(ball);
        }
    }

    GameManager* controller_ = nullptr;
    CleanerController* cleaner_ = nullptr;
    UIManager* hud_ = nullptr;
};

TEST_F(StageProgressTest, TheMeltBarCountsSunkBallsAndShowsTheCleanButtonAtSeventyPercent) {
    struct Case {
        const char* name;
        std::vector<float> sunk;
        float bar;
        bool cleanShown;
    };
    const std::vector<float> sevenOfTen = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0, 0, 0};
    const std::vector<float> halves = {0.5f, 1.0f, 0.2f, 0.2f, 0.0f};
    const Case cases[] = {
        {"7 of 10 at 0.4", sevenOfTen, 0.7f, true},
        {"sunk partly: 0.2 counts as 0.2", halves, (1.0f + 1.0f + 0.4f) / 5.0f, false},
        {"no balls", {}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalls(c.sunk);
        // Nothing to paint: the melt starts at once.
        controller_->StartCoroutine(controller_->StartDeformProcess());
        EXPECT_TRUE(hud_->_Melt);
        PlayerLoop::RunFrame();
        EXPECT_NEAR(hud_->_BallFillImg->fillAmount, c.bar, 1e-5f);
        EXPECT_NEAR(hud_->progressPercent, c.bar, 1e-5f);
        EXPECT_EQ(hud_->totalMeltVal, static_cast<float>(c.sunk.size()));
        EXPECT_EQ(hud_->_CleanBtn->activeSelf(), c.cleanShown);
        EXPECT_FALSE(hud_->_FinishBtn->activeSelf());
    }
}

TEST_F(StageProgressTest, TheCleanBarCountsSweptBallsAndShowsTheFinishButtonAtEightyPercent) {
    struct Case {
        int swept;
        bool finishShown;
    };
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.swept);
        SetBalls({0, 0, 0, 0, 0});
        controller_->StartCleaning();
        EXPECT_FALSE(hud_->_CleanBtn->activeSelf());
        for (int i = 0; i < c.swept; ++i) cleaner_->OnBallCleaned.Invoke();
        PlayerLoop::RunFrame();
        EXPECT_NEAR(hud_->_BallFillImg->fillAmount, static_cast<float>(c.swept) / 5.0f, 1e-5f);
        EXPECT_EQ(hud_->ballsCleaned, static_cast<float>(c.swept));
        EXPECT_EQ(hud_->ballsToClean, 5.0f);
        EXPECT_EQ(hud_->_FinishBtn->activeSelf(), c.finishShown);
    }
    controller_->StartFinish();
    EXPECT_FALSE(hud_->_FinishBtn->activeSelf());
    EXPECT_FALSE(hud_->_Clean);
    // The bar no longer follows the clean, whatever is swept after.
    cleaner_->OnBallCleaned.Invoke();
    PlayerLoop::RunFrame();
    EXPECT_EQ(hud_->_BallFillImg->fillAmount, 0.0f);
    EXPECT_FALSE(hud_->_FinishBtn->activeSelf());
}

// The clean begins with balls the melt tool never finished: whole, half
// sunk, or rolled over on their side. Each melts at once into one upright
// splat the cleaner can sweep, and the bar counts every ball still in play;
// a ball that left the play before, or that lay off its area's floor, is
// not waited for.
TEST_F(StageProgressTest, TheCleanMeltsWhatTheToolLeftAndCountsTheBallsInPlay) {
    BallTemplate::SetUpLayers();
    GameObject* balls = GameObject::Create("Balls");
    const auto lying = [&](Vector3 at) {
        GameObject* ball = BallTemplate::Build(BallTemplate::Shape::Sphere, balls->transform());
        ball->transform()->SetPosition(at);
        ball->SetActive(true);
        return ball->GetComponent<BallHelper>();
    };
    BallHelper* whole = lying(Vector3(0.0f, 0.11f, 0.0f));
    BallHelper* rolled = lying(Vector3(0.3f, 0.11f, 0.0f));
    rolled->transform()->SetRotation(Quaternion::Euler(70.0f, 0.0f, 20.0f));
    BallHelper* sinking = lying(Vector3(0.6f, 0.11f, 0.0f));
    sinking->OnMeltToolEnter();
    PlayerLoop::RunFrame();
    sinking->OnMeltToolExit();
    BallHelper* gone = lying(Vector3(0.9f, 0.11f, 0.0f));
    gone->ResetValues();
    // The stray's area: its floor ends before the stray, under the whole
    // ball.
    GameObject* area = GameObject::Create("Area");
    auto* floor = area->AddComponent<BoxCollider>();
    floor->SetSize(Vector3(1.0f, 0.2f, 1.0f));
    floor->SetIsTrigger(true);
    BallHelper* stray = lying(Vector3(0.0f, 0.11f, 0.7f));
    stray->_DroppedArea = area->AddComponent<AreaInfo>();
    whole->_DroppedArea = stray->_DroppedArea;
    controller_->_BallHelperList = {whole, rolled, sinking, gone, stray};

    controller_->StartCleaning();
    for (BallHelper* ball : {whole, rolled, sinking}) {
        SCOPED_TRACE(ball->transform()->position().x);
        EXPECT_FLOAT_EQ(ball->_SunkPercentage, 1.0f);
        EXPECT_FALSE(ball->_MainMesh->gameObject()->activeSelf());
        EXPECT_LT(ball->transform()->position().y, -1.0f) << "parked under the piece";
        Transform* splat = ball->_ChildSplat.get();
        EXPECT_TRUE(splat->gameObject()->activeInHierarchy());
        EXPECT_EQ(splat->parent(), nullptr);
        EXPECT_GT(Vector3::Dot(splat->up(), Vector3::up()), 0.999f);
        EXPECT_NEAR(splat->position().y, 0.11f - 0.05f, 0.005f) << "on the floor it lay on";
        EXPECT_TRUE(splat->gameObject()->GetComponent<Collider>()->enabled()) << "sweepable";
    }
    EXPECT_FALSE(gone->_ChildSplat->gameObject()->activeSelf());
    EXPECT_EQ(hud_->ballsToClean, 3.0f);
    for (int i = 0; i < 3; ++i) cleaner_->OnBallCleaned.Invoke();
    PlayerLoop::RunFrame();
    EXPECT_FLOAT_EQ(hud_->_BallFillImg->fillAmount, 1.0f) << "swept all there was";
}

// Balls no area took count only while they lie on the piece: one that
// rolled off on to the table beside it, or fell below it, is out of the
// cleaner's reach and would leave the bar short with nothing to sweep.
TEST_F(StageProgressTest, BallsOffThePieceAreNotWaitedFor) {
    BallTemplate::SetUpLayers();
    GameObject* level = GameObject::Create("Level");
    auto* details = level->AddComponent<LevelDetailScript>();
    GameObject* carved = GameObject::Create("CarvedPiece", level->transform());
    carved->AddComponent<MeshFilter>()->mesh = Mesh::Box(Vector3(2.0f, 0.2f, 2.0f));
    carved->AddComponent<MeshRenderer>();
    details->_CarvedPiece = carved;
    controller_->_CurrentLevelInfo = details;
    GameObject* balls = GameObject::Create("Balls");
    struct Case {
        const char* where;
        Vector3 at;
        bool counted;
    };
    const Case cases[] = {
        {"on the piece", Vector3(0.5f, 0.15f, -0.5f), true},
        {"on the table beside it", Vector3(1.6f, 0.0f, 0.0f), false},
        {"in front of it", Vector3(0.0f, 0.0f, -1.4f), false},
        {"fallen below it", Vector3(0.2f, -0.6f, 0.2f), false},
    };
    std::vector<Ref<BallHelper>> lying;
    for (const Case& c : cases) {
        GameObject* ball = BallTemplate::Build(BallTemplate::Shape::Sphere, balls->transform());
        ball->transform()->SetPosition(c.at);
        ball->SetActive(true);
        lying.emplace_back(ball->GetComponent<BallHelper>());
    }
    controller_->_BallHelperList = lying;
    controller_->StartCleaning();
    int counted = 0;
    for (const Case& c : cases) counted += c.counted ? 1 : 0;
    EXPECT_EQ(hud_->ballsToClean, static_cast<float>(counted));
}

}  // namespace
}  // namespace level_flow_test
