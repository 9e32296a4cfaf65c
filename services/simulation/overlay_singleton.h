#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "services/simulation/overlay_canvas.h"

// Each simulated SDK shows one overlay view (an ad, a store dialog, a rating
// prompt, an audio ad's logo). It is made on first use, on a persistent
// canvas of its own, and made again when a runtime reset has destroyed it.
template <class View>
class OverlaySingleton {
public:
    // The view, made, built by `build` and then published if there is none.
    static View* Ensure(const char* name, OverlayCanvas::Layer layer, void (View::*build)()) {
        if (!instance_) {
            View* view = OverlayCanvas::Create(name, layer)->template AddComponent<View>();
            (view->*build)();
            instance_ = view;
        }
        return instance_.get();
    }
    // The view if it has been made and still lives.
    static View* Get() { return instance_.get(); }

private:
    static inline engine::Ref<View> instance_;
};
