#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_injector.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture2d.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/balls/area_info.h"
#include "game/level_flow/gallery_moment.h"
#include "game/level_flow/gallery_paint.h"
#include "game/level_flow/gallery_piece.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/scoring/match_scoring.h"
#include "game/ui/piece_snapshot.h"
#include "game/ui/ui_manager.h"
#include "services/paint/paint_file.h"
#include "services/paint/paintable_texture.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerSecond = 60;

struct ScreenSize {
    const char* name;
    int width;
    int height;
};
// The end of level 1 in the real game scene, drawn in an offscreen window:
// the finish button's sequence, the result card, its Continue and the
// moment on the gallery wall that follows the flight.
class LevelEndScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("level-end");
        screen_ = {"as the test found it", Screen::width(), Screen::height()};
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        window_ = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
        if (!window_) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0, 1);
        PlayerLoop::RunFrames(30);
        ASSERT_NE(GameManager::Instance.get(), nullptr);
    }

    void TearDown() override {
        // The screen's size outlives the world; the next test finds it as
        // this one did.
        Screen::SetSize(screen_.width, screen_.height);
        WindowRunner::Close();
        window_.reset();
        Application::Shutdown();
        Runtime::Reset();
        fs::remove_all(folder_);
    }

    static GameManager& Controller() { return *GameManager::Instance; }
    static int SavedLevel() { return GameSaveHelper::Instance->_SavedData._CurrentLevel; }

    static bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames && !done(); ++frame) PlayerLoop::RunFrame();
        return done();
    }

    static RectTransform* Shown(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        if (object == nullptr || !object->activeInHierarchy()) return nullptr;
        return object->transformAs<RectTransform>();
    }

    static void TapOn(const std::string& name) {
        Canvas::ForceUpdateCanvases();
        RectTransform* element = Shown(name);
        ASSERT_NE(element, nullptr) << name << " is not on the screen";
        InputInjector::Tap(element->worldRect().center());
    }

    // The next frame drawn; with MARBLECAST_SHOTS set, written there as a
    // picture to look at.
    void Keep(const std::string& name) {
        PlayerLoop::RunFrame();
        Canvas::ForceUpdateCanvases();
        const char* keep = std::getenv("MARBLECAST_SHOTS");
        if (keep == nullptr) return;
        EXPECT_TRUE(RenderPipeline::SaveScreenshot((fs::path(keep) / (name + ".png")).string()));
    }

    // Each area of the piece in its own colour, as a good melt leaves it;
    // the colours, one per area.
    static std::vector<Color> ColourTheAreas() {
        std::vector<Color> colours;
        GameManager& controller = Controller();
        controller.HideColorBtns();
        for (const Ref<AreaInfo>& area : controller._Areas) {
            for (const Ref<MeshRenderer>& mesh : controller._AreaMeshes) {
                if (mesh->gameObject()->name != area->gameObject()->name) continue;
                mesh->SetEnabled(true);
                mesh->material()->color = area->_AreaColorCode;
            }
            colours.push_back(area->_AreaColorCode);
        }
        return colours;
    }

    // The finish button pressed, then frames until the card's stars are up.
    static void FinishToTheResult() {
        Controller().StartFinish();
        ASSERT_TRUE(
            RunUntil([] { return Controller()._UIManager->starsGiven(); }, 8 * kFramesPerSecond))
            << "no result card";
    }

    // Continue tapped, then frames until the piece has landed and the wall's
    // title is up.
    static void ContinueToTheWall() {
        TapOn("ContinueBtn");
        ASSERT_TRUE(
            RunUntil([] { return Shown("GalleryTapLine") != nullptr; }, 8 * kFramesPerSecond))
            << "no moment on the wall";
    }

    // The finish, the result and Continue; then, on the wall, the title and
    // the stars the card gave under the piece. The moment's wait, with the
    // time it has already stood.
    static float ReachTheWall() {
        ColourTheAreas();
        FinishToTheResult();
        const int stars = MatchScoring::Stars(Controller()._UIManager->_CompletionPercentage);
        ContinueToTheWall();
        const Ref<GalleryMoment> moment = Controller()._UIManager->_GalleryMoment;
        EXPECT_TRUE(moment);
        if (!moment) return 0.0f;
        EXPECT_EQ(Shown("GalleryTitle")->gameObject()->GetComponent<Text>()->text,
                  "Added to your gallery!");
        // The stars pop in one after the other.
        constexpr float kStarsUp = 1.5f;
        PlayerLoop::RunFrames(static_cast<int>(kStarsUp * kFramesPerSecond));
        if (!moment) {
            ADD_FAILURE() << "the wall was left before its stars were up";
            return 0.0f;
        }
        int wallStars = 0;
        for (const Ref<Transform>& star : moment->_Stars) {
            if (star && star->gameObject()->activeInHierarchy()) ++wallStars;
        }
        EXPECT_EQ(wallStars, stars);
        return moment->_WaitSeconds - kStarsUp;
    }

    fs::path folder_;
    ScreenSize screen_{};
    std::unique_ptr<Window> window_;
};

const ScreenSize kScreenSizes[] = {
    {"portrait", 540, 960}, {"wide", 1280, 720}, {"tall", 540, 1200}};

struct Seen {
    std::string name;
    Rect rect;
};

Rect OnScreen() {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()),
                static_cast<float>(Screen::height()));
}

bool Within(const Rect& inner, const Rect& outer) { return Rect::Intersect(inner, outer) == inner; }

bool Overlap(const Rect& a, const Rect& b) {
    const Rect common = Rect::Intersect(a, b);
    return common.width * common.height > 0.0f;
}

// Near in colour whatever the light does to its brightness: the same mix of
// channels, not too dark to tell.
bool LooksLike(Color32 texel, Color paint) {
    const float r = texel.r / 255.0f, g = texel.g / 255.0f, b = texel.b / 255.0f;
    const float shown = r + g + b;
    const float wanted = paint.r + paint.g + paint.b;
    if (shown < 0.3f || wanted <= 0.0f) return false;
    const float dr = r / shown - paint.r / wanted;
    const float dg = g / shown - paint.g / wanted;
    const float db = b / shown - paint.b / wanted;
    return std::sqrt(dr * dr + dg * dg + db * db) < 0.08f;
}

TEST_F(LevelEndScreensTest, TheResultCardShowsThePieceInItsOwnColours) {
    const std::vector<Color> colours = ColourTheAreas();
    FinishToTheResult();
    const PieceSnapshot* snapshot = Controller()._UIManager->_PiecePicture.get();
    ASSERT_NE(snapshot, nullptr);
    ASSERT_TRUE(snapshot->taken());
    const Image* picture = snapshot->_Picture.get();
    ASSERT_TRUE(picture->gameObject()->activeInHierarchy());
    ASSERT_TRUE(picture->sprite && picture->sprite->texture);
    const std::vector<Color32>& texels = picture->sprite->texture->pixels();
    // Each area shows in its colour over a fair part of the picture: the
    // piece fills its frame, and none of its areas is lost.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i + 1));
        int near = 0;
        for (const Color32& texel : texels) {
            if (texel.a > 0 && LooksLike(texel, colours[i])) ++near;
        }
        EXPECT_GT(near, static_cast<int>(texels.size() / 100));
    }
    // Round the piece lies the frame's own colour, not what stood behind
    // it in the scene.
    const Color32 ground(snapshot->_Ground);
    for (const Color32& corner : {texels.front(), texels.back()}) {
        EXPECT_NEAR(corner.r, ground.r, 3);
        EXPECT_NEAR(corner.g, ground.g, 3);
        EXPECT_NEAR(corner.b, ground.b, 3);
    }
}

// The card's parts each keep their own place inside the card, on a
// portrait screen, a wide one and a tall one (the window resized while the
// card is up).
TEST_F(LevelEndScreensTest, NothingOnTheResultCardOverlaps) {
    ColourTheAreas();
    FinishToTheResult();
    const char* const names[] = {"Title", "PieceFrameRim", "StarSlot",
                                 "Score", "MatchTrack",    "ContinueBtn"};
    for (const ScreenSize& size : kScreenSizes) {
        SCOPED_TRACE(size.name);
        Screen::SetSize(size.width, size.height);
        Keep(std::string("result-") + size.name);
        const Transform* panel = Shown("ResultPanel");
        ASSERT_NE(panel, nullptr);
        std::vector<Seen> parts;
        Rect card;
        for (const RectTransform* part : panel->GetComponentsInChildren<RectTransform>()) {
            const std::string& name = part->gameObject()->name;
            if (name == "Card") card = part->worldRect();
            for (const char* wanted : names) {
                if (name == wanted) parts.push_back({name, part->worldRect()});
            }
        }
        ASSERT_EQ(parts.size(), std::size(names) + 2) << "three star slots";
        EXPECT_TRUE(Within(card, OnScreen()));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(parts[i].name);
            EXPECT_TRUE(Within(parts[i].rect, card));
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect)) << parts[j].name;
            }
        }
    }
}

// On the wall the title stands above the board and the tap line below it,
// the glow round the new piece and its stars by it, on every screen shape.
TEST_F(LevelEndScreensTest, TheWallsTitleAndTapLineStandClearOfTheBoard) {
    ReachTheWall();
    const MeshRenderer* rim = GameObject::Find("GalleryBoard")
                                  ->transform()
                                  ->Find("Rim")
                                  ->gameObject()
                                  ->GetComponent<MeshRenderer>();
    const Vector3 piece = Controller()._CurrentArtRef->position();
    for (const ScreenSize& size : kScreenSizes) {
        SCOPED_TRACE(size.name);
        Screen::SetSize(size.width, size.height);
        Keep(std::string("wall-") + size.name);
        const Camera* view = Camera::main();
        const float boardTop = view->WorldToScreenPoint(rim->bounds().max()).y;
        const float boardBottom = view->WorldToScreenPoint(rim->bounds().min()).y;
        const Rect title = Shown("GalleryTitleCard")->worldRect();
        const Rect tapLine = Shown("GalleryTapLine")->worldRect();
        EXPECT_TRUE(Within(title, OnScreen()));
        EXPECT_TRUE(Within(tapLine, OnScreen()));
        EXPECT_GT(title.yMin(), boardTop);
        EXPECT_LT(tapLine.yMax(), boardBottom);
        const Vector3 place = view->WorldToScreenPoint(piece);
        EXPECT_TRUE(Shown("GalleryGlow")->worldRect().Contains(Vector2(place.x, place.y)));
        const Rect stars = Shown("GalleryStars")->worldRect();
        EXPECT_LT(stars.center().y, place.y) << "the stars hang under the piece";
        EXPECT_NEAR(stars.center().x, place.x, 1.0f);
    }
}

// The moment on the wall waits for the player: a tap goes on at once.
TEST_F(LevelEndScreensTest, TheWallWaitsForATapBeforeTheNextLevel) {
    ReachTheWall();
    PlayerLoop::RunFrames(2 * kFramesPerSecond);
    EXPECT_EQ(SavedLevel(), 1) << "the wall waits";
    TapOn("GalleryTapLine");
    EXPECT_TRUE(RunUntil([] { return SavedLevel() == 2; }, 10)) << "a tap goes on";
    EXPECT_TRUE(RunUntil([] { return SceneManager::GetActiveScene().name() == "Loading"; },
                         kFramesPerSecond));
}

// A player who does not tap is not left on the wall: the moment ends by
// itself after its wait.
TEST_F(LevelEndScreensTest, TheWallGoesOnByItselfAfterItsWait) {
    const float wait = ReachTheWall();
    PlayerLoop::RunFrames(static_cast<int>((wait - 0.2f) * kFramesPerSecond));
    EXPECT_EQ(SavedLevel(), 1) << "still on the wall just before its wait ends";
    EXPECT_TRUE(RunUntil([] { return SavedLevel() == 2; }, kFramesPerSecond / 2))
        << "the wait ended";
}

// The piece just finished stands on the next level's wall as it was saved,
// though its paint files are gone by then: the wall keeps what was saved,
// it does not read it back.
TEST_F(LevelEndScreensTest, TheNextLevelsWallShowsThePieceJustSaved) {
    ReachTheWall();
    std::vector<std::string> areas;
    for (const Ref<AreaInfo>& area : Controller()._Areas) areas.push_back(area->gameObject()->name);
    ASSERT_FALSE(areas.empty());
    fs::remove_all(PaintFile::Folder());
    TapOn("GalleryTapLine");
    ASSERT_TRUE(RunUntil(
        [] {
            return SavedLevel() == 2 && SceneManager::GetActiveScene().name() == kGameSceneName &&
                   GameManager::Instance;
        },
        10 * kFramesPerSecond));
    Controller().WakeGallery();
    PlayerLoop::RunFrames(5);
    Transform* place = Controller()._ArtWorkSectionParent->GetChild(0);
    const auto* piece = place->gameObject()->GetComponent<GalleryPiece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->showsPaint());
    for (const std::string& name : areas) {
        SCOPED_TRACE(name);
        Transform* area = place->Find("Painted")->Find(name);
        ASSERT_NE(area, nullptr);
        const auto* paint = area->gameObject()->GetComponent<PaintableTexture>();
        const Texture2D* shown =
            area->gameObject()->GetComponent<MeshRenderer>()->material()->mainTexture.get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width(),
                  (paint->width + GalleryPaint::kReduction - 1) / GalleryPaint::kReduction);
    }
}

}  // namespace
