#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace engine {
class Transform;
}  // namespace engine

// `marblecast --icons DIR`: the game's icon is its first piece as a player
// finishes it. While the scripted player plays level 1, this waits for the
// result card's picture of the finished piece, then draws that same piece
// face on at each icon size (DIR/marblecast-<N>.png) on a clear ground and
// quits. The picture is the game's own drawing, so the icon follows the look
// of the pieces whenever it is made again.
class IconPainter : public engine::MonoBehaviour {
public:
    // The desktop's usual icon sizes, 16 to 512 pixels a side.
    static const std::vector<int>& Sizes();
    // The size the window shows in the task bar and the window switcher.
    static constexpr int kWindowIconSize = 128;
    // Where the icons lie in the assets folder.
    static std::string AssetsFolder();
    // The file of one size in `folder`.
    static std::string FileName(const std::string& folder, int size);

    // Makes `folder` if need be; false after one line on stderr when it
    // cannot be written to, before anything is played.
    static bool PrepareFolder(const std::string& folder);
    // Puts a painter into the run; it outlives scene loads.
    static IconPainter* Begin(const std::string& folder);

    void Update() override;

    // Every size written.
    bool written() const { return written_; }

private:
    bool PaintAll(engine::Transform* piece);
    bool Paint(engine::Transform* piece, int size);

    std::string folder_;
    bool done_ = false;
    bool written_ = false;
};
