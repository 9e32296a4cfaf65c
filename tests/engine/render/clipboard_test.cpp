#include <gtest/gtest.h>

#include <string>

#include "engine/render/clipboard.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

using ClipboardTest = RenderTest;

// What the game copies is what the desktop pastes: the text goes through the
// window system as it is, odd characters and all.
TEST_F(ClipboardTest, CopiedTextComesBackAsItWas) {
    SKIP_WITHOUT_GL();
    const std::string cases[] = {
        "https://marblecast.games/privacy",
        "https://play.google.com/store/apps/details?id=games.marblecast&hl=en#top",
        "a line\nand another, caf\xc3\xa9",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Clipboard::SetText(text));
        EXPECT_EQ(Clipboard::GetText(), text);
    }
    EXPECT_EQ(log_->Count(LogType::Warning), 0);
}

}  // namespace
