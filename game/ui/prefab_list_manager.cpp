#include "game/ui/prefab_list_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

void PrefabListManager::FillImgs() {
    // A put-away still pending from a close just before would hide the list
    // that is opening again.
    CancelInvoke(kDisableParent);
    gameObject()->SetActive(true);
    for (const ImageFills& fill : _Imgs) {
        if (!fill.img) continue;
        Tweens::Kill(fill.img.get());
        Tweens::FillAmount(fill.img.get(), 1.0f, fill.timeToFill);
    }
}

void PrefabListManager::EmptyImgs(bool disableParent) {
    for (const ImageFills& fill : _Imgs) {
        if (!fill.img) continue;
        Tweens::Kill(fill.img.get());
        Tweens::FillAmount(fill.img.get(), 0.0f, fill.timeToFill);
    }
    if (!disableParent) return;
    // With no image to wait for, the list goes at once.
    if (_Imgs.empty()) {
        DisableParent();
        return;
    }
    Invoke([this] { DisableParent(); }, _Imgs.front().timeToEmpty, kDisableParent);
}

void PrefabListManager::DisableParent() { gameObject()->SetActive(false); }

}  // namespace game
