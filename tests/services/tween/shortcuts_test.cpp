#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/tween/tweens.h"
#include "tests/services/tween/tween_test_support.h"

using namespace engine;

namespace {

// The things a level animates: a piece under an offset parent, a surface
// material and an interface image.
class TweenShortcuts : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        GameObject* holder = GameObject::Create("holder");
        holder->transform()->SetPosition({10.0f, 0.0f, 0.0f});
        piece = GameObject::Create("piece", holder->transform())->transform();
        piece->SetLocalPosition({1.0f, 2.0f, 3.0f});
        material = Material::Create(Color(0.0f, 0.0f, 0.0f, 1.0f));
        GameObject* ui = GameObject::Create<RectTransform>("fill");
        image = ui->AddComponent<Image>();
        image->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        image->fillAmount = 0.0f;
        rect = ui->transformAs<RectTransform>();
        rect->SetAnchoredPosition({100.0f, 200.0f});
    }

public:
    Transform* piece = nullptr;
    std::shared_ptr<Material> material;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
};

struct ShortcutCase {
    std::string name;
    std::function<Tween(TweenShortcuts&)> start;
    std::function<float(TweenShortcuts&)> read;
    float from;
    float to;
    std::function<Object*(TweenShortcuts&)> target;
};

TEST_F(TweenShortcuts, EachShortcutDrivesItsPropertyWithTheDefaultEase) {
    using F = TweenShortcuts;
    auto onPiece = [](F& f) -> Object* { return f.piece; };
    auto onMaterial = [](F& f) -> Object* { return f.material.get(); };
    auto onImage = [](F& f) -> Object* { return f.image; };
    auto onRect = [](F& f) -> Object* { return f.rect; };
    const std::vector<ShortcutCase> cases = {
        {"move",
         [](F& f) {
             return Tweens::Move(f.piece, {15, 0, 0}, 1);
         },
         [](F& f) { return f.piece->position().x; }, 11, 15, onPiece},
        {"move x", [](F& f) { return Tweens::MoveX(f.piece, 15, 1); },
         [](F& f) { return f.piece->position().x; }, 11, 15, onPiece},
        {"move y", [](F& f) { return Tweens::MoveY(f.piece, 6, 1); },
         [](F& f) { return f.piece->position().y; }, 2, 6, onPiece},
        {"move z", [](F& f) { return Tweens::MoveZ(f.piece, -1, 1); },
         [](F& f) { return f.piece->position().z; }, 3, -1, onPiece},
        {"local move",
         [](F& f) {
             return Tweens::LocalMove(f.piece, {0, 2, 7}, 1);
         },
         [](F& f) { return f.piece->localPosition().z; }, 3, 7, onPiece},
        {"local move x", [](F& f) { return Tweens::LocalMoveX(f.piece, 5, 1); },
         [](F& f) { return f.piece->localPosition().x; }, 1, 5, onPiece},
        {"local move y", [](F& f) { return Tweens::LocalMoveY(f.piece, -2, 1); },
         [](F& f) { return f.piece->localPosition().y; }, 2, -2, onPiece},
        {"local move z", [](F& f) { return Tweens::LocalMoveZ(f.piece, 11, 1); },
         [](F& f) { return f.piece->localPosition().z; }, 3, 11, onPiece},
        {"scale",
         [](F& f) {
             return Tweens::Scale(f.piece, {1, 5, 1}, 1);
         },
         [](F& f) { return f.piece->localScale().y; }, 1, 5, onPiece},
        {"uniform scale", [](F& f) { return Tweens::Scale(f.piece, 0.6f, 1); },
         [](F& f) { return f.piece->localScale().z; }, 1, 0.6f, onPiece},
        {"material colour",
         [](F& f) {
             return Tweens::ColorTo(f.material.get(), {0, 1, 0}, 1);
         },
         [](F& f) { return f.material->color.g; }, 0, 1, onMaterial},
        {"material fade", [](F& f) { return Tweens::Fade(f.material.get(), 0, 1); },
         [](F& f) { return f.material->color.a; }, 1, 0, onMaterial},
        {"image colour",
         [](F& f) {
             return Tweens::ColorTo(f.image, {1, 0, 1}, 1);
         },
         [](F& f) { return f.image->color.g; }, 1, 0, onImage},
        {"image fade", [](F& f) { return Tweens::Fade(f.image, 0, 1); },
         [](F& f) { return f.image->color.a; }, 1, 0, onImage},
        {"fill amount", [](F& f) { return Tweens::FillAmount(f.image, 0.8f, 1); },
         [](F& f) { return f.image->fillAmount; }, 0, 0.8f, onImage},
        {"anchored position",
         [](F& f) {
             return Tweens::AnchorPos(f.rect, {1500, 0}, 1);
         },
         [](F& f) { return f.rect->anchoredPosition().x; }, 100, 1500, onRect},
        {"anchored x", [](F& f) { return Tweens::AnchorPosX(f.rect, -100, 1); },
         [](F& f) { return f.rect->anchoredPosition().x; }, 100, -100, onRect},
        {"anchored y", [](F& f) { return Tweens::AnchorPosY(f.rect, 600, 1); },
         [](F& f) { return f.rect->anchoredPosition().y; }, 200, 600, onRect},
    };
    for (const ShortcutCase& c : cases) {
        TearDown();
        SetUp();
        Tween tween = c.start(*this);
        EXPECT_EQ(tween.target(), c.target(*this)) << c.name;
        Frames(30);
        // Out-quad reaches three quarters of the way at half time.
        EXPECT_NEAR(c.read(*this), c.from + 0.75f * (c.to - c.from), 1e-3f) << c.name;
        Frames(30);
        EXPECT_EQ(c.read(*this), c.to) << c.name;
        EXPECT_FALSE(tween.IsActive()) << c.name;
    }
}

TEST_F(TweenShortcuts, SingleAxisTweensOfOneTransformRunTogether) {
    Tweens::MoveX(piece, 20.0f, 1.0f);
    Tweens::MoveZ(piece, 0.0f, 0.5f);
    Tweens::LocalMoveY(piece, 0.0f, 1.0f);
    Frames(60);
    EXPECT_EQ(piece->position(), Vector3(20.0f, 0.0f, 0.0f));
}

TEST_F(TweenShortcuts, AMaterialTweenEndsWhenTheMaterialIsReleased) {
    int completions = 0;
    Tween fade = Tweens::Fade(material.get(), 0.0f, 1.0f).OnComplete([&] { ++completions; });
    Frames(10);
    material.reset();
    Frames(60);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenShortcuts, KillingAnImagesTweensLeavesOtherTargetsPlaying) {
    Tween fill = Tweens::FillAmount(image, 1.0f, 1.0f);
    Tween colour = Tweens::ColorTo(image, Color::red(), 1.0f);
    Tween slide = Tweens::AnchorPosX(rect, 0.0f, 1.0f);
    Frames(10);
    EXPECT_EQ(Tweens::Kill(image, true), 2);
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(image->color, Color::red());
    EXPECT_TRUE(slide.IsActive());
}

}  // namespace
