#include "services/paint/paint_coat.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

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

// A fill from every reached texel at once, nearest first: each gap texel
// keeps the reached texel nearest to it that a neighbour offers, so the
// colours meet half way between spots as the eye expects, in one pass over
// the texture however many gaps there are.
bool PaintCoat::CloseGaps(const std::vector<std::uint8_t>& reach, int width, Color32 bare,
                          std::vector<Color32>& pixels) const {
    const std::size_t texels = sums_.size();
    if (texels == 0 || width <= 0 || reach.size() != texels || pixels.size() != texels) {
        return false;
    }
    const int height = static_cast<int>(texels) / width;
    const auto isGap = [&](std::size_t texel) {
        return reach[texel] != kUnseen && sums_[texel].weight <= 0.0f && pixels[texel] == bare;
    };
    const auto distance = [width](int from, int to) {
        const float dx = static_cast<float>(from % width - to % width);
        const float dy = static_cast<float>(from / width - to / width);
        return dx * dx + dy * dy;
    };
    constexpr int kNone = -1;
    std::vector<int> source(texels, kNone);
    std::vector<float> best(texels, std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
    const auto eachNeighbour = [width, height](int texel, auto&& visit) {
        const int x = texel % width, y = texel / width;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                visit(static_cast<std::size_t>(ny * width + nx));
            }
        }
    };
    // Only the reached texels on a gap's border start the fill.
    for (std::size_t texel = 0; texel < texels; ++texel) {
        if (sums_[texel].weight <= 0.0f) continue;
        source[texel] = static_cast<int>(texel);
        best[texel] = 0.0f;
        bool borders = false;
        eachNeighbour(static_cast<int>(texel),
                      [&](std::size_t next) { borders = borders || isGap(next); });
        if (borders) frontier.emplace(0.0f, static_cast<int>(texel));
    }
    while (!frontier.empty()) {
        const auto [reached, texel] = frontier.top();
        frontier.pop();
        if (reached > best[static_cast<std::size_t>(texel)]) continue;
        const int from = source[static_cast<std::size_t>(texel)];
        eachNeighbour(texel, [&](std::size_t next) {
            if (!isGap(next)) return;
            const float d = distance(from, static_cast<int>(next));
            if (d >= best[next]) return;
            best[next] = d;
            source[next] = from;
            frontier.emplace(d, static_cast<int>(next));
        });
    }
    bool changed = false;
    for (std::size_t texel = 0; texel < texels; ++texel) {
        if (sums_[texel].weight > 0.0f || source[texel] == kNone) continue;
        const Color32 colour = pixels[static_cast<std::size_t>(source[texel])];
        changed = changed || pixels[texel] != colour;
        pixels[texel] = colour;
    }
    return changed;
}
