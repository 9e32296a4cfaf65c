#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "tests/engine/core/recorder.h"

using namespace engine;

namespace {

class StartOnce : public JournalFixture {
protected:
    static std::vector<std::string> Starts() {
        std::vector<std::string> starts;
        for (const std::string& line : Journal()) {
            if (line.ends_with(" Start") || line.ends_with(" Update")) starts.push_back(line);
        }
        return starts;
    }
};

// Behaviours wait for their Start in the order they came, however long one
// of them waits (switched off) while others come, start and go around it;
// one made by a Start starts in the same frame before its Update, and one
// destroyed before its first frame never starts.
TEST_F(StartOnce, EachBehaviourStartsOnceInTheOrderItCameWhateverWaitsAroundIt) {
    MakeRecorder("a", nullptr, [](Recorder&, std::string_view callback) {
        if (callback == "Start") MakeRecorder("made-in-start");
    });
    Recorder* waiting = MakeRecorder("waiting");
    waiting->SetEnabled(false);
    MakeRecorder("c");
    Recorder* gone = MakeRecorder("gone");
    Object::DestroyImmediate(gone->gameObject());
    PlayerLoop::RunFrame();
    EXPECT_EQ(Starts(),
              (std::vector<std::string>{"1 a Start", "1 c Start", "1 made-in-start Start",
                                        "1 a Update", "1 c Update", "1 made-in-start Update"}));
    // Many come and go while one waits.
    for (int frame = 0; frame < 5; ++frame) {
        Recorder* passing = MakeRecorder("passing");
        PlayerLoop::RunFrame();
        Object::Destroy(passing->gameObject());
    }
    MakeRecorder("later");
    waiting->SetEnabled(true);
    PlayerLoop::RunFrames(3);
    std::vector<std::string> seventh;
    for (const std::string& line : Starts()) {
        if (line.starts_with("7 ") && line.ends_with(" Start")) seventh.push_back(line);
    }
    EXPECT_EQ(seventh, (std::vector<std::string>{"7 waiting Start", "7 later Start"}));
    for (const char* name : {"a", "waiting", "c", "made-in-start", "later"}) {
        SCOPED_TRACE(name);
        int count = 0;
        for (const std::string& line : Journal()) {
            count += line.ends_with(std::string(" ") + name + " Start") ? 1 : 0;
        }
        EXPECT_EQ(count, 1);
    }
    EXPECT_EQ(Count("1 gone Start"), 0);
}

}  // namespace
