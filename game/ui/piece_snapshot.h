#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace game {

// The picture of the finished piece on the result card: the piece drawn by
// the game's own renderer, seen face on from above as it stands presented,
// on the colour of the frame it is shown in. The card then shows the very
// paint the gallery keeps.
class PieceSnapshot : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> _Picture;
    // The picture's side in pixels.
    int _Resolution = 384;
    // The frame's colour: the piece's soft edges blend into it, and the
    // picture's own edge does not show.
    engine::Color _Ground = engine::Color::white();
    // Room round the piece, as a share of its half size.
    float _Margin = 0.06f;

    // Draws `piece` into the picture and shows it; with no renderer that
    // can draw offscreen the picture is hidden and false returned.
    bool Take(engine::Transform* piece);
    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};

}  // namespace game
