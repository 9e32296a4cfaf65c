#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "app/autoplay/screen_reader.h"
#include "content/scenes/level_flow_driver.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_injector.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/persistence/game_save_helper.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paintable_texture.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/player_actions.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// Frames the scripted player may take for a stage of level 1; it needs far
// fewer.
constexpr int kStageFrames = 60 * 60 * 3;
// Longer than the finish animation and the result card that follows it.
constexpr float kPastTheFinish = 4.0f;

// A moment of the play at which Restart is pressed: once `reached` holds,
// `after` seconds more.
struct RestartMoment {
    const char* stage;
    std::function<bool(const game::GameManager&, const AutoPlayer&)> reached;
    float after;
};

// Where the level's pieces stood when it started: a restart puts them back.
struct PiecePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    static PiecePose Of(const Transform& piece) {
        return {piece.position(), piece.localRotation(), piece.localScale()};
    }
};

// The scripted player on level 1 of the real game scene, headless, with the
// level screen's Restart button pressed at some moment of its play.
class RestartLevelTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetLogHandler(errors_); }

    void TearDown() override {
        StopGame();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
    }

    // A first start of the program: level 1 on the screen, its wheel up.
    void StartLevelOne() {
        folder_ = FreshTestFolder("restart-level");
        game_ = std::make_unique<HeadlessGame>(folder_);
        ASSERT_TRUE(game_->started());
        LevelFlowDriver::Begin(0);
        ASSERT_TRUE(RunUntil([] { return ScreenReader::Wheel().has_value(); }, 600));
        controller_ = GameManager::Instance.get();
        ASSERT_TRUE(controller_ && controller_->_CurrentLevelInfo);
        level_ = controller_->_CurrentLevelInfo.get();
        filledStart_ = PiecePose::Of(*level_->_FilledPiece);
        filledStart_.position.y = -1.0f;
        carvedStart_ = PiecePose::Of(*level_->_CarvedPiece->transform());
    }

    void StopGame() {
        if (!game_) return;
        game_.reset();
        fs::remove_all(folder_);
    }

    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            PlayerLoop::RunFrame();
        }
        return done();
    }

    void StartPlayer() {
        player_ = GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
        player_->random = &random_;
    }

    // The finger leaves the screen and the Restart button is pressed, as
    // the scene binds it.
    void PressRestart() {
        if (player_) Object::Destroy(player_->gameObject());
        InputInjector::Clear();
        PlayerLoop::RunFrame();
        GameObject* restart = GameObject::Find("RestartBtn");
        ASSERT_NE(restart, nullptr);
        restart->GetComponent<Button>()->onClick.Invoke();
        PlayerLoop::RunFrames(3);
    }

    int CountedBalls() const {
        int balls = 0;
        for (const Ref<AreaInfo>& area : controller_->_Areas) {
            balls += static_cast<int>(area->_BallsInArea.size());
        }
        return balls;
    }

    static int BallsInPlay() {
        int balls = 0;
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
            balls += static_cast<int>(root->GetComponentsInChildren<BallHelper>().size());
        }
        return balls;
    }

    bool Unpainted() const {
        for (PaintableTexture* paint :
             level_->_FilledPiece->gameObject()->GetComponentsInChildren<PaintableTexture>(true)) {
            const std::vector<Color32>& kept = paint->keptPixels();
            const Color32 blank = paint->unpaintedColor;
            if (!std::all_of(kept.begin(), kept.end(),
                             [blank](Color32 texel) { return texel == blank; })) {
                return false;
            }
        }
        return true;
    }

    // The level as it was before its first colour: the wheel to choose from,
    // nothing of the attempt on the piece, the display and tools back.
    void ExpectAFreshFillStage() const {
        const UIManager& hud = *controller_->_UIManager;
        EXPECT_TRUE(ScreenReader::Wheel().has_value()) << "no colour wheel";
        EXPECT_FALSE(ScreenReader::Cup().has_value());
        for (const char* label :
             {AutoPlayer::kDeformLabel, AutoPlayer::kCleanLabel, AutoPlayer::kFinishLabel}) {
            EXPECT_FALSE(ScreenReader::Button(label).has_value()) << label << " shown";
        }
        for (const char* tool : {AutoPlayer::kMeltTool, AutoPlayer::kCleaner}) {
            EXPECT_FALSE(ScreenReader::Tool(tool).has_value()) << tool << " shown";
        }
        EXPECT_FALSE(ScreenReader::Result().has_value()) << "the result card is up";
        EXPECT_FALSE(controller_->_IsAtDeformStage || controller_->_IsAtCleaningStage);
        EXPECT_TRUE(controller_->_BallHelperList.empty());
        EXPECT_EQ(BallsInPlay(), 0);
        for (const Ref<AreaInfo>& area : controller_->_Areas) {
            EXPECT_TRUE(area->gameObject()->activeInHierarchy());
            EXPECT_TRUE(area->_BallsInArea.empty() && area->_CorrectBallsInArea.empty());
            EXPECT_EQ(area->_BallCount, 0);
        }
        EXPECT_EQ(controller_->_ProcessProgressTxt->text, "1/3");
        EXPECT_FALSE(hud._Melt || hud._Clean);
        EXPECT_EQ(hud._BallFillImg->fillAmount, 0.0f);
        EXPECT_FALSE(ScreenReader::FillShown().has_value()) << "the cup's percentage is up";
        EXPECT_TRUE(hud._TargetImg->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Unpainted()) << "the old attempt's paint is on the piece";
        const PiecePose filled = PiecePose::Of(*level_->_FilledPiece);
        EXPECT_EQ(filled.position, filledStart_.position);
        EXPECT_EQ(filled.scale, filledStart_.scale);
        EXPECT_LT(Quaternion::Angle(filled.rotation, filledStart_.rotation), 0.01f);
        EXPECT_TRUE(level_->_CarvedPiece->activeInHierarchy());
        EXPECT_EQ(level_->_CarvedPiece->transform()->position(), carvedStart_.position);
    }

    // Level 1 played up to the moment, restarted, checked, left alone past
    // when the old finish would have ended, checked again, and played to its
    // result card.
    void RestartAndReplay(const RestartMoment& moment) {
        StopGame();
        StartLevelOne();
        StartPlayer();
        ASSERT_TRUE(RunUntil([&] { return moment.reached(*controller_, *player_); }, kStageFrames))
            << "the stage never came";
        RunSeconds(moment.after);
        PressRestart();
        ExpectAFreshFillStage();
        // Whatever the old attempt had running is over: nothing comes back.
        RunSeconds(kPastTheFinish);
        ExpectAFreshFillStage();

        StartPlayer();
        ASSERT_TRUE(RunUntil([&] { return player_->done; }, kStageFrames)) << "not finished";
        Object::Destroy(player_->gameObject());
        const UIManager& hud = *controller_->_UIManager;
        ASSERT_TRUE(RunUntil([&] { return hud.starsGiven(); }, 600)) << "no result card";
        const std::optional<SeenResult> result = ScreenReader::Result();
        ASSERT_TRUE(result.has_value());
        // As well as a first attempt does: nothing of the old one counts.
        EXPECT_GE(result->stars, 2);
    }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
    std::unique_ptr<HeadlessGame> game_;
    std::mt19937 random_{7};
    GameManager* controller_ = nullptr;
    LevelDetailScript* level_ = nullptr;
    Ref<AutoPlayer> player_;
    PiecePose filledStart_;
    PiecePose carvedStart_;
};

TEST_F(RestartLevelTest, RestartAtAnyStageGivesAFreshFillStageThatPlaysToTheResult) {
    const RestartMoment moments[] = {
        {"fill, balls in the mould",
         [this](const GameManager&, const AutoPlayer&) { return CountedBalls() > 20; }, 0.0f},
        {"melt, while the balls are painted on",
         [](const GameManager& c, const AutoPlayer&) {
             return c._IsAtDeformStage && !c._UIManager->_Melt;
         },
         0.0f},
        {"melt, half melted",
         [](const GameManager& c, const AutoPlayer&) {
             return c._UIManager->_Melt && c._UIManager->progressPercent > 0.5f;
         },
         0.0f},
        {"clean, half cleaned",
         [](const GameManager& c, const AutoPlayer&) {
             return c._UIManager->_Clean && c._UIManager->progressPercent > 0.5f;
         },
         0.0f},
        {"finish, the piece lifted and turning",
         [](const GameManager&, const AutoPlayer& player) { return player.done; }, 1.2f},
    };
    for (const RestartMoment& moment : moments) {
        SCOPED_TRACE(moment.stage);
        RestartAndReplay(moment);
    }
}

}  // namespace
