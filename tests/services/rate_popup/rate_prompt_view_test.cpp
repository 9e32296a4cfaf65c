#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "services/rate_popup/rate_popup.h"
#include "services/rate_popup/rate_prompt_view.h"
#include "tests/support/player_actions.h"

using namespace engine;

namespace {

TEST(RatePromptView, StarsRateAndTheCloseControlDismisses) {
    struct Case {
        const char* name;
        int stars;  // 0 presses close
    };
    for (const Case& c : {Case{"close", 0}, Case{"two stars", 2}, Case{"five stars", 5}}) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->usesInput = false;
        int closed = 0;
        RatePopup::OnClosed().Add([&] { ++closed; });

        RatePopup::ForceShow();
        PlayerLoop::RunFrame();
        RatePromptView* view = RatePromptView::instance();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->shown());
        TapOn(*events, *(c.stars > 0 ? view->starButton(c.stars) : view->closeButton()));
        PlayerLoop::RunFrame();

        EXPECT_FALSE(view->shown());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(RatePopup::lastRating(), c.stars);
    }
    Runtime::Reset();
}

}  // namespace
