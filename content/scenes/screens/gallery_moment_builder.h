#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace game {
class GalleryMoment;
}  // namespace game

// The screen over the gallery wall once a finished piece has landed: the
// title card at the top, the glow round the new piece's frame, its stars on
// a small badge pinned under it and the tap line at the bottom, all on a
// clear layer that takes a tap anywhere. The camera leaves a band free
// above and below the wall for the title and the tap line.
class GalleryMomentBuilder {
public:
    static game::GalleryMoment* Build(engine::Transform* canvas);
};
