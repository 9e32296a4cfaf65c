#pragma once

#include <array>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "services/rate_popup/rate_popup.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The rating prompt on screen: a question, five stars and a close control,
// on its own persistent canvas above the game. It shows itself while the
// rate popup is open (headless too, for an autoplay player to answer).
class RatePromptView : public engine::MonoBehaviour {
public:
    static RatePromptView* Ensure();
    static RatePromptView* instance();

    bool shown() const;
    // stars 1..RatePopup::kMaxStars
    engine::Button* starButton(int stars) const;
    engine::Button* closeButton() const;

    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    engine::Ref<engine::GameObject> panel_;
    std::array<engine::Ref<engine::Button>, RatePopup::kMaxStars> stars_;
    engine::Ref<engine::Button> close_;
};
