#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "tests/engine/core/core_fixture.h"

namespace {

// An interface some components implement besides their class chain, so a
// lookup by it is a cross-cast, not a walk down one chain.
class Pokeable {
public:
    virtual ~Pokeable() = default;
    virtual std::string Poke() const = 0;
};

class Base : public MonoBehaviour {
public:
    int value = 0;
};

class Middle : public Base {};

class Leaf final : public Middle, public Pokeable {
public:
    std::string Poke() const override { return "leaf " + std::to_string(value); }
};

class Other : public MonoBehaviour, public Pokeable {
public:
    std::string Poke() const override { return "other"; }
};

class Unrelated : public MonoBehaviour {};

// Which component each lookup finds on an object holding, in this order,
// Other, Leaf (value 7) and Middle (value 3).
class ComponentLookup : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        object_ = GameObject::Create("Holder");
        other_ = object_->AddComponent<Other>();
        leaf_ = object_->AddComponent<Leaf>();
        leaf_->value = 7;
        middle_ = object_->AddComponent<Middle>();
        middle_->value = 3;
    }

    GameObject* object_ = nullptr;
    Other* other_ = nullptr;
    Leaf* leaf_ = nullptr;
    Middle* middle_ = nullptr;
};

TEST_F(ComponentLookup, FindsTheFirstComponentOfTheClassOrOneDerivedFromIt) {
    // Twice over: the second round answers from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(object_->GetComponent<Base>(), leaf_);
        EXPECT_EQ(object_->GetComponent<Middle>(), leaf_);
        EXPECT_EQ(object_->GetComponent<Leaf>(), leaf_);
        EXPECT_EQ(object_->GetComponent<Other>(), other_);
        EXPECT_EQ(object_->GetComponent<Unrelated>(), nullptr);
        EXPECT_EQ(object_->GetComponent<MonoBehaviour>(), other_);
        EXPECT_EQ(object_->GetComponent<Component>(), object_->transform());
        EXPECT_EQ(object_->GetComponent<Transform>(), object_->transform());
        EXPECT_EQ(object_->GetComponents<Base>(), (std::vector<Base*>{leaf_, middle_}));
        EXPECT_EQ(object_->GetComponents<Middle>(), (std::vector<Middle*>{leaf_, middle_}));
        EXPECT_EQ(object_->GetComponents<Unrelated>(), std::vector<Unrelated*>{});
    }
}

TEST_F(ComponentLookup, AnInterfaceIsFoundAtItsOwnAddressInsideEachClass) {
    // Pokeable sits at a different offset in Leaf and in Other; a pointer
    // that was not adjusted would call into the wrong object.
    const std::vector<Pokeable*> found = object_->GetComponents<Pokeable>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], static_cast<Pokeable*>(other_));
    EXPECT_EQ(found[1], static_cast<Pokeable*>(leaf_));
    EXPECT_EQ(found[0]->Poke(), "other");
    EXPECT_EQ(found[1]->Poke(), "leaf 7");
    const Component* asComponent = leaf_;
    EXPECT_EQ(asComponent->GetComponent<Pokeable>(), static_cast<Pokeable*>(other_));
}

TEST_F(ComponentLookup, AnotherObjectOfTheSameClassesGetsItsOwnComponents) {
    GameObject* second = GameObject::Create("Second", object_->transform());
    Middle* secondMiddle = second->AddComponent<Middle>();
    Leaf* secondLeaf = second->AddComponent<Leaf>();
    EXPECT_EQ(second->GetComponent<Base>(), secondMiddle);
    EXPECT_EQ(second->GetComponent<Pokeable>(), static_cast<Pokeable*>(secondLeaf));
    EXPECT_EQ(object_->GetComponentInChildren<Unrelated>(), nullptr);
    EXPECT_EQ(second->GetComponentInParent<Other>(), other_);
    EXPECT_EQ(object_->GetComponentsInChildren<Leaf>(), (std::vector<Leaf*>{leaf_, secondLeaf}));
}

TEST_F(ComponentLookup, ADestroyedComponentIsNoLongerFound) {
    Object::DestroyImmediate(leaf_);
    EXPECT_EQ(object_->GetComponent<Base>(), middle_);
    EXPECT_EQ(object_->GetComponent<Leaf>(), nullptr);
    EXPECT_EQ(object_->GetComponents<Pokeable>(), std::vector<Pokeable*>{other_});
}

}  // namespace
