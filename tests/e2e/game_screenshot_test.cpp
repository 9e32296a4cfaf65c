#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "content/scenes/screens/level_finish_builder.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/level_flow/camera_controller.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/scoring/match_scoring.h"
#include "game/ui/colour_marks.h"
#include "game/ui/ui_manager.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/png_picture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// A ball colour: strong, one channel well down; the pastel mould and the
// cream background are not.
bool Saturated(Rgb c) {
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high - low > 90;
}
// The warm white of the gallery board.
bool BoardWhite(Rgb c) { return c.r > 215 && c.g > 205 && c.b > 190 && c.r - c.b < 45; }

// The game scene drawn offscreen as the program's --screenshot draws it.
// With MARBLECAST_SHOTS set, the pictures are kept in that folder.
class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("game-shot");
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
        if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
        Time::SetDeterministic(true);
    }

    void TearDown() override {
        WindowRunner::Close();
        window_.reset();
        Application::Shutdown();
        Runtime::Reset();
        fs::remove_all(folder_);
    }

    // Draws the next frame and reads it back.
    Picture Shoot(const std::string& name) {
        PlayerLoop::RunFrame();
        const char* keep = std::getenv("MARBLECAST_SHOTS");
        const fs::path file = (keep != nullptr ? fs::path(keep) : folder_) / (name + ".png");
        EXPECT_TRUE(RenderPipeline::SaveScreenshot(file.string()));
        return Picture(file.string());
    }

    fs::path folder_;
    std::unique_ptr<Window> window_;
};

// The gallery wall at the end of a level, as the orthographic camera sees
// it: the board behind, every finished level's product on it in rows of
// three, and the slot of the level being played still empty.
TEST_F(GameScreenshotTest, TheGalleryWallShowsTheFinishedProductsOnItsBoard) {
    LevelFlowDriver::Begin(0, 40);
    PlayerLoop::RunFrames(30);
    GameSaveHelper::Instance->_SavedData._LevelsCompleted = 39;
    LevelManager::Instance->SetLevelAndStartGame(40, false, false);
    PlayerLoop::RunFrames(3);
    CameraController* camera = CameraController::Instance.get();
    ASSERT_NE(camera, nullptr);
    camera->ChangeProjection(true);
    camera->transform()->SetPosition(camera->_FinalPos);
    camera->transform()->SetEulerAngles(camera->_FinalRot);
    GameObject::Find("Canvas")->SetActive(false);
    const Picture picture = Shoot("gallery");
    ASSERT_TRUE(picture.loaded());

    const Camera* view = Camera::main();
    const Transform* gallery = GameManager::Instance->_ArtWorkSectionParent.get();
    ASSERT_EQ(gallery->childCount(), LevelManager::Instance->_MaxLevel);
    for (int i = 0; i < gallery->childCount(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        const Vector3 centre = view->WorldToScreenPoint(gallery->GetChild(i)->position());
        const int x = static_cast<int>(centre.x);
        const int y = picture.height() - static_cast<int>(centre.y);
        ASSERT_TRUE(x > 20 && x < picture.width() - 20 && y > 20 && y < picture.height() - 20);
        // A box over most of the piece: a picture may be pale at its centre.
        const int coloured = picture.Count(x - 40, y - 40, x + 40, y + 40, Saturated);
        // Level 40 plays slot 20: its place waits for the product.
        if (i + 1 == 20) {
            EXPECT_EQ(coloured, 0);
            EXPECT_GT(picture.Count(x - 40, y - 40, x + 40, y + 40, BoardWhite), 80 * 80 * 9 / 10);
        } else {
            EXPECT_GT(coloured, 400);
        }
    }
}

// Continue on the result card: the level screen leaves at once, the piece
// flies from where it was presented onto its place on the wall, standing up
// and facing the camera, and the camera ends on the whole wall.
TEST_F(GameScreenshotTest, AfterContinueThePieceFliesIntoItsFrameOnTheWall) {
    LevelFlowDriver::Begin(0, 1);
    PlayerLoop::RunFrames(30);
    GameManager* controller = GameManager::Instance.get();
    // The piece as the melt stage leaves it, each area in its own colour,
    // with the colour wheel gone.
    controller->HideColorBtns();
    for (const Ref<AreaInfo>& area : controller->_Areas) {
        for (const Ref<MeshRenderer>& mesh : controller->_AreaMeshes) {
            if (mesh->gameObject()->name != area->gameObject()->name) continue;
            mesh->SetEnabled(true);
            mesh->material()->color = area->_AreaColorCode;
        }
    }
    Transform* product = controller->_CurrentLevelInfo->_FilledPiece.get();
    product->SetPosition(Vector3(0.0f, GameManager::kPieceLiftedHeight, 0.0f));
    controller->_UIManager->_MatchingPanel->SetActive(true);
    GameObject::Find("ContinueBtn")->GetComponent<Button>()->onClick.Invoke();
    PlayerLoop::RunFrame();
    const std::vector<Transform*> screen =
        GameObject::Find("Canvas")->GetComponentsInChildren<Transform>(true);
    for (const char* name : {"LevelNumberText", "CurrentTask", "StageBar", "CompletedImage",
                             "RetryBtn", "SkipBtn", "SettingsBtn", "RemoveAdsBtn"}) {
        SCOPED_TRACE(name);
        const auto item = std::find_if(screen.begin(), screen.end(), [name](Transform* t) {
            return t->gameObject()->name == name;
        });
        ASSERT_NE(item, screen.end());
        EXPECT_FALSE((*item)->gameObject()->activeInHierarchy());
    }
    // The magnet, then the flight; the next level loads 0.5 s after it.
    const CameraController* camera = CameraController::Instance.get();
    PlayerLoop::RunFrames(static_cast<int>((1.0f + camera->_FinalAnimTime + 0.1f) * 60.0f));
    ASSERT_EQ(GameManager::Instance.get(), controller) << "still the level's scene";
    const Picture picture = Shoot("gallery-flight");
    ASSERT_TRUE(picture.loaded());

    const Camera* view = Camera::main();
    const Transform* place = controller->_CurrentArtRef.get();
    ASSERT_NE(place, nullptr);
    EXPECT_LT((product->position() - place->position()).magnitude(), 1e-3f);
    // Face on: the piece's top side looks back along the camera's view.
    EXPECT_LT(Vector3::Dot(product->rotation() * Vector3::up(), view->transform()->forward()),
              -0.999f);
    const Vector3 centre = view->WorldToScreenPoint(place->position());
    const int x = static_cast<int>(centre.x);
    const int y = picture.height() - static_cast<int>(centre.y);
    // Most of a box inside the frame is the picture, not a thin edge.
    EXPECT_GT(picture.Count(x - 40, y - 40, x + 40, y + 40, Saturated), 80 * 80 / 3);
    // The portrait view holds the wall's full width, centred on it.
    const Vector3 board =
        view->WorldToViewportPoint(GameObject::Find("GalleryBoard")->transform()->position());
    EXPECT_NEAR(board.x, 0.5f, 1e-3f);
    const float halfWidth = LevelFinishBuilder::HalfWidth(LevelManager::Instance->_MaxLevel);
    for (const float side : {-halfWidth, halfWidth}) {
        const Vector3 edge = view->WorldToViewportPoint(LevelFinishBuilder::kGalleryPosition +
                                                        Vector3(side, 0.0f, 0.0f));
        EXPECT_GT(edge.x, 0.0f);
        EXPECT_LT(edge.x, 1.0f);
    }
}

// With the colour marks on, the wheel's slots carry their marks: dark
// strokes inside the light slots, white ones inside the dark.
TEST_F(GameScreenshotTest, ColourMarksShowOnTheLevelScreen) {
    PlayerPrefs::SetInt(ColourMarks::kPreferenceKey, 1);
    LevelFlowDriver::Begin(0, 10);
    PlayerLoop::RunFrames(60);
    const Picture picture = Shoot("level10-marks");
    ASSERT_TRUE(picture.loaded());
    int marks = 0;
    for (const Transform* t : GameObject::Find("Canvas")->GetComponentsInChildren<Transform>()) {
        if (t->gameObject()->name == "ColourMark") ++marks;
    }
    EXPECT_GE(marks, 3);
}

// The settings card with its four switch rows and the links under them:
// every control inside the card and apart from its neighbours.
TEST_F(GameScreenshotTest, TheSettingsCardHoldsItsRowsApart) {
    LevelFlowDriver::Begin(0, 1);
    PlayerLoop::RunFrames(30);
    GameObject::Find("SettingsBtn")->GetComponent<Button>()->onClick.Invoke();
    const Picture picture = Shoot("settings");
    ASSERT_TRUE(picture.loaded());
    Canvas::ForceUpdateCanvases();
    const Transform* card = GameObject::Find("SettingsPanel")->transform()->Find("Card");
    ASSERT_NE(card, nullptr);
    const Rect cardRect = card->gameObject()->transformAs<RectTransform>()->worldRect();
    std::vector<Rect> controls;
    for (int i = 0; i < card->childCount(); ++i) {
        const auto* rect = card->GetChild(i)->gameObject()->transformAs<RectTransform>();
        const Rect r = rect->worldRect();
        SCOPED_TRACE(card->GetChild(i)->gameObject()->name);
        EXPECT_TRUE(r.x >= cardRect.x && r.y >= cardRect.y &&
                    r.x + r.width <= cardRect.x + cardRect.width &&
                    r.y + r.height <= cardRect.y + cardRect.height);
        for (const Rect& other : controls) {
            EXPECT_FALSE(r.x < other.x + other.width && other.x < r.x + r.width &&
                         r.y < other.y + other.height && other.y < r.y + r.height);
        }
        controls.push_back(r);
    }
    EXPECT_NE(card->Find("ColourMarksSwitch"), nullptr);
}

// Fills every area of the played level to `ratio` of its capacity with balls
// of its own colour, as far as the result screen can tell.
void FillAreasTo(float ratio) {
    for (const Ref<AreaInfo>& area : GameManager::Instance->_Areas) {
        const int correct =
            static_cast<int>(static_cast<float>(area->_BallCapacity) * ratio + 0.5f);
        for (int i = 0; i < correct; ++i) {
            area->_CorrectBallsInArea.push_back(GameObject::Create("Ball")->transform());
        }
    }
}

bool CardWhite(Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }

// The end of a level played in free play: the piece presented in the
// player's own colours above the free-play card, which holds its title and
// the Next Level and Design Again pills.
TEST_F(GameScreenshotTest, TheFreePlayCardLeavesThePresentedPieceInSight) {
    LevelFlowDriver::Begin(0, 1);
    PlayerLoop::RunFrames(30);
    GameManager::Instance->OpenLevelForCustomDesign();
    PlayerLoop::RunFrames(30);
    GameManager* controller = GameManager::Instance.get();
    ASSERT_TRUE(controller->_CreatingCustomDesign);
    // A free design: every area in a colour that is not its own.
    const std::size_t colours = controller->_ColorMats.size();
    for (std::size_t i = 0; i < controller->_AreaMeshes.size(); ++i) {
        const Ref<MeshRenderer>& mesh = controller->_AreaMeshes[i];
        mesh->SetEnabled(true);
        mesh->material()->color = controller->_ColorMats[(i * 3 + 2) % colours]->color;
    }
    controller->_UIManager->ShowFinishBtn();
    GameObject::Find("FinishBtn")->GetComponent<Button>()->onClick.Invoke();
    PlayerLoop::RunFrames(static_cast<int>((2.45f + 0.5f) * 60.0f));
    const Picture picture = Shoot("free_play_card");
    ASSERT_TRUE(picture.loaded());

    Canvas::ForceUpdateCanvases();
    const GameObject* panel = controller->_UIManager->_CustomDesignCompletedPanel.get();
    ASSERT_TRUE(panel->activeInHierarchy());
    const auto rectOf = [](const char* name) {
        return GameObject::Find(name)->transformAs<RectTransform>()->worldRect();
    };
    const Rect card = panel->transform()
                          ->Find("CardGroup")
                          ->gameObject()
                          ->transformAs<RectTransform>()
                          ->worldRect();
    for (const char* pill : {"NextLevelBtn", "DesignAgainBtn"}) {
        SCOPED_TRACE(pill);
        const Rect r = rectOf(pill);
        EXPECT_TRUE(r.x >= card.x && r.y >= card.y && r.x + r.width <= card.x + card.width &&
                    r.y + r.height <= card.y + card.height);
    }
    const Rect next = rectOf("NextLevelBtn");
    const Rect again = rectOf("DesignAgainBtn");
    EXPECT_GE(next.y, again.y + again.height + 16.0f) << "the pills stand apart";
    // The card is a white card: a box inside its top left corner, clear of
    // the rounding and of the title.
    const int left = static_cast<int>(card.x) + 30;
    const int top = picture.height() - static_cast<int>(card.y + card.height) + 30;
    EXPECT_GT(picture.Count(left, top, left + 40, top + 30, CardWhite), 40 * 30 * 9 / 10);
    // The piece stands above the card, in its colours.
    const Vector3 piece =
        Camera::main()->WorldToScreenPoint(controller->_CurrentLevelInfo->_FilledPiece->position());
    EXPECT_GT(piece.y, card.y + card.height) << "the card covers the piece";
    const int px = static_cast<int>(piece.x);
    const int py = picture.height() - static_cast<int>(piece.y);
    EXPECT_GT(picture.Count(px - 60, py - 60, px + 60, py + 60, Saturated), 120 * 120 / 4);
}

bool StarGold(Rgb c) { return c.r > 230 && c.g > 170 && c.g < 215 && c.b < 110; }

// The result screen of a level scored at 70 %: the card with two gold stars
// out of three, the middle face and the percentage, over the level.
TEST_F(GameScreenshotTest, TheResultCardShowsTheEarnedStarsAndThePercentage) {
    LevelFlowDriver::Begin(0, 2);
    PlayerLoop::RunFrames(60);
    GameManager* controller = GameManager::Instance.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->_Areas.empty());
    FillAreasTo(0.7f);
    controller->StartCoroutine(controller->ShowMatch());
    // The second star is still popping, its sparkles flying.
    PlayerLoop::RunFrames(static_cast<int>((0.75f + 0.3f + 0.3f + 0.15f) * 60.0f));
    Shoot("result_popping");
    UIManager* display = controller->_UIManager.get();
    for (int frame = 0; frame < 240 && !display->starsGiven(); ++frame) PlayerLoop::RunFrame();
    PlayerLoop::RunFrames(40);
    const Picture picture = Shoot("result");
    ASSERT_TRUE(picture.loaded());

    EXPECT_EQ(display->_MatchFillPercentage->text,
              MatchScoring::PercentageText(display->_CompletionPercentage * 100.0f));
    EXPECT_EQ(MatchScoring::Stars(display->_CompletionPercentage), 2);
    // Each star's centre, as the canvas placed it: the first two gold, the
    // third an empty slot.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("star " + std::to_string(i + 1));
        const auto* slot = static_cast<const RectTransform*>(display->_Stars[i]->parent());
        const std::array<Vector3, 4> corners = slot->GetWorldCorners();
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const int x = static_cast<int>(centre.x);
        const int y = picture.height() - static_cast<int>(centre.y);
        const int gold = picture.Count(x - 25, y - 25, x + 25, y + 25, StarGold);
        if (i < 2) {
            EXPECT_GT(gold, 1500);
        } else {
            EXPECT_EQ(gold, 0);
        }
    }

    // Played again and filled: three stars and the happiest face.
    display->OnLevelReset();
    FillAreasTo(1.0f);
    controller->StartCoroutine(controller->ShowMatch());
    for (int frame = 0; frame < 240 && !display->starsGiven(); ++frame) PlayerLoop::RunFrame();
    PlayerLoop::RunFrames(40);
    ASSERT_TRUE(Shoot("result_three_stars").loaded());
    EXPECT_EQ(display->_EmojiImg->sprite, display->_EmojiFaces[2]);
}

}  // namespace
