/*
 * Plays one level through to the next in the headless game and checks which music clip is playing,
 * and how loudly, at each stage. Buttons of the level stages are invoked directly, while the
 * result screens and the map are tapped through the fixture. The steps depend on each other: each
 * press or tap needs the screen that the step before it brought up.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/ui/button.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kFramesPerSecond = 60;

// Level 1 of the real game scene played from its start through the finish
// and the result to level 2, listening to the music source on the way (the
// headless game plays silent clips under the real ones' names).
class LevelMusicFlowTest : public LevelScreenTest {
protected:
    static void RunSeconds(float seconds) {
        PlayerLoop::RunFrames(static_cast<int>(seconds * kFramesPerSecond));
    }

    // Invokes the click handler without a touch, so it passes even if something covers the button.
    // A failed assertion here leaves only this helper, not the test.
    static void Press(const Ref<GameObject>& button) {
        ASSERT_TRUE(button);
        button->GetComponent<Button>()->onClick.Invoke();
        PlayerLoop::RunFrame();
    }

    // Gives up silently after 600 frames, so the step that follows has to expose a condition never
    // met.
    template <class Done>
    static void RunUntil(Done done) {
        for (int i = 0; i < 10 * kFramesPerSecond && !done(); ++i) PlayerLoop::RunFrame();
    }

    // Looked up afresh on each call, so no reference is kept across the change of level.
    static AudioSource& Music() { return *SoundManager::Instance->_AudioSource; }

    static std::string Playing() {
        const AudioSource& music = Music();
        if (!music.enabled() || !music.isPlaying() || !music.clip) return "nothing";
        return music.clip->name;
    }
};

TEST_F(LevelMusicFlowTest, TheMusicFadesAtTheFinishAndTheNextLevelStartsItsOwn) {
    StartProgram();
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(Playing(), "music 1");
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);

    GameManager& controller = *GameManager::Instance;
    Press(controller._DeformBtn);
    RunSeconds(1.0f);
    Press(controller._UIManager->_CleanBtn);
    RunSeconds(0.5f);
    EXPECT_EQ(Playing(), "music 1") << "the music plays through the stages";
    Press(controller._UIManager->_FinishBtn);
    RunSeconds(1.0f);
    EXPECT_EQ(Playing(), "music 1");
    EXPECT_NEAR(Music().volume, 0.5f, 0.05f) << "halfway through the fade";
    // With the press's own frame this makes 1 + 60 + 66 = 127 frames, just past a two-second fade
    // of 120.
    RunSeconds(1.1f);
    EXPECT_EQ(Playing(), "nothing") << "the piece is shown in silence";

    RunUntil([] { return Shown("ContinueBtn") != nullptr; });
    TapOn("ContinueBtn");
    RunUntil([] { return Shown("GalleryTapLine") != nullptr; });
    TapOn("GalleryTapLine");
    // Only the old manager's address is compared here; a null Instance also ends the wait, hence
    // the assertion further down.
    RunUntil([&] { return GameManager::Instance.get() != &controller; });
    PlayerLoop::RunFrames(30);
    // The map shows between levels; the next level starts from its card.
    PlayFromTheMap();
    PlayerLoop::RunFrames(30);
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(Playing(), "music 2") << "the next level has music of its own";
    EXPECT_FLOAT_EQ(Music().volume, 1.0f);
}

}  // namespace
