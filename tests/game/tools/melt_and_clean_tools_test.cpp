#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/sound_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/cleaner_controller.h"
#include "game/tools/deformer_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/screen_manager.h"
#include "game/ui/ui_manager.h"
#include "services/haptics/haptics.h"
#include "tests/support/player_actions.h"

using namespace engine;
using namespace game;

namespace {

const Vector3 kStart(0.0f, 0.3f, 0.0f);

// Both tools over a piece seen from straight above, the finger driven
// through injected input, the play rectangle 0.6 to either side in x and 2
// in z.
class MeltAndCleanToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Input::Install();
        Screen::SetSize(540, 960);
        Time::SetDeterministic(true, 1.0f / 60.0f);
        GameObject* view = GameObject::Create("Camera");
        view->tag = "MainCamera";
        view->transform()->SetPosition(Vector3(0.0f, 10.0f, 0.0f));
        view->transform()->SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        camera_ = view->AddComponent<Camera>();
        GameObject::Create("TouchManager")->AddComponent<TouchManager>();
        auto* bounds = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
        bounds->_XConstraint = {-0.6f, 0.6f};
        bounds->_ZConstraint = {-2.0f, 2.0f};
        GameObject::Create("Sound")->AddComponent<SoundManager>();
        GameObject* object = GameObject::Create("GameManager");
        object->SetActive(false);
        controller_ = object->AddComponent<GameManager>();
        for (Color colour : {Color::red(), Color::green(), Color::blue()}) {
            controller_->_ColorMats.push_back(Material::Create(colour));
        }
        controller_->_UIManager = GameObject::Create("HUD")->AddComponent<UIManager>();
        object->SetActive(true);
        melt_ = MakeTool<DeformerController>("MeltTool");
        melt_->SetPalette(controller_->_ColorMats);
        melt_->_Particles.emplace_back(Effect(melt_->transform()));
        melt_->_MeltParticles.emplace_back(Effect(melt_->transform()));
        cleaner_ = MakeTool<CleanerController>("Cleaner");
        cleaner_->_Particles.emplace_back(Effect(cleaner_->transform()));
        cleaner_->_Fan = GameObject::Create("Fan", cleaner_->transform())->transform();
    }

    void TearDown() override { Runtime::Reset(); }

    template <class Tool>
    Tool* MakeTool(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->transform()->SetPosition(kStart);
        auto* tool = object->AddComponent<Tool>();
        tool->startPos = kStart;
        return tool;
    }

    static ParticleSystem* Effect(Transform* parent) {
        GameObject* object = GameObject::Create("Effect", parent);
        object->SetActive(false);
        return object->AddComponent<ParticleSystem>();
    }

    // Where the finger is on the screen over a ground point at the tool's
    // height.
    Vector2 ScreenAt(float x, float z) const {
        const Vector3 screen = camera_->WorldToScreenPoint(Vector3(x, kStart.y, z));
        return Vector2(screen.x, screen.y);
    }

    // A finger from one ground point to another over a few frames.
    void Drag(Vector2 from, Vector2 to) {
        InputInjector::Press(from);
        InputInjector::MoveTo(to, 4);
        InputInjector::Release();
        while (!InputInjector::idle()) PlayerLoop::RunFrame();
        PlayerLoop::RunFrame();
    }

    // A ball as the tools meet it: a collider tagged "Ball" with a renderer
    // in `colour`.
    Collider* Ball(Color colour) {
        GameObject* ball = GameObject::Create("MainMesh");
        ball->tag = "Ball";
        ball->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(colour));
        return ball->AddComponent<SphereCollider>();
    }

    struct ToolUnderTest {
        const char* name;
        MonoBehaviour* tool;
    };
    std::vector<ToolUnderTest> Tools() { return {{"melt tool", melt_}, {"cleaner", cleaner_}}; }

    Camera* camera_ = nullptr;
    GameManager* controller_ = nullptr;
    DeformerController* melt_ = nullptr;
    CleanerController* cleaner_ = nullptr;
};

TEST_F(MeltAndCleanToolsTest, EachToolFollowsTheFingerAtHalfItsTravelInsideThePlayRectangle) {
    struct Case {
        const char* name;
        Vector2 fingerTo;
        Vector3 toolAt;
    };
    const Case cases[] = {
        {"two to the right", {1.0f, 0.0f}, {0.5f, kStart.y, 0.0f}},
        {"past the x bound, z follows", {2.0f, 1.0f}, {0.6f, kStart.y, 0.5f}},
        {"past the z bound, x follows", {-0.4f, -6.0f}, {-0.2f, kStart.y, -2.0f}},
    };
    for (const ToolUnderTest& t : Tools()) {
        t.tool->gameObject()->SetActive(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.name);
            t.tool->transform()->SetPosition(kStart);
            Drag(ScreenAt(0.0f, 0.0f), ScreenAt(c.fingerTo.x, c.fingerTo.y));
            const Vector3 at = t.tool->transform()->position();
            EXPECT_NEAR(at.x, c.toolAt.x, 1e-3f);
            EXPECT_NEAR(at.y, c.toolAt.y, 1e-5f);
            EXPECT_NEAR(at.z, c.toolAt.z, 1e-3f);
        }
        t.tool->gameObject()->SetActive(false);
    }
}

TEST_F(MeltAndCleanToolsTest, ATouchThatStartsOnAButtonMovesNeitherTool) {
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create<RectTransform>("Button", canvas->transform());
    auto* rect = button->transformAs<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({200, 100});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    for (const ToolUnderTest& t : Tools()) {
        SCOPED_TRACE(t.name);
        t.tool->gameObject()->SetActive(true);
        Drag(Vector2(50.0f, 50.0f), ScreenAt(0.3f, 0.3f));
        EXPECT_EQ(t.tool->transform()->position(), kStart);
        t.tool->gameObject()->SetActive(false);
    }
}

TEST_F(MeltAndCleanToolsTest, TheMeltGlowTakesTheMajorityColourAndTiesGoToTheEarlierOne) {
    melt_->gameObject()->SetActive(true);
    ParticleSystem& glow = *melt_->_Particles.front();
    glow.startColor = Color(1.0f, 1.0f, 1.0f, 0.5f);
    struct Step {
        const char* name;
        Color entering;
        Color glow;
    };
    const Step steps[] = {
        {"one blue", Color::blue(), Color::blue()},
        {"one green ties with blue: green comes first", Color::green(), Color::green()},
        {"a second blue", Color::blue(), Color::blue()},
        {"a colour of no group changes nothing", Color::yellow(), Color::blue()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        melt_->OnTriggerEnter(Ball(s.entering));
        EXPECT_EQ(glow.startColor, Color(s.glow.r, s.glow.g, s.glow.b, 0.5f));
    }
    EXPECT_EQ(melt_->_Balls.size(), 4u);
}

TEST_F(MeltAndCleanToolsTest, TheCleanerSweepsABallOnceEvenWithTwoContactsInAStep) {
    cleaner_->gameObject()->SetActive(true);
    int swept = 0;
    cleaner_->OnBallCleaned.Add([&swept] { ++swept; });
    cleaner_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    Collider* ball = Ball(Color::red());
    cleaner_->OnTriggerEnter(ball);
    cleaner_->OnTriggerEnter(ball);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_EQ(swept, 1);
    EXPECT_EQ(cleaner_->_Particles.front()->startColor, Color::red());
    // Not dragged: nothing is swept.
    cleaner_->OnTouchUp(Vector3::zero());
    Collider* other = Ball(Color::blue());
    cleaner_->OnTriggerEnter(other);
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_EQ(swept, 1);
}

TEST_F(MeltAndCleanToolsTest, TheCleanEffectsStayOnForAMomentAfterTheLastSweep) {
    cleaner_->gameObject()->SetActive(true);
    cleaner_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    cleaner_->OnTriggerEnter(Ball(Color::red()));
    PlayerLoop::RunFrame();
    GameObject* effect = cleaner_->_Particles.front()->gameObject();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_GT(cleaner_->rotationSpeed(), 0.0f);
    cleaner_->OnTouchUp(Vector3::zero());
    const float released = Time::time();
    while (Time::time() - released < 0.75f) {
        PlayerLoop::RunFrame();
        ASSERT_TRUE(effect->activeSelf()) << Time::time() - released;
    }
    RunSeconds(0.1f);
    EXPECT_FALSE(effect->activeSelf());
    // The fan has run down by then, and stays at rest.
    RunSeconds(2.0f);
    EXPECT_EQ(cleaner_->rotationSpeed(), 0.0f);
    EXPECT_TRUE(cleaner_->sweptBalls().empty());
}

TEST_F(MeltAndCleanToolsTest, ALevelResetPutsBothToolsBackWithEffectsOffAndListsEmpty) {
    for (const ToolUnderTest& t : Tools()) t.tool->gameObject()->SetActive(true);
    melt_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    melt_->OnTriggerEnter(Ball(Color::red()));
    cleaner_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    cleaner_->OnTriggerEnter(Ball(Color::green()));
    PlayerLoop::RunFrame();
    for (const ToolUnderTest& t : Tools())
        t.tool->transform()->SetPosition(Vector3(0.4f, 0.3f, 1.0f));
    ASSERT_TRUE(melt_->_Particles.front()->gameObject()->activeSelf());
    ASSERT_TRUE(cleaner_->_Particles.front()->gameObject()->activeSelf());
    melt_->OnLevelReset();
    cleaner_->OnLevelReset();
    for (const ToolUnderTest& t : Tools()) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.tool->transform()->position(), kStart);
    }
    EXPECT_FALSE(melt_->_Particles.front()->gameObject()->activeSelf());
    EXPECT_FALSE(melt_->_MeltParticles.front()->gameObject()->activeSelf());
    EXPECT_TRUE(melt_->_Balls.empty());
    for (const DeformerController::ColorBalls& group : melt_->_ColorBalls) {
        EXPECT_TRUE(group._Balls.empty());
    }
    EXPECT_EQ(melt_->_ColorBalls.size(), 3u);
    EXPECT_FALSE(cleaner_->_Particles.front()->gameObject()->activeSelf());
    EXPECT_TRUE(cleaner_->sweptBalls().empty());
}

int Played(HapticType type) {
    int count = 0;
    for (const HapticRecord& record : Haptics::played()) count += record.type == type ? 1 : 0;
    return count;
}

TEST_F(MeltAndCleanToolsTest, HapticsPulseOnlyWhileAToolWorks) {
    // One physics step a frame; every request is heard.
    Time::SetDeterministic(true, 0.02f);
    SoundManager& sound = *SoundManager::Instance;
    sound._Vibration = true;
    sound._VibrateInterval = 0.0f;
    PlayerLoop::RunFrame();

    cleaner_->gameObject()->SetActive(true);
    cleaner_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    cleaner_->OnTriggerEnter(Ball(Color::red()));
    int before = Played(HapticType::MediumImpact);
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(Played(HapticType::MediumImpact) - before, 5) << "every second physics step";
    cleaner_->OnTouchUp(Vector3::zero());
    before = Played(HapticType::MediumImpact);
    PlayerLoop::RunFrames(10);
    EXPECT_EQ(Played(HapticType::MediumImpact), before) << "released";
    cleaner_->gameObject()->SetActive(false);

    melt_->gameObject()->SetActive(true);
    melt_->OnTouchDown(Vector3(270.0f, 480.0f, 0.0f));
    Collider* ball = Ball(Color::red());
    melt_->OnTriggerEnter(ball);
    before = Played(HapticType::LightImpact);
    PlayerLoop::RunFrames(5);
    EXPECT_EQ(Played(HapticType::LightImpact) - before, 5) << "once a frame over a ball";
    EXPECT_TRUE(melt_->_MeltParticles.front()->gameObject()->activeSelf());
    ball->gameObject()->SetActive(false);
    before = Played(HapticType::LightImpact);
    PlayerLoop::RunFrames(5);
    EXPECT_EQ(Played(HapticType::LightImpact), before) << "no ball left to melt";
    EXPECT_FALSE(melt_->_MeltParticles.front()->gameObject()->activeSelf());
    EXPECT_TRUE(melt_->_Particles.front()->gameObject()->activeSelf()) << "still dragged";
}

}  // namespace

namespace {

// The effects source as the scene sets it up, with a loop for each tool.
AudioSource* GiveTheToolsTheirLoops(SoundManager& sound, bool effectsOn) {
    // The manager's first frame reads the stored switches; the test's own
    // come after it.
    PlayerLoop::RunFrame();
    auto* effects = sound.gameObject()->AddComponent<AudioSource>();
    effects->playOnAwake = false;
    sound._AudioEffectsSource = effects;
    sound._MeltSound = AudioClip::Create("melt", std::vector<float>(44100, 0.0f), 1, 44100);
    sound._CleanSound = AudioClip::Create("clean", std::vector<float>(44100, 0.0f), 1, 44100);
    sound._SFXVolume = effectsOn ? 1 : 0;
    return effects;
}

bool Plays(const AudioSource& source, const char* clip) {
    return source.isPlaying() && source.clip != nullptr && source.clip->name == clip;
}

}  // namespace

TEST_F(MeltAndCleanToolsTest, EachToolsLoopRunsWhileItWorksAndFollowsItsSpeed) {
    AudioSource& effects = *GiveTheToolsTheirLoops(*SoundManager::Instance, true);
    struct Case {
        const char* name;
        MonoBehaviour* tool;
        const char* loop;
        // The fan's whir runs down with the fan after the release.
        float secondsAfterRelease;
    };
    const Case cases[] = {
        {"melt tool", melt_, "melt", 0.0f},
        {"cleaner", cleaner_, "clean", cleaner_->_RotatingSpeed / cleaner_->_Deaccel + 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tool->gameObject()->SetActive(true);
        c.tool->transform()->SetPosition(kStart);
        InputInjector::Press(ScreenAt(0.0f, 0.0f));
        PlayerLoop::RunFrames(3);
        ASSERT_TRUE(Plays(effects, c.loop)) << "the loop starts with the touch";
        EXPECT_TRUE(effects.loop);
        const float idlePitch = effects.pitch;
        // A brisk stroke: 1.2 units of finger in 12 frames moves the tool
        // 3 units a second.
        InputInjector::MoveTo(ScreenAt(1.2f, 0.0f), 12);
        for (int i = 0; i < 12; ++i) PlayerLoop::RunFrame();
        const float workingPitch = effects.pitch;
        EXPECT_GT(workingPitch, idlePitch + 0.1f) << "the loop rises with the tool's speed";
        InputInjector::Release();
        PlayerLoop::RunFrames(2);
        if (c.secondsAfterRelease > 0.0f) {
            EXPECT_TRUE(Plays(effects, c.loop)) << "the fan still turns";
            PlayerLoop::RunFrames(20);
            EXPECT_LT(effects.pitch, workingPitch) << "the whir falls as the fan slows";
            PlayerLoop::RunFrames(static_cast<int>(c.secondsAfterRelease * 60.0f));
        }
        EXPECT_FALSE(effects.isPlaying()) << "released, the loop ends";
        EXPECT_FLOAT_EQ(effects.pitch, 1.0f) << "the next sounds play at their own pitch";
        c.tool->gameObject()->SetActive(false);
    }
}

TEST_F(MeltAndCleanToolsTest, NoLoopWithEffectsOffAndNoneLeftWhenAToolIsPutAwayMidStroke) {
    SoundManager& sound = *SoundManager::Instance;
    AudioSource& effects = *GiveTheToolsTheirLoops(sound, true);
    struct Case {
        const char* name;
        bool effectsOn;
        bool putAway;
    };
    const Case cases[] = {{"effects off", false, false}, {"put away mid-stroke", true, true}};
    for (const Case& c : cases) {
        sound._SFXVolume = c.effectsOn ? 1 : 0;
        for (const ToolUnderTest& t : Tools()) {
            SCOPED_TRACE(std::string(c.name) + ", " + t.name);
            t.tool->gameObject()->SetActive(true);
            InputInjector::Press(ScreenAt(0.0f, 0.0f));
            PlayerLoop::RunFrames(3);
            EXPECT_EQ(effects.isPlaying(), c.effectsOn);
            if (c.putAway) {
                t.tool->gameObject()->SetActive(false);
                PlayerLoop::RunFrames(2);
                EXPECT_FALSE(effects.isPlaying()) << "put away, the tool is silent";
            }
            InputInjector::Release();
            // Long enough for the fan to stand.
            PlayerLoop::RunFrames(90);
            EXPECT_FALSE(effects.isPlaying());
            t.tool->gameObject()->SetActive(false);
        }
    }
}
