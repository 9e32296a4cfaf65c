#include "services/purchasing/purchase_dialog.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "services/purchasing/purchasing.h"
#include "services/simulation/overlay_canvas.h"
#include "services/simulation/overlay_singleton.h"

using namespace engine;

namespace {

Button* AddLabelledButton(RectTransform* parent, const char* name, const char* label,
                          Vector2 position, Color color) {
    RectTransform* rect =
        OverlayCanvas::AddRect(parent, name, {0.5f, 0}, {0.5f, 0}, {340, 130}, position);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->sprite = SpriteFactory::RoundedRect();
    image->type = Image::Type::Sliced;
    image->color = color;
    OverlayCanvas::AddLabel(OverlayCanvas::AddRect(rect, "Label", {0, 0}, {1, 1}, {0, 0}), 48,
                            Color::white())
        ->text = label;
    return rect->gameObject()->AddComponent<Button>();
}

}  // namespace

PurchaseDialog* PurchaseDialog::Ensure() {
    return OverlaySingleton<PurchaseDialog>::Ensure(
        "PurchaseDialog", OverlayCanvas::Layer::Purchase, &PurchaseDialog::Build);
}

PurchaseDialog* PurchaseDialog::instance() { return OverlaySingleton<PurchaseDialog>::Get(); }

bool PurchaseDialog::shown() const { return panel_ && panel_->activeSelf(); }

Button* PurchaseDialog::buyButton() const { return buy_.get(); }

Button* PurchaseDialog::cancelButton() const { return cancel_.get(); }

const Text* PurchaseDialog::productText() const { return product_.get(); }

void PurchaseDialog::Build() {
    RectTransform* shade = OverlayCanvas::AddRect(gameObject()->transformAs<RectTransform>(),
                                                  "Shade", {0, 0}, {1, 1}, {0, 0});
    shade->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    panel_ = shade->gameObject();

    RectTransform* box =
        OverlayCanvas::AddRect(shade, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 700});
    auto* boxImage = box->gameObject()->AddComponent<Image>();
    boxImage->sprite = SpriteFactory::RoundedRect();
    boxImage->type = Image::Type::Sliced;
    boxImage->color = Color(0.97f, 0.97f, 0.99f, 1.0f);

    const Color ink(0.15f, 0.16f, 0.2f, 1.0f);
    OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(box, "Title", {0, 1}, {1, 1}, {-60, 110}, {0, -90}), 56, ink)
        ->text = "Confirm purchase";
    product_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(box, "Product", {0, 1}, {1, 1}, {-80, 200}, {0, -260}), 44, ink);
    price_ = OverlayCanvas::AddLabel(
        OverlayCanvas::AddRect(box, "Price", {0, 0}, {1, 0}, {-80, 90}, {0, 250}), 52, ink);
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
