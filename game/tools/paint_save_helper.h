#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

class PaintableTexture;

namespace game {

// Gives a piece's paint a stable save name (the piece's parent name and its
// own), so the painted piece and its copies on show (the gallery, the map)
// find the same paint. The painted piece saves it when its level is
// finished; a display copy loads it on its first frame.
class PaintSaveHelper : public engine::MonoBehaviour {
public:
    std::string _ParentName;
    std::string _SaveName;
    // True on the piece that is painted and saved, false on a copy that only
    // shows the saved paint.
    bool _SaveFrom = true;

    void Awake() override;
    void Start() override;

    void SaveTexture();
    // The name the paint is saved under, known before the helper wakes.
    std::string PaintName() const;

private:
    engine::Ref<PaintableTexture> texture;
};

}  // namespace game
