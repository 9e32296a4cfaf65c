#include "game/ui/confirmation_card.h"

#include "engine/core/game_object.h"

namespace game {

void ConfirmationCard::Open() { gameObject()->SetActive(true); }

void ConfirmationCard::Close() { gameObject()->SetActive(false); }

}  // namespace game
