#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/level_flow/animate_obj.h"
#include "game/level_flow/animation_values_script.h"
#include "game/level_flow/camera_controller.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) PlayerLoop::RunFrame();
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A started level, its gallery place and a magnet template, in 1/60 s frames.
class FinishSequenceTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        Time::SetDeterministic(true, kFrame);
        SceneManager::RegisterScene("Loading", [](Scene&) {});
        catalogue_ = MakeCatalogue(5);
        controller_ = MakeController();
        catalogue_->SetLevelAndStartGame(1, false, false);
        product_ = controller_->_CurrentLevelInfo->_FilledPiece.get();
        product_->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
        art_ = GameObject::Create("ArtPlace")->transform();
        art_->SetPosition(Vector3(6.0f, -3.0f, 0.0f));
        art_->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        controller_->_CurrentArtRef = art_;
        GameObject* magnet = GameObject::Create("Magnet");
        magnet->transform()->SetPosition(Vector3(2.0f, 2.0f, 2.0f));
        magnet->SetActive(false);
        controller_->_MagnetPrefab = magnet->transform();
        values_ = GameObject::Create("AnimValues")->AddComponent<AnimationValuesScript>();
        values_->_StartAttachTime = 0.5f;
        values_->_MagnetAttachTime = 0.5f;
        controller_->_AnimValues = values_;
        PlayerLoop::RunFrame();
    }

    LevelManager* catalogue_ = nullptr;
    GameManager* controller_ = nullptr;
    Transform* product_ = nullptr;
    Transform* art_ = nullptr;
    AnimationValuesScript* values_ = nullptr;
};

TEST_F(FinishSequenceTest, TheMagnetPoseMovesOnlyWhatIsSet) {
    struct Case {
        const char* name;
        Vector3 productPos;
        Vector3 magnetPos;
        Vector3 productAt;
        Vector3 magnetLocal;
    };
    const Vector3 start(0.0f, 1.0f, 0.0f);
    const Case cases[] = {
        // The magnet keeps its template's place, now under the product.
        {"all three zero", Vector3::zero(), Vector3::zero(), start, Vector3(2.0f, 1.0f, 2.0f)},
        {"product pose and magnet slide", Vector3(0.0f, 3.0f, -1.0f), Vector3(1.0f, 0.0f, 0.0f),
         Vector3(0.0f, 3.0f, -1.0f), Vector3(0.0f, -0.3f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        product_->SetPosition(start);
        if (controller_->magnet) Object::DestroyImmediate(controller_->magnet->gameObject());
        values_->_ProdcutPosOnAttachingMagnet = c.productPos;
        values_->_MagnetAttachPos = c.magnetPos;
        controller_->ShowProductInShop();
        // The two product poses and the magnet's move, before the flight.
        RunSeconds(1.45f);
        ExpectNear(product_->position(), c.productAt);
        ASSERT_TRUE(controller_->magnet);
        EXPECT_EQ(controller_->magnet->parent(), product_);
        EXPECT_TRUE(controller_->magnet->gameObject()->activeSelf());
        ExpectNear(controller_->magnet->localPosition(), c.magnetLocal);
        EXPECT_FALSE(SceneManager::loadPending());
    }
}

TEST_F(FinishSequenceTest, TheProductFliesOntoItsGalleryPlaceAndTheNextLevelLoads) {
    auto* camera = GameObject::Create("Camera")->AddComponent<CameraController>();
    camera->_FinalAnimTime = 1.0f;
    camera->_FinalPos = Vector3(0.0f, -2.0f, -10.0f);
    PlayerLoop::RunFrame();
    GameObject* hudItem = GameObject::Create("Item", controller_->_UIManager->transform());
    GameObject* panel = GameObject::Create("MatchingPanel");
    controller_->_UIManager->_MatchingPanel = panel;
    controller_->ShowProductInShop();
    EXPECT_FALSE(hudItem->activeSelf()) << "the display leaves the screen at once";
    EXPECT_FALSE(panel->activeSelf());
    RunSeconds(1.5f + 0.9f);
    EXPECT_EQ(record()._CurrentLevel, 1) << "still in flight";
    RunSeconds(0.2f);
    ExpectNear(product_->position(), art_->position());
    ExpectNear(product_->localScale(), art_->localScale());
    // The camera follows to the column of the product's place.
    EXPECT_NEAR(camera->transform()->position().x, 6.0f, 1e-3f);
    RunSeconds(0.5f);
    EXPECT_EQ(record()._CurrentLevel, 2);
    PlayerLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
}

TEST_F(FinishSequenceTest, TheFinishedPieceIsLiftedTurnedShrunkAndScored) {
    GameObject* carved = controller_->_CurrentLevelInfo->_CarvedPiece.get();
    carved->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    controller_->carvedPieceDefY = 0.0f;
    GameObject* panel = GameObject::Create("MatchingPanel");
    panel->SetActive(false);
    controller_->_UIManager->_MatchingPanel = panel;
    const Quaternion rotation = product_->rotation();
    const Vector3 scale = product_->localScale();
    // The Finish button: the level controller runs the finish.
    controller_->StartFinish();
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(carved->transform()->position().y, 0.0f);
    RunSeconds(0.4f);
    EXPECT_NEAR(product_->position().y, 5.5f, 1e-3f);
    // Just after the first half turn: upside down.
    RunSeconds(0.1f);
    EXPECT_LT(std::abs(Quaternion::Dot(product_->rotation(), rotation)), 0.25f);
    RunSeconds(0.8f);
    // Two half turns: the piece faces the way it started.
    EXPECT_NEAR(std::abs(Quaternion::Dot(product_->rotation(), rotation)), 1.0f, 1e-3f);
    EXPECT_FALSE(carved->activeSelf());
    RunSeconds(0.5f);
    ExpectNear(product_->localScale(), scale * 0.6f);
    EXPECT_FALSE(panel->activeSelf());
    RunSeconds(0.4f);
    EXPECT_TRUE(panel->activeSelf()) << "the level is completed and scored";
}

TEST_F(FinishSequenceTest, ContinuePressedBeforeTheStarsKeepsTheResult) {
    for (const Ref<AreaInfo>& area : controller_->_Areas) {
        for (int i = 0; i < area->_BallCapacity; ++i) {
            area->_CorrectBallsInArea.push_back(GameObject::Create("Ball")->transform());
        }
    }
    record()._CompleteLevels.resize(5);
    controller_->GameCompleted(true);
    RunSeconds(0.2f);
    controller_->ShowProductInShop();
    EXPECT_EQ(record()._CompleteLevels[0]._StarsAcquired, 3);
    ASSERT_TRUE(SavedFile().has_value());
    EXPECT_EQ(SavedFile()->_CompleteLevels[0]._StarsAcquired, 3);
}

TEST(AnimateObjTest, RunsAlongThePathAndBackForever) {
    Runtime::Reset();
    Time::SetDeterministic(true, kFrame);
    const Vector3 a(0.0f, 0.0f, 0.0f), b(1.0f, 0.0f, 0.0f), c(1.0f, 2.0f, 0.0f);
    GameObject* object = GameObject::Create("Mover");
    auto* path = object->AddComponent<AnimateObj>();
    path->_TimeTakenPerStep = 0.5f;
    path->_Positions = {a, b, c};
    PlayerLoop::RunFrame();
    const std::vector<Vector3> expected = {b, c, b, a, b, c, b, a};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        RunSeconds(0.5f);
        ExpectNear(object->transform()->localPosition(), expected[i], 0.02f);
    }
    Runtime::Reset();
}

TEST(AnimateObjTest, OnePositionOrTheSelfSpaceMovesNothing) {
    struct Case {
        const char* name;
        std::vector<Vector3> positions;
        Space space;
    };
    const std::vector<Case> cases = {
        {"one position", {Vector3(3.0f, 0.0f, 0.0f)}, Space::Local},
        {"own axes", {Vector3::zero(), Vector3(3.0f, 0.0f, 0.0f)}, Space::Self},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Time::SetDeterministic(true, kFrame);
        GameObject* object = GameObject::Create("Mover");
        auto* path = object->AddComponent<AnimateObj>();
        path->_Positions = c.positions;
        path->_MoveSpace = c.space;
        RunSeconds(1.5f);
        ExpectNear(object->transform()->localPosition(), Vector3::zero());
    }
    Runtime::Reset();
}

}  // namespace
}  // namespace level_flow_test
