#include "content/scenes/screens/shop_builder.h"

#include <algorithm>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/scenes/screens/fill_item_icons.h"
#include "content/scenes/screens/screen_style.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "game/ui/fill_prefab_item.h"
#include "game/ui/prefab_list_manager.h"
#include "game/ui/shop_manager.h"
#include "game/ui/ui_manager.h"

using namespace engine;
using namespace game;

namespace {

// Three tiles a row across a card 900 wide: 45 units of card on either side.
constexpr int kColumns = 3;
const Vector2 kTileSize(250.0f, 300.0f);
constexpr float kTileGap = 30.0f;
constexpr float kCardWidth = 900.0f;
// The title's band above the tiles and the card's margin below them.
constexpr float kHeaderHeight = 260.0f;
constexpr float kFooterHeight = 50.0f;
constexpr float kTitleY = -100.0f;
constexpr float kHintY = -190.0f;
constexpr int kCardCorner = 48;
constexpr int kTileCorner = 36;
const Vector2 kIconSize(150.0f, 150.0f);
const Vector2 kRingSize(200.0f, 200.0f);
constexpr float kRingThickness = 0.1f;
constexpr float kPictureY = 30.0f;
constexpr float kNameY = -112.0f;
const Vector2 kCloseSize(120.0f, 120.0f);
const Vector2 kBadgeSize(68.0f, 68.0f);
// The card's shadow lies this far under it.
const Vector2 kShadowDrop(0.0f, -12.0f);

// The tile's pale plate, and the ring that fills in round its picture as
// the card opens.
const Color kTilePlate(0.965f, 0.937f, 0.984f, 1.0f);
const Color kTileRing(0.878f, 0.820f, 0.957f, 1.0f);
// A locked tile is veiled in white.
const Color kLockVeil(1.0f, 1.0f, 1.0f, 0.7f);

// The first ring waits out the slide before the panel goes.
constexpr float kRingFillSeconds = 0.5f;

Image* LookOnly(Image* image) {
    image->raycastTarget = false;
    return image;
}

float CardHeight(int entries) {
    const int rows = (entries + kColumns - 1) / kColumns;
    return kHeaderHeight + rows * kTileSize.y + (rows > 0 ? (rows - 1) * kTileGap : 0.0f) +
           kFooterHeight;
}

// Where tile `index` stands, from the card's top centre: rows left to right,
// a short last row centred.
Vector2 TilePosition(int index, int entries) {
    const int row = index / kColumns;
    const int inRow = std::min(kColumns, entries - row * kColumns);
    const float rowWidth = inRow * kTileSize.x + (inRow - 1) * kTileGap;
    const float x =
        -0.5f * rowWidth + 0.5f * kTileSize.x + (index % kColumns) * (kTileSize.x + kTileGap);
    const float y = -kHeaderHeight - 0.5f * kTileSize.y - row * (kTileSize.y + kTileGap);
    return Vector2(x, y);
}

// The mark of the shape in use: a violet frame round the tile and a check
// in a violet disc over its upper right corner.
GameObject* SelectedMark(RectTransform* tile) {
    RectTransform* mark = SceneBuilder::Stretched(FillPrefabItem::kSelectedChild, tile);
    Image* frame = LookOnly(SceneBuilder::AddImage(mark, ScreenStyle::kAccent));
    frame->sprite = SpriteFactory::RoundedRectFrame(kTileCorner, 8);
    frame->type = Image::Type::Sliced;
    RectTransform* badge = SceneBuilder::Element("Badge", mark, Vector2(1.0f, 1.0f),
                                                 Vector2(-14.0f, -14.0f), kBadgeSize);
    LookOnly(SceneBuilder::AddImage(badge, ScreenStyle::kAccent))->sprite =
        SpriteFactory::Circle(128);
    LookOnly(ScreenStyle::Picture(badge, "Check", ScreenStyle::kCentre, Vector2::zero(),
                                  kBadgeSize * 0.6f, Color::white(),
                                  SpriteFactory::GetIcon(SpriteFactory::Icon::Check)));
    return ScreenStyle::Hidden(mark->gameObject());
}

GameObject* LockCover(RectTransform* tile) {
    RectTransform* cover = SceneBuilder::Stretched("Locked", tile);
    ScreenStyle::Rounded(cover, kLockVeil, kTileCorner)->raycastTarget = false;
    LookOnly(ScreenStyle::Picture(cover, "Lock", ScreenStyle::kCentre, Vector2(0.0f, kPictureY),
                                  Vector2(96.0f, 96.0f), ScreenStyle::kInk,
                                  SpriteFactory::GetIcon(SpriteFactory::Icon::Lock)));
    return ScreenStyle::Hidden(cover->gameObject());
}

// One tile: the whole tile takes the tap; the ring, the picture and the
// name are drawn on it.
FillPrefabItem* Tile(Transform* items, GameObject* fillItem, int index, int entries,
                     std::vector<PrefabListManager::ImageFills>& rings) {
    const std::string name = FillItemIcons::DisplayName(fillItem->name);
    RectTransform* tile = SceneBuilder::Element("Item_" + name, items, Vector2(0.5f, 1.0f),
                                                TilePosition(index, entries), kTileSize);
    Image* plate = ScreenStyle::Rounded(tile, kTilePlate, kTileCorner);
    auto* button = tile->gameObject()->AddComponent<Button>();
    button->targetGraphic = plate;
    Image* ring =
        LookOnly(SceneBuilder::AddImage(SceneBuilder::Element("Ring", tile, ScreenStyle::kCentre,
                                                              Vector2(0.0f, kPictureY), kRingSize),
                                        kTileRing));
    ring->sprite = SpriteFactory::Ring(256, kRingThickness);
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Image::Origin360::Top);
    ring->fillAmount = 0.0f;
    // The first ring's time to empty is the card's slide: the panel is put
    // away once the card is off the screen.
    rings.push_back({ring, kRingFillSeconds, rings.empty() ? ShopManager::kSlideSeconds : 0.5f});
    LookOnly(ScreenStyle::Picture(tile, "Icon", ScreenStyle::kCentre, Vector2(0.0f, kPictureY),
                                  kIconSize, FillItemIcons::TintFor(name),
                                  FillItemIcons::For(name)));
    Text* label = ScreenStyle::AddLabel(tile, "Name", name, ScreenStyle::kCentre,
                                        Vector2(0.0f, kNameY), Vector2(230.0f, 60.0f), 44);
    label->color = ScreenStyle::kInk;
    label->font = ScreenStyle::BoldFont();
    label->raycastTarget = false;

    auto* item = tile->gameObject()->AddComponent<FillPrefabItem>();
    item->_Prefab = fillItem;
    item->_LockedObj = LockCover(tile);
    item->_SelectedObj = SelectedMark(tile);
    button->onClick.AddPersistentCall(item, &FillPrefabItem::SelectPrefab);
    return item;
}

Button* CloseButton(Transform* card) {
    RectTransform* element = SceneBuilder::Element("ShopCloseBtn", card, Vector2(1.0f, 1.0f),
                                                   Vector2(-100.0f, kTitleY), kCloseSize);
    Button* close = SceneBuilder::AddButton(element, "", ScreenStyle::kWarning);
    close->GetComponent<Image>()->sprite = SpriteFactory::Circle(256);
    close->GetComponent<Image>()->type = Image::Type::Simple;
    LookOnly(ScreenStyle::Picture(element, "Cross", ScreenStyle::kCentre, Vector2::zero(),
                                  Vector2(60.0f, 60.0f), Color::white(),
                                  SpriteFactory::GetIcon(SpriteFactory::Icon::Cross)));
    return close;
}

}  // namespace

ShopBuilder::Parts ShopBuilder::Build(SceneBuilder& scene, Transform* canvas,
                                      const std::vector<Ref<GameObject>>& fillItems) {
    Parts parts;
    RectTransform* panel = SceneBuilder::Stretched("ShopPanel", canvas);
    // The veil takes every touch, so nothing of the level reacts under it.
    SceneBuilder::AddImage(panel, ScreenStyle::kVeil);
    parts.list = panel->gameObject()->AddComponent<PrefabListManager>();

    const int entries = static_cast<int>(fillItems.size());
    const Vector2 cardSize(kCardWidth, CardHeight(entries));
    // Off to the right until the Shapes button slides it in.
    RectTransform* card = SceneBuilder::Element("ItemPanel", panel, ScreenStyle::kCentre,
                                                Vector2(ShopManager::kHiddenX, 0.0f), cardSize);
    SceneBuilder::AddImage(card, Color(1.0f, 1.0f, 1.0f, 0.0f));
    RectTransform* shadow =
        SceneBuilder::Element("Shadow", card, ScreenStyle::kCentre, kShadowDrop, cardSize);
    ScreenStyle::Rounded(shadow, ScreenStyle::kShadow, kCardCorner)->raycastTarget = false;
    ScreenStyle::Rounded(SceneBuilder::Stretched("Face", card), Color::white(), kCardCorner);

    Text* title = ScreenStyle::AddLabel(card, "Title", "Shapes", ScreenStyle::kTop,
                                        Vector2(0.0f, kTitleY), Vector2(540.0f, 110.0f), 80);
    title->color = ScreenStyle::kInk;
    title->font = ScreenStyle::BoldFont();
    Text* hint =
        ScreenStyle::AddLabel(card, "Hint", "Pick the shape your balls pour in", ScreenStyle::kTop,
                              Vector2(0.0f, kHintY), Vector2(800.0f, 60.0f), 36);
    hint->color = ScreenStyle::kInk;
    parts.closeBtn = CloseButton(card);

    RectTransform* items = SceneBuilder::Stretched("FillItems", card);
    std::vector<PrefabListManager::ImageFills> rings;
    for (int i = 0; i < entries; ++i) {
        if (fillItems[static_cast<std::size_t>(i)]) {
            parts.entries.push_back(
                Tile(items, fillItems[static_cast<std::size_t>(i)].get(), i, entries, rings));
        }
    }
    parts.list->_Imgs = std::move(rings);

    parts.manager = scene.Root("ShopManager")->AddComponent<ShopManager>();
    parts.manager->_FillItemsParent = items;
    parts.manager->_ItemPanel = card;
    parts.manager->_CloseItemListBtn = parts.closeBtn;
    ScreenStyle::Hidden(panel->gameObject());
    return parts;
}

void ShopBuilder::Wire(const Parts& shop, Button& shapesBtn, UIManager& display) {
    shapesBtn.onClick.AddPersistentCall(shop.list, &PrefabListManager::FillImgs);
    shapesBtn.onClick.AddPersistentCall(shop.manager, &ShopManager::ShowItemPanel);
    shop.closeBtn->onClick.AddPersistentCall(shop.manager, &ShopManager::HideItemPanel);
    const Ref<PrefabListManager> list(shop.list);
    shop.closeBtn->onClick.AddListener([list] {
        if (list) list->EmptyImgs(true);
    });
    // Choosing a shape switches the display back to the colours.
    display._ColorBtn = shop.closeBtn;
}
