#pragma once

class SceneBuilder;
namespace game {
class SoundManager;
}  // namespace game

// The game's sound: the sound manager with its music and effects sources and
// the clips it plays, all synthesised so the game ships no sound files.
class SoundBuilder {
public:
    static game::SoundManager* Build(SceneBuilder& scene);
};
