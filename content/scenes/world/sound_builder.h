#pragma once

class SceneBuilder;
class SoundManager;

// The game's sound: the sound manager with its music and effects sources and
// the clips it plays, all synthesised so the game ships no sound files.
class SoundBuilder {
public:
    static SoundManager* Build(SceneBuilder& scene);
};
