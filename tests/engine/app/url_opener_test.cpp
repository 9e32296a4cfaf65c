#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/url_opener.h"
#include "tests/engine/app/app_fixture.h"

using namespace engine;

namespace {

class UrlOpenerTest : public AppFixture {
protected:
    // A link handler that writes how many arguments it got and the first one.
    std::filesystem::path WriteRecordingHandler() {
        const std::filesystem::path handler = folder() / "record-link";
        WriteFile(handler, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" +
                               (folder() / "received").string() + "'\n");
        std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
        return handler;
    }
};

TEST_F(UrlOpenerTest, TheHandlerGetsTheLinkAsOneArgumentThatNoShellInterprets) {
    UrlOpener opener(WriteRecordingHandler().string());
    const std::string pwned = (folder() / "pwned").string();
    const std::string link = "https://example.com/?q=$(touch " + pwned + ")&r=`touch " + pwned +
                             "`;touch " + pwned + " 'quoted' \"double\" *";
    ASSERT_TRUE(opener.Launch(link));
    ASSERT_TRUE(opener.WaitForAll());
    EXPECT_EQ(ReadFile(folder() / "received"), "1\n" + link);
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(UrlOpenerTest, AMissingHandlerFailsWithOneLine) {
    UrlOpener opener((folder() / "no-such-handler").string());
    EXPECT_FALSE(opener.Launch("https://example.com"));
    EXPECT_EQ(log().Count(LogType::Warning), 1);
    EXPECT_EQ(log().Count(LogType::Error), 0);
    EXPECT_TRUE(opener.WaitForAll());
    EXPECT_TRUE(opener.TakeFailed().empty()) << "a link never started is not reported again";
}

// xdg-open that finds no browser starts and then exits with a failure: the
// link is handed back once, so that the game can show it instead.
TEST_F(UrlOpenerTest, LinksWhoseHandlerFailedAreHandedBackOnce) {
    struct Case {
        const char* name;
        const char* script;
        bool failed;
    };
    const Case cases[] = {
        {"opens it", "exit 0", false},
        {"finds no browser", "exit 3", true},
        {"is killed", "kill -9 $$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path handler = folder() / "handler";
        WriteFile(handler, std::string("#!/bin/sh\n") + c.script + "\n");
        std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
        UrlOpener opener(handler.string());
        const std::string link = "https://example.com/" + std::string(c.name).substr(0, 4);
        ASSERT_TRUE(opener.Launch(link));
        EXPECT_EQ(opener.WaitForAll(), !c.failed);
        const std::vector<std::string> failed = opener.TakeFailed();
        EXPECT_EQ(failed, c.failed ? std::vector<std::string>{link} : std::vector<std::string>{});
        EXPECT_TRUE(opener.TakeFailed().empty());
        EXPECT_EQ(log().Count(LogType::Warning), c.failed ? 1 : 0);
        log().Clear();
    }
}

}  // namespace
