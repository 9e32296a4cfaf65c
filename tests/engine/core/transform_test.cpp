#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/core_fixture.h"

using namespace engine;

namespace {

class Transforms : public CoreFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation when both turn the three axes alike.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    ExpectNear(actual * Vector3::right(), expected * Vector3::right());
    ExpectNear(actual * Vector3::up(), expected * Vector3::up());
    ExpectNear(actual * Vector3::forward(), expected * Vector3::forward());
}

std::vector<std::string> ChildNames(const Transform* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i)
        names.push_back(parent->GetChild(i)->gameObject()->name);
    return names;
}

TEST_F(Transforms, SiblingOrder) {
    GameObject* parent = GameObject::Create("parent");
    Transform* p = parent->transform();
    for (const char* name : {"a", "b", "c", "d"}) GameObject::Create(name, p);
    struct Step {
        const char* child;
        int index;  // -1: first, -2: last
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"d", 0, {"d", "a", "b", "c"}},  {"d", 2, {"a", "b", "d", "c"}},
        {"a", -2, {"b", "d", "c", "a"}}, {"c", -1, {"c", "b", "d", "a"}},
        {"b", 99, {"c", "d", "a", "b"}}, {"b", -5, {"b", "c", "d", "a"}},
    };
    for (const Step& step : steps) {
        Transform* child = p->Find(step.child);
        if (step.index == -1) {
            child->SetAsFirstSibling();
        } else if (step.index == -2) {
            child->SetAsLastSibling();
        } else {
            child->SetSiblingIndex(step.index);
        }
        EXPECT_EQ(ChildNames(p), step.expected) << step.child << " to " << step.index;
    }
    EXPECT_EQ(p->Find("d")->GetSiblingIndex(), 2);
    const int errorsBefore = log().Count(LogType::Error);
    EXPECT_EQ(p->GetChild(4), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);
    EXPECT_EQ(log().Count(LogType::Error), errorsBefore + 2);

    // Roots are ordered within their scene the same way.
    GameObject* other = GameObject::Create("other");
    EXPECT_EQ(parent->transform()->GetSiblingIndex(), 0);
    other->transform()->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), other);
    EXPECT_EQ(parent->transform()->GetSiblingIndex(), 1);
}

TEST_F(Transforms, WorldAndLocalUnderRotatedScaledParents) {
    struct Case {
        const char* name;
        Vector3 parentPosition;
        Vector3 parentEuler;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 expectedWorld;
    };
    // Unity's frame: a turn of 90 degrees about Y takes +X to -Z.
    const std::vector<Case> cases = {
        {"moved", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        {"all three", {1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
        {"non-uniform then turned", {0, 0, 0}, {0, 0, 90}, {2, 1, 1}, {1, 0, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        GameObject* parent = GameObject::Create("parent");
        GameObject* grandparent = GameObject::Create("grandparent");
        parent->transform()->SetParent(grandparent->transform());
        grandparent->transform()->SetPosition({0, 0, 0});
        parent->transform()->SetLocalPosition(c.parentPosition);
        parent->transform()->SetLocalEulerAngles(c.parentEuler);
        parent->transform()->SetLocalScale(c.parentScale);
        GameObject* child = GameObject::Create("child", parent->transform());
        child->transform()->SetLocalPosition(c.childLocal);
        ExpectNear(child->transform()->position(), c.expectedWorld);
        ExpectNear(parent->transform()->TransformPoint(c.childLocal), c.expectedWorld);
        ExpectNear(parent->transform()->InverseTransformPoint(c.expectedWorld), c.childLocal);
        ExpectSameRotation(child->transform()->rotation(), Quaternion::Euler(c.parentEuler));

        // Setting the world values lands on the matching local ones.
        child->transform()->SetPosition(c.expectedWorld + Vector3{0, 1, 0});
        ExpectNear(child->transform()->position(), c.expectedWorld + Vector3{0, 1, 0});
        const Quaternion world = Quaternion::Euler(10, 20, 30);
        child->transform()->SetRotation(world);
        ExpectSameRotation(child->transform()->rotation(), world);
        ExpectSameRotation(parent->transform()->rotation() * child->transform()->localRotation(),
                           world);
        ExpectNear(child->transform()->lossyScale(), c.parentScale);
    }
}

TEST_F(Transforms, TranslateAndRotateAlongTheAxesOfEachSpace) {
    // The child sits at the parent's origin, turned 90 degrees about its
    // parent's Y; the parent is turned 90 degrees about Z and doubled, so the
    // three spaces' axes and units all differ. Unity's frame: a turn about Z
    // takes +X to +Y, one about Y takes +Z to +X, one about X takes +Z to -Y.
    struct Case {
        const char* name;
        std::optional<Space> space;  // none: the default
        bool parented;
        Vector3 movedTo;  // after Translate(1, 0, 0)
        Vector3 forward;  // the child's axes after Rotate(90, 0, 0)
        Vector3 up;
    };
    const std::vector<Case> cases = {
        {"self", Space::Self, true, {1, 2, 2}, {1, 0, 0}, {0, 1, 0}},
        {"the default is self", std::nullopt, true, {1, 2, 2}, {1, 0, 0}, {0, 1, 0}},
        {"world", Space::World, true, {2, 2, 3}, {0, 0, 1}, {-1, 0, 0}},
        {"local: the parent's axes and scale", Space::Local, true, {1, 4, 3}, {0, 1, 0}, {0, 0, 1}},
        {"local of a root is the world", Space::Local, false, {2, 2, 3}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Transform* child = GameObject::Create("child")->transform();
        if (c.parented) {
            Transform* parent = GameObject::Create("parent")->transform();
            parent->SetPosition({1, 2, 3});
            parent->SetEulerAngles({0, 0, 90});
            parent->SetLocalScale({2, 2, 2});
            child->SetParent(parent, false);
            child->SetLocalPosition(Vector3::zero());
        } else {
            child->SetPosition({1, 2, 3});
        }
        child->SetLocalEulerAngles({0, 90, 0});

        const Vector3 step{1, 0, 0};
        const Vector3 turn{90, 0, 0};
        if (c.space) {
            child->Translate(step, *c.space);
            child->Rotate(turn, *c.space);
        } else {
            child->Translate(step);
            child->Rotate(turn);
        }
        ExpectNear(child->position(), c.movedTo);
        ExpectNear(child->rotation() * Vector3::forward(), c.forward);
        ExpectNear(child->rotation() * Vector3::up(), c.up);
    }
}

TEST_F(Transforms, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    const Vector3 place{1, 2, 3};
    const Quaternion turn = Quaternion::Euler(0, 45, 0);

    GameObject* keepsWorld = GameObject::Create("keeps world");
    keepsWorld->transform()->SetPositionAndRotation(place, turn);
    keepsWorld->transform()->SetParent(parent->transform());
    ExpectNear(keepsWorld->transform()->position(), place);
    ExpectSameRotation(keepsWorld->transform()->rotation(), turn);
    ExpectNear(keepsWorld->transform()->lossyScale(), {1, 1, 1});
    ExpectNear(keepsWorld->transform()->localScale(), {0.5f, 0.5f, 0.5f});

    GameObject* keepsLocal = GameObject::Create("keeps local");
    keepsLocal->transform()->SetPositionAndRotation(place, turn);
    keepsLocal->transform()->SetParent(parent->transform(), false);
    ExpectNear(keepsLocal->transform()->localPosition(), place);
    ExpectSameRotation(keepsLocal->transform()->localRotation(), turn);
    ExpectNear(keepsLocal->transform()->position(), parent->transform()->TransformPoint(place));

    // Back to the root, keeping the world placement again.
    const Vector3 before = keepsLocal->transform()->position();
    keepsLocal->transform()->SetParent(nullptr);
    EXPECT_EQ(keepsLocal->transform()->parent(), nullptr);
    ExpectNear(keepsLocal->transform()->position(), before);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);

    // Cycles are refused.
    parent->transform()->SetParent(keepsWorld->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    parent->transform()->SetParent(parent->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
    EXPECT_TRUE(keepsWorld->transform()->IsChildOf(parent->transform()));

    parent->transform()->DetachChildren();
    EXPECT_EQ(parent->transform()->childCount(), 0);
    ExpectNear(keepsWorld->transform()->position(), place);
}

TEST_F(Transforms, FindFollowsPathsOfDirectChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", root->transform());
    GameObject* hand = GameObject::Create("hand", arm->transform());
    GameObject* finger = GameObject::Create("finger", hand->transform());
    GameObject* otherArm = GameObject::Create("arm", root->transform());
    GameObject* otherHand = GameObject::Create("hand", otherArm->transform());
    GameObject* thumb = GameObject::Create("thumb", otherHand->transform());
    struct Case {
        const char* path;
        GameObject* expected;
    };
    const std::vector<Case> cases = {
        {"arm", arm},
        {"arm/hand", hand},
        {"arm/hand/finger", finger},
        // The first "arm/hand" has no thumb; the second one has.
        {"arm/hand/thumb", thumb},
        {"hand", nullptr},
        {"arm/finger", nullptr},
        {"leg", nullptr},
        {"arm/hand/finger/nail", nullptr},
    };
    for (const Case& c : cases) {
        Transform* found = root->transform()->Find(c.path);
        EXPECT_EQ(found != nullptr ? found->gameObject() : nullptr, c.expected) << c.path;
    }
}

TEST_F(Transforms, ParentingUnderItselfOrBelowItselfIsRefusedWithOneLineEach) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    for (GameObject* newParent : {parent, child, grandchild}) {
        const int errorsBefore = log().Count(LogType::Error);
        parent->transform()->SetParent(newParent->transform());
        EXPECT_EQ(log().Count(LogType::Error), errorsBefore + 1) << newParent->name;
        EXPECT_EQ(parent->transform()->parent(), nullptr) << newParent->name;
    }
    EXPECT_EQ(grandchild->transform()->parent()->parent(), parent->transform());
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
}

class Marker : public MonoBehaviour {};

// root(active) > a(active) > a1(inactive) > a1x(active itself)
//              > b(inactive) ;  root also has a disabled marker
TEST_F(Transforms, GetComponentsInChildrenWithAndWithoutInactive) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* a1x = GameObject::Create("a1x", a1->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    for (GameObject* object : {root, a, a1, a1x, b}) object->AddComponent<Marker>();
    root->AddComponent<Marker>()->SetEnabled(false);
    a1->SetActive(false);
    b->SetActive(false);
    auto names = [](const std::vector<Marker*>& markers) {
        std::vector<std::string> result;
        for (Marker* marker : markers) result.push_back(marker->gameObject()->name);
        return result;
    };
    struct Case {
        GameObject* from;
        bool includeInactive;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {root, false, {"root", "root", "a"}},
        {root, true, {"root", "root", "a", "a1", "a1x", "b"}},
        {a1, false, {}},
        {a1, true, {"a1", "a1x"}},
        {b, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(c.from->GetComponentsInChildren<Marker>(c.includeInactive)), c.expected)
            << c.from->name << (c.includeInactive ? " with inactive" : "");
    }
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->gameObject(), a1);
    // Inactive objects on the way up are passed over.
    EXPECT_EQ(a1x->GetComponentInParent<Marker>()->gameObject(), a);
    EXPECT_EQ(a1x->GetComponentInParent<Marker>(true)->gameObject(), a1x);
    EXPECT_EQ(a1x->transform()->GetComponentInParent<Marker>(true)->gameObject(), a1x);
    EXPECT_EQ(a->GetComponentInParent<Marker>()->gameObject(), a);
    EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
    EXPECT_EQ(root->GetComponents<Marker>().size(), 2u);
}

TEST_F(Transforms, ChangeCountMovesWithOwnAndAncestorChangesOnly) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* sibling = GameObject::Create("sibling", parent->transform());
    GameObject* elsewhere = GameObject::Create("elsewhere");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool childChanged;
    };
    const std::vector<Step> steps = {
        {"the child moves",
         [&] {
             child->transform()->SetLocalPosition({1, 0, 0});
         },
         true},
        {"the parent turns",
         [&] {
             parent->transform()->SetEulerAngles({0, 30, 0});
         },
         true},
        {"the parent scales",
         [&] {
             parent->transform()->SetLocalScale({2, 2, 2});
         },
         true},
        {"a sibling moves",
         [&] {
             sibling->transform()->SetPosition({0, 4, 0});
         },
         false},
        {"an unrelated object moves",
         [&] {
             elsewhere->transform()->Translate({1, 1, 1});
         },
         false},
        {"the child changes parent", [&] { child->transform()->SetParent(elsewhere->transform()); },
         true},
        {"the new parent moves",
         [&] {
             elsewhere->transform()->Translate({1, 0, 0});
         },
         true},
        {"the old parent moves",
         [&] {
             parent->transform()->Translate({1, 0, 0});
         },
         false},
    };
    for (const Step& step : steps) {
        const unsigned before = child->transform()->changeCount();
        step.change();
        EXPECT_EQ(child->transform()->changeCount() != before, step.childChanged) << step.what;
    }
}

// The world matrix is kept between reads; every change along the chain, and
// every change of the chain itself, must still show at the next read.
TEST_F(Transforms, WorldMatrixFollowsEveryChangeAlongTheChain) {
    GameObject* top = GameObject::Create("top");
    GameObject* middle = GameObject::Create("middle", top->transform());
    GameObject* ball = GameObject::Create("ball", middle->transform());
    GameObject* other = GameObject::Create("other");
    ball->transform()->SetLocalPosition({0.5f, 0, 0});
    auto fresh = [](const Transform* node) {
        Matrix4x4 world = Matrix4x4::identity();
        for (; node != nullptr; node = node->parent()) {
            world =
                Matrix4x4::TRS(node->localPosition(), node->localRotation(), node->localScale()) *
                world;
        }
        return world;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"nothing yet", [] {}},
        {"the ball moves",
         [&] {
             ball->transform()->SetLocalPosition({1, 2, 0});
         }},
        {"its parent turns",
         [&] {
             middle->transform()->SetEulerAngles({0, 40, 10});
         }},
        {"the top scales",
         [&] {
             top->transform()->SetLocalScale({2, 1, 3});
         }},
        {"the top moves",
         [&] {
             top->transform()->Translate({0, 0, 5});
         }},
        {"the ball moves to another parent, keeping its local values",
         [&] { ball->transform()->SetParent(other->transform(), false); }},
        {"the new parent moves",
         [&] {
             other->transform()->SetPosition({-3, 0, 0});
         }},
        {"the ball goes back", [&] { ball->transform()->SetParent(middle->transform()); }},
        {"its parent gets a new parent",
         [&] { middle->transform()->SetParent(other->transform()); }},
        {"the new grandparent moves",
         [&] {
             other->transform()->Translate({0, 1, 0});
         }},
        {"its parent leaves the hierarchy", [&] { middle->transform()->SetParent(nullptr); }},
    };
    auto expectFresh = [&fresh](const Transform* node, const char* what) {
        const Matrix4x4 kept = node->localToWorldMatrix();
        const Matrix4x4 expected = fresh(node);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept.m[i], expected.m[i], 1e-4f) << what;
    };
    for (const Step& step : steps) {
        (void)ball->transform()->localToWorldMatrix();
        step.change();
        expectFresh(ball->transform(), step.what);
    }
    GameObject* copy = Object::Instantiate(ball, middle->transform());
    expectFresh(copy->transform(), "a copy");
    middle->transform()->SetPosition({4, 4, 4});
    expectFresh(copy->transform(), "the copy's parent moves");
}

}  // namespace
