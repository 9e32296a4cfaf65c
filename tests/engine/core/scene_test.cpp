#include <gtest/gtest.h>

#include "engine/core/async_operation.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/core_fixture.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class Scenes : public JournalFixture {
protected:
    void SetUp() override {
        JournalFixture::SetUp();
        SceneManager::SetAsyncLoadFrames(4);
        SceneManager::RegisterScene("menu", [](Scene&) {
            Recorder* keeper = MakeRecorder("menu keeper");
            MakeRecorder("menu child", keeper->transform());
        });
        SceneManager::RegisterScene("level", [](Scene&) { MakeRecorder("level object"); });
    }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndUnloadsTheOldScene) {
    SetHook(PlayerLoop::Phase::EndOfFrame, "note-end",
            [] { Note("hook", "end in " + SceneManager::GetActiveScene().name()); });
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
    PlayerLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
    EXPECT_TRUE(SceneManager::GetActiveScene().isLoaded());
    GameObject* keeper = GameObject::Find("menu keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->scene(), &SceneManager::GetActiveScene());

    MakeRecorder("menu loose", nullptr, [](Recorder&, std::string_view callback) {
        if (callback == "Update") SceneManager::LoadScene("level");
    });
    Journal().clear();
    PlayerLoop::RunFrame();
    const std::vector<std::string> expected = {
        "2 menu keeper Start",       "2 menu child Start",       "2 menu loose Start",
        "2 menu keeper FixedUpdate", "2 menu child FixedUpdate", "2 menu loose FixedUpdate",
        "2 menu keeper Update",      "2 menu child Update",      "2 menu loose Update",
        "2 menu keeper LateUpdate",  "2 menu child LateUpdate",  "2 menu loose LateUpdate",
        "2 menu keeper OnDisable",   "2 menu child OnDisable",   "2 menu keeper OnDestroy",
        "2 menu child OnDestroy",    "2 menu loose OnDisable",   "2 menu loose OnDestroy",
        "2 level object Awake",      "2 level object OnEnable",  "2 hook end in level"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    EXPECT_EQ(GameObject::Find("menu keeper"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(Scenes, KeptObjectsSurviveLoadsWithTheirChildren) {
    SceneManager::LoadScene("menu");
    PlayerLoop::RunFrame();
    GameObject* keeper = GameObject::Find("menu keeper");
    Ref<GameObject> child(keeper->transform()->GetChild(0)->gameObject());
    Object::DontDestroyOnLoad(child.get());
    EXPECT_EQ(log().Count(LogType::Warning), 1);  // a child keeps its root
    EXPECT_EQ(keeper->scene(), &SceneManager::persistentScene());
    Ref<GameObject> keeperRef(keeper);
    for (const char* name : {"level", "menu", "level"}) {
        SceneManager::LoadScene(name);
        PlayerLoop::RunFrame();
    }
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(child);
    EXPECT_EQ(Count("2 menu keeper OnDestroy"), 0);
    // The menu loaded again in frame 3 made a second keeper, destroyed with
    // its scene by the last load.
    EXPECT_EQ(Count("4 menu keeper OnDestroy"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "level");
    EXPECT_EQ(SceneManager::persistentScene().rootCount(), 1);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithOneLogLine) {
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    EXPECT_EQ(log().lines().size(), 2u);
    EXPECT_EQ(log().Count(LogType::Error), 2);
    EXPECT_TRUE(log().Contains("nowhere"));
    EXPECT_FALSE(SceneManager::loadPending());
    PlayerLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(Scenes, AsyncLoadReportsProgressThenCompletesOnce) {
    struct Case {
        const char* name;
        bool allowActivation;
        std::vector<float> progress;  // after each frame
    };
    const std::vector<Case> cases = {
        {"activates", true, {0.225f, 0.45f, 0.675f, 1.0f, 1.0f}},
        {"held back", false, {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        auto operation = SceneManager::LoadSceneAsync("level");
        ASSERT_NE(operation, nullptr);
        operation->allowSceneActivation = c.allowActivation;
        int completions = 0;
        operation->completed.Add([&](AsyncOperation& done) {
            ++completions;
            EXPECT_TRUE(done.isDone());
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "level");
        });
        std::vector<float> progress;
        for (std::size_t frame = 0; frame < c.progress.size(); ++frame) {
            PlayerLoop::RunFrame();
            progress.push_back(operation->progress());
            EXPECT_EQ(operation->isDone(), progress.back() == 1.0f);
        }
        ASSERT_EQ(progress.size(), c.progress.size());
        for (std::size_t i = 0; i < progress.size(); ++i)
            EXPECT_FLOAT_EQ(progress[i], c.progress[i]);
        if (!c.allowActivation) {
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
            EXPECT_EQ(completions, 0);
            operation->allowSceneActivation = true;
            PlayerLoop::RunFrame();
        }
        EXPECT_TRUE(operation->isDone());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "level");
        PlayerLoop::RunFrames(2);
        EXPECT_EQ(completions, 1);
    }
}

// OnDestroy during an unload making new objects: they go with the old scene.
TEST_F(Scenes, ObjectsMadeDuringTheUnloadGoWithTheOldScene) {
    SceneManager::RegisterScene("messy", [](Scene&) {
        MakeRecorder("messy", nullptr, [](Recorder&, std::string_view callback) {
            if (callback == "OnDestroy") GameObject::Create("made while unloading");
        });
    });
    SceneManager::LoadScene("messy");
    PlayerLoop::RunFrame();
    SceneManager::LoadScene("level");
    PlayerLoop::RunFrame();
    EXPECT_EQ(GameObject::Find("made while unloading"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
    for (const auto& object : Runtime::objects()) {
        EXPECT_EQ(object->scene(), &SceneManager::GetActiveScene()) << object->name;
    }
}

// A scene's objects all exist, with the fields their builder set, before the
// first Awake: Awake finds an object built after its own.
TEST_F(Scenes, EveryObjectOfTheSceneExistsBeforeTheFirstAwake) {
    std::string seen = "nothing";
    SceneManager::RegisterScene("wired", [&seen](Scene&) {
        MakeRecorder("finder", nullptr, [&seen](Recorder&, std::string_view callback) {
            if (callback != "Awake") return;
            GameObject* later = GameObject::Find("built later");
            seen = later != nullptr ? later->tag : "not found";
        });
        Recorder* later = MakeRecorder("built later");
        later->gameObject()->tag = "Goal";
        GameObject::Create("holder")->SetActive(false);
        MakeRecorder("asleep", GameObject::Find("built later")->transform())
            ->gameObject()
            ->SetActive(false);
        EXPECT_TRUE(Journal().empty());
    });
    SceneManager::LoadScene("wired");
    PlayerLoop::RunFrame();
    EXPECT_EQ(seen, "Goal");
    const std::vector<std::string> expected = {"1 finder Awake", "1 finder OnEnable",
                                               "1 built later Awake", "1 built later OnEnable"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
    // What the builder left inactive wakes when it is first activated.
    GameObject::Find("built later")->transform()->GetChild(0)->gameObject()->SetActive(true);
    EXPECT_EQ(Count("1 asleep Awake"), 1);
}

// A kept object's duplicate, made by the next load of its scene, destroys
// itself in Awake: it goes before the scene's first frame, so it never
// starts, updates or shows.
TEST_F(Scenes, ADuplicateThatDestroysItselfInAwakeNeverStartsNorIsDrawn) {
    Ref<Recorder> kept;
    int loads = 0;
    SceneManager::RegisterScene("with music", [&kept, &loads](Scene&) {
        const std::string name = "music " + std::to_string(++loads);
        MakeRecorder(name, nullptr, [&kept](Recorder& self, std::string_view callback) {
            if (callback != "Awake") return;
            if (kept) {
                Object::Destroy(self.gameObject());
                return;
            }
            kept = &self;
            Object::DontDestroyOnLoad(self.gameObject());
        });
    });
    SetHook(PlayerLoop::Phase::Render, "count-music", [] {
        int count = 0;
        for (const auto& object : Runtime::objects()) count += object->name.starts_with("music");
        Note("render", std::to_string(count) + " music");
    });
    for (int frame = 1; frame <= 3; ++frame) {
        if (frame < 3) SceneManager::LoadScene("with music");
        PlayerLoop::RunFrame();
    }
    const std::vector<std::string> expected = {
        "1 render 0 music",      "1 music 1 Awake",       "1 music 1 OnEnable",
        "2 music 1 Start",       "2 music 1 FixedUpdate", "2 music 1 Update",
        "2 music 1 LateUpdate",  "2 render 1 music",      "2 music 2 Awake",
        "2 music 2 OnEnable",    "2 music 2 OnDisable",   "2 music 2 OnDestroy",
        "3 music 1 FixedUpdate", "3 music 1 Update",      "3 music 1 LateUpdate",
        "3 render 1 music"};
    EXPECT_EQ(Joined(Journal()), Joined(expected));
}

}  // namespace
