#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(log().Count(LogType::Error), 1);
    EXPECT_TRUE(opener.WaitForAll());
}

}  // namespace
