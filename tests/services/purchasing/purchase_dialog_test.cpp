#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/purchasing/purchase_dialog.h"
#include "services/purchasing/purchasing.h"

namespace {

void RunSeconds(float seconds) {
    PlayerLoop::RunFrames(static_cast<int>(std::ceil(seconds / Time::deterministicStep())) + 1);
}

struct Listener : StoreListener {
    StoreController* controller = nullptr;
    std::vector<std::string> log;
    void OnInitialized(StoreController& c, ExtensionProvider&) override { controller = &c; }
    void OnInitializeFailed(InitializationFailureReason) override { log.push_back("init failed"); }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override {
        log.push_back("bought " + purchase.purchasedProduct->definition.id);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        log.push_back("failed " + product.definition.id + " " + ToString(reason));
    }
};

// The dialog as the player meets it, answered through the event system.
class PurchaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        events->usesInput = false;
        PurchaseSimulation simulation;
        simulation.outcome = PurchaseOutcome::AskPlayer;
        simulation.listings = {{"noads", {"Remove ads", "No banners", "0,99 €", "EUR", 0.99}}};
        Purchasing::SetSimulation(simulation);
        Purchasing::Initialize(
            &listener, StoreConfiguration().AddProduct("noads", ProductType::NonConsumable));
        RunSeconds(simulation.initializeSeconds);
        ASSERT_NE(listener.controller, nullptr);
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }

    void Press(Button* button) {
        Canvas::ForceUpdateCanvases();
        const Rect area = static_cast<RectTransform*>(button->transform())->worldRect();
        const Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
        events->ProcessPointer(true, centre);
        events->ProcessPointer(false, centre);
    }

    EventSystem* events = nullptr;
    Listener listener;
};

TEST_F(PurchaseDialogTest, BuyAndCancelAnswerThePurchase) {
    struct Case {
        const char* name;
        bool buy;
        std::string expected;
    };
    for (const Case& c :
         {Case{"cancel", false, "failed noads UserCancelled"}, Case{"buy", true, "bought noads"}}) {
        SCOPED_TRACE(c.name);
        listener.log.clear();
        listener.controller->InitiatePurchase("noads");
        PlayerLoop::RunFrame();
        PurchaseDialog* dialog = PurchaseDialog::instance();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->shown());
        EXPECT_EQ(dialog->productText()->text, "Remove ads\nNo banners");

        Press(c.buy ? dialog->buyButton() : dialog->cancelButton());
        PlayerLoop::RunFrame();
        EXPECT_FALSE(dialog->shown());
        RunSeconds(Purchasing::simulation().purchaseSeconds);
        EXPECT_EQ(listener.log, std::vector<std::string>{c.expected});
    }
}

}  // namespace
