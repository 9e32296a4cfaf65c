#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

// A fresh runtime with a portrait screen and helpers to put interface
// elements together.
class UiTest : public ::testing::Test {
public:
    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition;
        Vector2 sizeDelta{100.0f, 100.0f};
    };

protected:
    void SetUp() override {
        Runtime::Reset();
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Runtime::Reset();
        Screen::SetSize(540, 960);
    }

    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* object = GameObject::Create<RectTransform>(name);
        Canvas* canvas = object->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    static RectTransform* MakeRect(const std::string& name, Transform* parent,
                                   const Placement& placement) {
        GameObject* object = GameObject::Create<RectTransform>(name, parent);
        auto* rect = object->transformAs<RectTransform>();
        rect->SetAnchors(placement.anchorMin, placement.anchorMax);
        rect->SetPivot(placement.pivot);
        rect->SetSizeDelta(placement.sizeDelta);
        rect->SetAnchoredPosition(placement.anchoredPosition);
        return rect;
    }

    static Image* MakeImage(const std::string& name, Transform* parent,
                            const Placement& placement) {
        return MakeRect(name, parent, placement)->gameObject()->AddComponent<Image>();
    }

    static Rect ScreenRect(const RectTransform* rect) {
        Canvas::ForceUpdateCanvases();
        return rect->worldRect();
    }
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& label,
                           float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), tolerance) << label;
    EXPECT_NEAR(actual.yMin(), expected.yMin(), tolerance) << label;
    EXPECT_NEAR(actual.xMax(), expected.xMax(), tolerance) << label;
    EXPECT_NEAR(actual.yMax(), expected.yMax(), tolerance) << label;
}
