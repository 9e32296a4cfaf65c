#include "services/purchasing/purchase_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "services/purchasing/purchasing.h"

namespace {

// Above the game's interface and the ad overlay: a store dialog is modal.
constexpr int kSortingOrder = 30100;

Ref<PurchaseDialog>& Instance() {
    static Ref<PurchaseDialog> instance;
    return instance;
}

RectTransform* RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

RectTransform* AddChild(RectTransform* parent, const char* name, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 size, Vector2 position = {}) {
    RectTransform* rect = RectOf(GameObject::Create<RectTransform>(name, parent));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* AddText(RectTransform* rect, int fontSize, Color color) {
    auto* text = rect->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    text->raycastTarget = false;
    return text;
}

Button* AddLabelledButton(RectTransform* parent, const char* name, const char* label,
                          Vector2 position, Color color) {
    RectTransform* rect = AddChild(parent, name, {0.5f, 0}, {0.5f, 0}, {340, 130}, position);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->sprite = SpriteFactory::RoundedRect();
    image->type = Image::Type::Sliced;
    image->color = color;
    AddText(AddChild(rect, "Label", {0, 0}, {1, 1}, {0, 0}), 48, Color::white())->text = label;
    return rect->gameObject()->AddComponent<Button>();
}

}  // namespace

PurchaseDialog* PurchaseDialog::Ensure() {
    if (!Instance()) {
        GameObject* object = GameObject::Create<RectTransform>("PurchaseDialog");
        Object::DontDestroyOnLoad(object);
        object->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
        PurchaseDialog* dialog = object->AddComponent<PurchaseDialog>();
        dialog->Build();
        Instance() = dialog;
    }
    return Instance().get();
}

PurchaseDialog* PurchaseDialog::instance() { return Instance().get(); }

bool PurchaseDialog::shown() const { return panel_ && panel_->activeSelf(); }

Button* PurchaseDialog::buyButton() const { return buy_.get(); }

Button* PurchaseDialog::cancelButton() const { return cancel_.get(); }

const Text* PurchaseDialog::productText() const { return product_.get(); }

void PurchaseDialog::Build() {
    RectTransform* shade = AddChild(RectOf(gameObject()), "Shade", {0, 0}, {1, 1}, {0, 0});
    shade->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    panel_ = shade->gameObject();

    RectTransform* box = AddChild(shade, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 700});
    auto* boxImage = box->gameObject()->AddComponent<Image>();
    boxImage->sprite = SpriteFactory::RoundedRect();
    boxImage->type = Image::Type::Sliced;
    boxImage->color = Color(0.97f, 0.97f, 0.99f, 1.0f);

    const Color ink(0.15f, 0.16f, 0.2f, 1.0f);
    AddText(AddChild(box, "Title", {0, 1}, {1, 1}, {-60, 110}, {0, -90}), 56, ink)->text =
        "Confirm purchase";
    product_ = AddText(AddChild(box, "Product", {0, 1}, {1, 1}, {-80, 200}, {0, -260}), 44, ink);
    price_ = AddText(AddChild(box, "Price", {0, 0}, {1, 0}, {-80, 90}, {0, 250}), 52, ink);
    cancel_ = AddLabelledButton(box, "CancelButton", "Cancel", {-200, 110},
                                Color(0.55f, 0.57f, 0.62f, 1.0f));
    buy_ = AddLabelledButton(box, "BuyButton", "Buy", {200, 110}, Color(0.2f, 0.62f, 0.35f, 1.0f));
    cancel_->onClick.AddListener([] { Purchasing::AnswerConfirmation(false); });
    buy_->onClick.AddListener([] { Purchasing::AnswerConfirmation(true); });
    Refresh();
}

void PurchaseDialog::LateUpdate() { Refresh(); }

void PurchaseDialog::Refresh() {
    const Product* product = Purchasing::awaitingConfirmation();
    if (panel_->activeSelf() != (product != nullptr)) panel_->SetActive(product != nullptr);
    if (product == nullptr) return;
    product_->text =
        product->metadata.localizedTitle + "\n" + product->metadata.localizedDescription;
    price_->text = product->metadata.localizedPriceString;
}
