#include "engine/ui/interface_stamp.h"

#include <bit>
#include <functional>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/type_table.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

class Hasher {
public:
    void Add(std::uint64_t value) { hash_ = InterfaceStamp::Mix(hash_, value); }
    void Add(const void* pointer) {
        Add(static_cast<std::uint64_t>(std::bit_cast<std::uintptr_t>(pointer)));
    }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 2)); }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(Vector2 value) {
        Add(value.x);
        Add(value.y);
    }
    template <class Enum>
    void AddEnum(Enum value) {
        Add(static_cast<int>(value));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = InterfaceStamp::kSeed;
};

// What a component class is, as far as the fingerprint cares; worked out
// once per class.
enum Kind : unsigned {
    kGraphic = 1u << 0,
    kText = 1u << 1,
    kImage = 1u << 2,
    kLayoutElement = 1u << 3,
    kLayoutGroup = 1u << 4,
    kLinearGroup = 1u << 5,
    kGridGroup = 1u << 6,
    kFitter = 1u << 7,
    kCanvasGroup = 1u << 8,
    kCanvas = 1u << 9,
    kMask = 1u << 10,
};

unsigned KindOf(const Component& component) {
    thread_local TypeTable<unsigned> known;
    const std::type_info* type = &typeid(component);
    if (const unsigned* kind = known.Find(type)) return *kind;
    const Component* c = &component;
    unsigned kind = 0;
    if (dynamic_cast<const Graphic*>(c) != nullptr) kind |= kGraphic;
    if (dynamic_cast<const Text*>(c) != nullptr) kind |= kText;
    if (dynamic_cast<const Image*>(c) != nullptr) kind |= kImage;
    if (dynamic_cast<const LayoutElement*>(c) != nullptr) kind |= kLayoutElement;
    if (dynamic_cast<const LayoutGroup*>(c) != nullptr) kind |= kLayoutGroup;
    if (dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(c) != nullptr) kind |= kLinearGroup;
    if (dynamic_cast<const GridLayoutGroup*>(c) != nullptr) kind |= kGridGroup;
    if (dynamic_cast<const ContentSizeFitter*>(c) != nullptr) kind |= kFitter;
    if (dynamic_cast<const CanvasGroup*>(c) != nullptr) kind |= kCanvasGroup;
    if (dynamic_cast<const Canvas*>(c) != nullptr) kind |= kCanvas;
    if (dynamic_cast<const RectMask2D*>(c) != nullptr) kind |= kMask;
    known.Insert(type, kind);
    return kind;
}

void AddText(Hasher& hash, const Text& text) {
    hash.Add(static_cast<std::uint64_t>(std::hash<std::string>{}(text.text)));
    hash.Add(text.font.get());
    hash.Add(text.fontSize);
    hash.Add(text.lineSpacing);
    hash.AddEnum(text.horizontalOverflow);
    hash.AddEnum(text.verticalOverflow);
    hash.Add(text.resizeTextForBestFit);
    hash.Add(text.resizeTextMinSize);
    hash.Add(text.resizeTextMaxSize);
}

void AddLayoutGroup(Hasher& hash, const LayoutGroup& group, unsigned kind) {
    hash.Add(group.padding.left);
    hash.Add(group.padding.right);
    hash.Add(group.padding.top);
    hash.Add(group.padding.bottom);
    hash.AddEnum(group.childAlignment);
    if ((kind & kLinearGroup) != 0) {
        const auto& linear = static_cast<const HorizontalOrVerticalLayoutGroup&>(group);
        hash.Add(linear.spacing);
        hash.Add(linear.childForceExpandWidth);
        hash.Add(linear.childForceExpandHeight);
        hash.Add(linear.childControlWidth);
        hash.Add(linear.childControlHeight);
        hash.Add(linear.reverseArrangement);
    }
    if ((kind & kGridGroup) != 0) {
        const auto& grid = static_cast<const GridLayoutGroup&>(group);
        hash.Add(grid.cellSize);
        hash.Add(grid.spacing);
        hash.AddEnum(grid.startCorner);
        hash.AddEnum(grid.startAxis);
        hash.AddEnum(grid.constraint);
        hash.Add(grid.constraintCount);
    }
}

void AddLayoutElement(Hasher& hash, const LayoutElement& element) {
    hash.Add(element.ignoreLayout);
    hash.Add(element.minWidth);
    hash.Add(element.minHeight);
    hash.Add(element.preferredWidth);
    hash.Add(element.preferredHeight);
    hash.Add(element.flexibleWidth);
    hash.Add(element.flexibleHeight);
}

void AddCanvas(Hasher& hash, const Canvas& canvas) {
    hash.AddEnum(canvas.scaleMode);
    hash.Add(canvas.referenceResolution);
    hash.Add(canvas.matchWidthOrHeight);
    hash.Add(canvas.expand);
    hash.Add(canvas.constantScaleFactor);
    hash.Add(canvas.sortingOrder);
}

void AddRect(Hasher& hash, const Transform& node) {
    if (const RectTransform* rect = ComponentCast<RectTransform>::From(&node)) {
        const Rect r = rect->rect();
        hash.Add(Vector2{r.x, r.y});
        hash.Add(Vector2{r.width, r.height});
    }
}

struct Walk {
    Hasher layout;
    Hasher hits;
    // Live graphics met so far: a hit's depth counts every one drawn before.
    int graphics = 0;
};

// Adds what the hit test reads of one live component; true when the node
// takes part in hit testing at all.
bool AddHitPart(Walk& walk, const Component& component, unsigned kind) {
    if ((kind & kGraphic) != 0) {
        ++walk.graphics;
        const auto& graphic = static_cast<const Graphic&>(component);
        if (!graphic.raycastTarget) return false;
        walk.hits.Add(&component);
        walk.hits.Add(walk.graphics);
        return true;
    }
    if ((kind & kCanvasGroup) != 0) {
        const auto& group = static_cast<const CanvasGroup&>(component);
        walk.hits.Add(&component);
        walk.hits.Add(group.blocksRaycasts);
        walk.hits.Add(group.ignoreParentGroups);
        return true;
    }
    if ((kind & (kMask | kCanvas)) != 0) {
        walk.hits.Add(&component);
        if ((kind & kCanvas) != 0)
            walk.hits.Add(static_cast<const Canvas&>(component).sortingOrder);
        return true;
    }
    return false;
}

void AddLayoutPart(Hasher& hash, const Component& component, unsigned kind) {
    if ((kind & kText) != 0) AddText(hash, static_cast<const Text&>(component));
    if ((kind & kImage) != 0) {
        const auto& image = static_cast<const Image&>(component);
        hash.Add(image.preferredWidth());
        hash.Add(image.preferredHeight());
    }
    if ((kind & kLayoutElement) != 0) {
        AddLayoutElement(hash, static_cast<const LayoutElement&>(component));
    }
    if ((kind & kLayoutGroup) != 0) {
        AddLayoutGroup(hash, static_cast<const LayoutGroup&>(component), kind);
    }
    if ((kind & kFitter) != 0) {
        const auto& fitter = static_cast<const ContentSizeFitter&>(component);
        hash.AddEnum(fitter.horizontalFit);
        hash.AddEnum(fitter.verticalFit);
    }
    if ((kind & kCanvas) != 0) AddCanvas(hash, static_cast<const Canvas&>(component));
}

void AddBranch(Walk& walk, const Transform& node) {
    const GameObject* object = node.gameObject();
    walk.layout.Add(&node);
    walk.hits.Add(&node);
    // An inactive branch is neither laid out nor hit; its positions are
    // brought in step with their anchors when it is read or shown again.
    if (!object->activeInHierarchy()) return;
    const std::uint64_t placement = node.changeCount();
    walk.layout.Add(placement);
    AddRect(walk.layout, node);
    bool hitPart = false;
    for (const auto& component : object->components()) {
        walk.layout.Add(component.get());
        walk.layout.Add(component->isLive());
        walk.layout.Add(component->destroyPending());
        const unsigned kind = KindOf(*component);
        if (kind == 0) continue;
        AddLayoutPart(walk.layout, *component, kind);
        if (component->isLive() && !component->destroyPending()) {
            hitPart = AddHitPart(walk, *component, kind) || hitPart;
        }
    }
    if (hitPart) {
        walk.hits.Add(placement);
        AddRect(walk.hits, node);
    }
    walk.layout.Add(static_cast<std::uint64_t>(node.children().size()));
    for (const Transform* child : node.children()) AddBranch(walk, *child);
    // Where a branch ends matters to which groups and masks cover what.
    walk.hits.Add(&node);
}

}  // namespace

InterfaceStamp InterfaceStamp::Of(const Canvas& root) {
    Walk walk;
    walk.layout.Add(Screen::width());
    walk.layout.Add(Screen::height());
    AddBranch(walk, *root.transform());
    // The canvases after this one number their hits on from its graphics.
    walk.hits.Add(walk.graphics);
    return {walk.layout.value(), walk.hits.value()};
}

}  // namespace engine
