/*
 * Checks that an EventDelegate, made of a target, an action name and a list of plain values, finds
 * and runs the named method, and that it logs one line and returns false when it cannot. The
 * fixture supplies a helper with one easing curve and an item to act on; results are read from the
 * item's transform and the captured log. The last test puts such an action on an inactive card,
 * copies the card and checks that the copied action works on the copied child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/util/animate_transform_functions.h"
#include "game/util/event_delegate.h"
#include "game/util/execute_functions_on_enable.h"
#include "tests/game/util/util_test_support.h"

using namespace engine;
using namespace game;

namespace util_test {
namespace {

class ActionRegistryTest : public UtilTest {
protected:
    void SetUp() override {
        UtilTest::SetUp();
        helper_ = GameObject::Create("Animations")->AddComponent<AnimateTransformFunctions>();
        helper_->animEasingCurves = {{"Linear", AnimationCurve(Ease::Linear)}};
        item_ = GameObject::Create("Item")->transform();
    }

    AnimateTransformFunctions* helper_ = nullptr;
    Transform* item_ = nullptr;
};

TEST_F(ActionRegistryTest, AnActionByNameRunsTheMethodWithItsValues) {
    // Written as a scene would: a target, a name and plain values; the item
    // may be named by its game object and a whole number stands for a float.
    const EventDelegate scale(helper_, "AnimateTransformFunctions.SetLocalScale",
                              {Ref<Object>(item_->gameObject()), Vector3(2.0f, 3.0f, 4.0f)});
    EXPECT_TRUE(scale.Execute());
    EXPECT_EQ(item_->localScale(), Vector3(2.0f, 3.0f, 4.0f));

    // The helper named by its game object; the kinds of move by their numbers.
    const EventDelegate move(
        helper_->gameObject(), "AnimateTransformFunctions.AnimateTransform",
        {Ref<Object>(item_), Vector3::zero(), Vector3(6.0f, 0.0f, 0.0f), 1,
         static_cast<int>(AnimateTransformFunctions::TransformTypes::Position),
         static_cast<int>(AnimateTransformFunctions::AnimAxis::Local), std::string("Linear")});
    EXPECT_TRUE(move.Execute());
    // The move lasts 1 second; the extra frame lets the step that reaches the end run before the
    // position is read.
    Seconds(1.0f + kFrame);
    EXPECT_NEAR(item_->localPosition().x, 6.0f, 1e-4f);

    const EventDelegate hide(item_->gameObject(), "GameObject.SetActive", {false});
    EXPECT_TRUE(hide.Execute());
    EXPECT_FALSE(item_->gameObject()->activeSelf());
    EXPECT_TRUE(log_->empty()) << log_->text();
}

TEST_F(ActionRegistryTest, AnActionThatCannotRunSaysWhyInOneLine) {
    // Two actions name an object that is destroyed after they were set up.
    GameObject* gone = GameObject::Create("Gone");
    const EventDelegate onGone(gone, "GameObject.SetActive", {true});
    const EventDelegate withGone(helper_, "AnimateTransformFunctions.SetLocalScale",
                                 {Ref<Object>(gone), Vector3::one()});
    // Immediate destruction takes effect before the next line, so no frame has to run before the
    // cases.
    Object::DestroyImmediate(gone);
    struct Case {
        const char* name;
        EventDelegate action;
        // A fragment that must occur in the logged line, so the wording around it is free to
        // change.
        const char* reason;
    };
    const Case cases[] = {
        {"unknown name", EventDelegate(helper_, "AnimateTransformFunctions.Wobble", {}),
         "no action has that name"},
        {"target gone", onGone, "target is gone"},
        {"target of another kind",
         EventDelegate(item_, "AnimateTransformFunctions.StopCoroutines", {}),
         "no part of the kind"},
        {"too few values",
         EventDelegate(helper_, "AnimateTransformFunctions.SetLocalScale", {Ref<Object>(item_)}),
         "takes 2 values, not 1"},
        {"a value of the wrong kind",
         EventDelegate(helper_, "AnimateTransformFunctions.SetLocalScale",
                       {Ref<Object>(item_), std::string("big")}),
         "value 2"},
        {"an object value that is gone", withGone, "value 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        EXPECT_FALSE(c.action.Execute());
        const std::vector<std::string> lines = log_->messages();
        // Asserted, not just expected, because the lines after it read index 0.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.action.methodName), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
    // An item scale still at 1 shows that bad values are rejected before SetLocalScale runs, not
    // after a partial call.
    EXPECT_EQ(item_->localScale(), Vector3::one());
}

TEST_F(ActionRegistryTest, ACopiedHierarchyRunsItsActionsOnTheCopies) {
    GameObject* card = GameObject::Create("Card");
    // Hidden before the trigger is added, so the source card's own action does not run and its
    // star keeps scale 1.
    card->SetActive(false);
    Transform* star = GameObject::Create("Star", card->transform())->transform();
    auto* helper = card->AddComponent<AnimateTransformFunctions>();
    auto* onShow = card->AddComponent<ExecuteFunctionsOnEnable>();
    UIEvents::UIEvent grow;
    grow.ev = EventDelegate(helper, "AnimateTransformFunctions.SetLocalScale",
                            {Ref<Object>(star), Vector3(2.0f, 2.0f, 2.0f)});
    onShow->functionsToRun.events = {grow};

    GameObject* copy = Object::Instantiate(card);
    copy->SetActive(true);
    Transform* copiedStar = copy->transform()->GetChild(0);
    // Both references in the entry, helper and star, must lead to the copies; a value still naming
    // the source star would leave this one at 1 and grow the other to 2.
    EXPECT_EQ(copiedStar->localScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(star->localScale(), Vector3::one());
    EXPECT_TRUE(log_->empty()) << log_->text();
}

}  // namespace
}  // namespace util_test
