#include "services/paint/paint_coat.h"

#include <algorithm>
#include <deque>

using namespace engine;

namespace {

std::uint8_t Channel(float sum, float weight) {
    return static_cast<std::uint8_t>(std::clamp(sum / weight, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void PaintCoat::Begin(std::size_t texels) { sums_.assign(texels, Sums{}); }

void PaintCoat::End() {
    sums_.clear();
    sums_.shrink_to_fit();
}

Color32 PaintCoat::Lay(std::size_t texel, const Color& colour, float weight, bool preview) {
    Sums sums = sums_[texel];
    const float w = std::clamp(weight, 0.0f, 1.0f);
    sums.r += std::clamp(colour.r, 0.0f, 1.0f) * w;
    sums.g += std::clamp(colour.g, 0.0f, 1.0f) * w;
    sums.b += std::clamp(colour.b, 0.0f, 1.0f) * w;
    sums.a += std::clamp(colour.a, 0.0f, 1.0f) * w;
    sums.weight += w;
    if (!preview) sums_[texel] = sums;
    if (sums.weight <= 0.0f) return {255, 255, 255, 255};
    return {Channel(sums.r, sums.weight), Channel(sums.g, sums.weight),
            Channel(sums.b, sums.weight), Channel(sums.a, sums.weight)};
}

// A breadth-first fill from every reached texel at once: each gap texel is
// reached first from its nearest painted texel and takes its colour, in one
// pass over the texture however many gaps there are.
bool PaintCoat::CloseGaps(const std::vector<std::uint8_t>& reach, int width,
                          std::vector<Color32>& pixels) const {
    if (sums_.empty() || width <= 0 || reach.size() != sums_.size() ||
        pixels.size() != sums_.size()) {
        return false;
    }
    const int height = static_cast<int>(pixels.size()) / width;
    std::vector<std::uint8_t> done(sums_.size(), 0);
    std::deque<int> frontier;
    for (std::size_t texel = 0; texel < sums_.size(); ++texel) {
        if (sums_[texel].weight <= 0.0f) continue;
        done[texel] = 1;
        frontier.push_back(static_cast<int>(texel));
    }
    bool changed = false;
    while (!frontier.empty()) {
        const int texel = frontier.front();
        frontier.pop_front();
        const int x = texel % width, y = texel / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const auto next = static_cast<std::size_t>(ny * width + nx);
                if (done[next] != 0 || reach[next] == kUnseen) continue;
                done[next] = 1;
                const Color32 colour = pixels[static_cast<std::size_t>(texel)];
                changed = changed || pixels[next] != colour;
                pixels[next] = colour;
                frontier.push_back(static_cast<int>(next));
            }
        }
    }
    return changed;
}
