#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/interface_stamp.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// What the groups and masks above an element impose on it.
struct BranchState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

BranchState EnterObject(const GameObject& object, BranchState state) {
    const CanvasGroup* group = object.GetComponent<CanvasGroup>();
    if (group != nullptr && group->isActiveAndEnabled()) {
        state.alpha = group->ignoreParentGroups ? group->alpha : state.alpha * group->alpha;
        state.blocksRaycasts =
            group->blocksRaycasts && (group->ignoreParentGroups || state.blocksRaycasts);
    }
    const RectMask2D* mask = object.GetComponent<RectMask2D>();
    const auto* rect = ComponentCast<RectTransform>::From(object.transform());
    if (mask != nullptr && mask->isActiveAndEnabled() && rect != nullptr) {
        const Rect bounds = rect->worldRect();
        state.clip = state.clipped ? Rect::Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    return state;
}

// Visits the live graphics of a branch in drawing order.
template <class Visit>
void WalkGraphics(const Transform* node, BranchState state, Visit&& visit) {
    const GameObject* object = node->gameObject();
    if (!object->activeInHierarchy()) return;
    state = EnterObject(*object, state);
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (graphic->isActiveAndEnabled()) visit(*graphic, state);
    }
    for (const Transform* child : node->children()) WalkGraphics(child, state, visit);
}

void UpdateTree(const Transform* node) {
    if (const auto* rect = ComponentCast<RectTransform>::From(node)) rect->UpdateLayout();
    for (const Transform* child : node->children()) UpdateTree(child);
}

void LayoutPass(const Transform* node, int axis) {
    const GameObject* object = node->gameObject();
    if (!object->activeInHierarchy()) return;
    ContentSizeFitter* fitter = object->GetComponent<ContentSizeFitter>();
    if (fitter != nullptr && fitter->isActiveAndEnabled()) fitter->SetLayout(axis);
    LayoutGroup* group = object->GetComponent<LayoutGroup>();
    if (group != nullptr && group->isActiveAndEnabled()) group->SetLayout(axis);
    for (const Transform* child : node->children()) LayoutPass(child, axis);
}

Color32 Tinted(Color32 color, const Color& factor) {
    auto channel = [](std::uint8_t value, float scale) {
        return static_cast<std::uint8_t>(std::lround(Mathf::Clamp(value * scale, 0.0f, 255.0f)));
    };
    return {channel(color.r, factor.r), channel(color.g, factor.g), channel(color.b, factor.b),
            channel(color.a, factor.a)};
}

UIDrawBatch& TargetBatch(UIDrawList& list, const Texture2D* texture, const BranchState& state) {
    int x = 0, y = 0, width = 0, height = 0;
    if (state.clipped) {
        x = static_cast<int>(std::floor(state.clip.xMin()));
        y = static_cast<int>(std::floor(state.clip.yMin()));
        width = static_cast<int>(std::ceil(state.clip.xMax())) - x;
        height = static_cast<int>(std::ceil(state.clip.yMax())) - y;
    }
    if (!list.batches.empty()) {
        UIDrawBatch& last = list.batches.back();
        if (last.texture == texture && last.clipX == x && last.clipY == y &&
            last.clipWidth == width && last.clipHeight == height) {
            return last;
        }
    }
    UIDrawBatch& batch = list.batches.emplace_back();
    batch.texture = texture;
    batch.clipX = x;
    batch.clipY = y;
    batch.clipWidth = width;
    batch.clipHeight = height;
    return batch;
}

void AppendGraphic(UIDrawList& list, const VertexHelper& vh, const Matrix4x4& toScreen,
                   const Color& factor, const BranchState& state) {
    const bool tinted = !(factor == Color::white());
    std::vector<UIVertex> placed = vh.vertices();
    for (UIVertex& vertex : placed) {
        const Vector3 point = toScreen.MultiplyPoint3x4(Vector3(vertex.position));
        vertex.position = {point.x, point.y};
        if (tinted) vertex.color = Tinted(vertex.color, factor);
    }
    const auto& runs = vh.runs();
    const auto& indices = vh.indices();
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::size_t end = run + 1 < runs.size()
                                    ? static_cast<std::size_t>(runs[run + 1].firstIndex)
                                    : indices.size();
        const std::size_t begin = static_cast<std::size_t>(runs[run].firstIndex);
        if (begin >= end) continue;
        UIDrawBatch& batch = TargetBatch(list, runs[run].texture, state);
        for (std::size_t i = begin; i < end; ++i) {
            batch.vertices.push_back(placed[static_cast<std::size_t>(indices[i])]);
        }
    }
}

bool FullyClipped(const BranchState& state) {
    return state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f);
}

}  // namespace

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>::From(transform());
}

float Canvas::ComputeScaleFactor(Vector2 screenSize, Vector2 referenceResolution,
                                 float matchWidthOrHeight) {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float widthLog = std::log2(screenSize.x / referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(widthLog, heightLog, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    }
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (expand) {
        return Mathf::Min(ComputeScaleFactor(screen, referenceResolution, 0.0f),
                          ComputeScaleFactor(screen, referenceResolution, 1.0f));
    }
    return ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* node = transform()->parent(); node != nullptr; node = node->parent()) {
        const Canvas* above = node->gameObject()->GetComponent<Canvas>();
        if (above != nullptr && above->isActiveAndEnabled()) return false;
    }
    return true;
}

void Canvas::OnEngineEnable() {
    if (rectTransform() == nullptr) {
        Debug::LogError("Canvas on '" + gameObject()->name +
                            "' needs a RectTransform (create it with "
                            "GameObject::Create<RectTransform>); it draws nothing",
                        this);
    } else if (isRootCanvas()) {
        // Elements placed right after creation already land on screen.
        FitToScreen();
    }
    Registry().emplace_back(this);
    Runtime::SetResetHook("ui-canvases", [] { Registry().clear(); });
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) { Canvas::BuildDrawList(list); });
}

void Canvas::OnEngineDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& ref) { return !ref || ref.get() == this; });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : Registry()) {
        Canvas* canvas = ref.get();
        if (canvas != nullptr && canvas->isActiveAndEnabled() &&
            canvas->rectTransform() != nullptr && canvas->isRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

bool Canvas::FitToScreen() {
    RectTransform* rect = rectTransform();
    const float scale = scaleFactor();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Vector3 wantedScale{scale, scale, scale};
    bool changed = false;
    if (!(rect->localScale() == wantedScale)) {
        rect->SetLocalScale(wantedScale);
        changed = true;
    }
    const std::uint64_t writes = RectTransform::layoutWrites();
    if (!(rect->pivot() == Vector2{0.5f, 0.5f})) rect->SetPivot({0.5f, 0.5f});
    if (!(rect->sizeDelta() == screen / scale)) rect->SetSizeDelta(screen / scale);
    if (!(rect->anchoredPosition() == screen * 0.5f)) rect->SetAnchoredPosition(screen * 0.5f);
    return changed || RectTransform::layoutWrites() != writes;
}

InterfaceStamp Canvas::UpdateLayout() {
    const InterfaceStamp before = InterfaceStamp::Of(*this);
    if (before.layout == settledLayout_) return before;
    const std::uint64_t writes = RectTransform::layoutWrites();
    const bool fitted = FitToScreen();
    UpdateTree(transform());
    for (int axis = 0; axis < 2; ++axis) LayoutPass(transform(), axis);
    // A pass may move what a later one reads (a fitter sized after its group
    // was placed), so only a pass that changed nothing settles the canvas.
    if (!fitted && RectTransform::layoutWrites() == writes) {
        settledLayout_ = before.layout;
        return before;
    }
    settledLayout_ = 0;
    return InterfaceStamp::Of(*this);
}

void Canvas::ForceUpdateCanvases() { UpdatedHitStamp(); }

// Canvases never nest (a nested one is laid out by its root), so each is
// laid out on its own.
std::uint64_t Canvas::UpdatedHitStamp() {
    const std::vector<Canvas*> roots = RootCanvases();
    std::uint64_t hits = InterfaceStamp::Mix(InterfaceStamp::kSeed, roots.size());
    for (Canvas* canvas : roots) hits = InterfaceStamp::Mix(hits, canvas->UpdateLayout().hits);
    return hits;
}

void Canvas::BuildInto(UIDrawList& list) const {
    VertexHelper vh;
    WalkGraphics(transform(), {}, [&](const Graphic& graphic, const BranchState& state) {
        const RectTransform* rect = graphic.rectTransform();
        if (rect == nullptr || state.alpha <= 0.0f || FullyClipped(state)) return;
        vh.Clear();
        vh.SetTexture(graphic.mainTexture());
        graphic.PopulateMesh(vh);
        if (vh.currentIndexCount() == 0) return;
        Color factor = graphic.tint();
        factor.a *= state.alpha;
        AppendGraphic(list, vh, rect->localToWorldMatrix(), factor, state);
    });
}

void Canvas::BuildDrawList(UIDrawList& list) {
    ForceUpdateCanvases();
    for (const Canvas* canvas : RootCanvases()) canvas->BuildInto(list);
}

std::vector<RaycastResult> Canvas::RaycastAll(Vector2 screenPoint) {
    ForceUpdateCanvases();
    return RaycastLaidOut(screenPoint);
}

std::vector<RaycastResult> Canvas::RaycastLaidOut(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    int depth = 0;
    for (const Canvas* canvas : RootCanvases()) {
        WalkGraphics(canvas->transform(), {}, [&](Graphic& graphic, const BranchState& state) {
            ++depth;
            if (!graphic.raycastTarget || !state.blocksRaycasts) return;
            if (state.clipped && !state.clip.Contains(screenPoint)) return;
            if (!graphic.Raycast(screenPoint)) return;
            RaycastResult hit;
            hit.gameObject = graphic.gameObject();
            hit.graphic = &graphic;
            hit.sortingOrder = canvas->sortingOrder;
            hit.depth = depth;
            hit.screenPosition = screenPoint;
            hits.push_back(hit);
        });
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.depth > b.depth;
    });
    return hits;
}

}  // namespace engine
