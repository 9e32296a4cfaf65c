#include "app/autoplay/colour_matcher.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/math/vector3.h"

using namespace engine;

namespace {

// Tints closer than this to each other are one tint (one colour).
constexpr float kSameTint = 1e-3f;
// Departures shorter than this say nothing about their colour.
constexpr float kFlat = 1e-4f;

Vector3 Rgb(const Color& c) { return Vector3(c.r, c.g, c.b); }

// How badly `departure` fails to point along `direction`: 0 when it does
// exactly, 2 when it points the other way; 1 when either is nothing.
float Misfit(Vector3 departure, Vector3 direction) {
    const float a = departure.magnitude();
    const float b = direction.magnitude();
    if (a < kFlat || b < kFlat) return 1.0f;
    return 1.0f - Vector3::Dot(departure, direction) / (a * b);
}

Vector3 Chroma(Vector3 c) {
    const float grey = (c.x + c.y + c.z) / 3.0f;
    return c - Vector3(grey, grey, grey);
}

// The regions' distinct tints, each with how many regions show it.
struct Tint {
    Vector3 tone;
    int regions = 0;
};

std::vector<Tint> DistinctTints(const std::vector<Vector3>& tones, std::vector<int>& tintOf) {
    std::vector<Tint> tints;
    for (const Vector3& tone : tones) {
        std::size_t found = 0;
        while (found < tints.size() && (tints[found].tone - tone).magnitude() > kSameTint) ++found;
        if (found == tints.size()) tints.push_back({tone, 0});
        ++tints[found].regions;
        tintOf.push_back(static_cast<int>(found));
    }
    return tints;
}

// How badly a choice of colours (one per distinct tint, all different) fits:
// each tint's departure from the regions' common tone against its colour's
// departure from the common tone of the chosen colours, both weighted by
// regions. With one tint only its chroma is there to go by.
float Misfit(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
             const std::vector<int>& choice) {
    if (tints.size() == 1) return Misfit(Chroma(tints[0].tone), Chroma(wheel[choice[0]]));
    Vector3 common = Vector3::zero(), used = Vector3::zero();
    float regions = 0.0f;
    for (std::size_t t = 0; t < tints.size(); ++t) {
        const float weight = static_cast<float>(tints[t].regions);
        common += tints[t].tone * weight;
        used += wheel[static_cast<std::size_t>(choice[t])] * weight;
        regions += weight;
    }
    common *= 1.0f / regions;
    used *= 1.0f / regions;
    float misfit = 0.0f;
    for (std::size_t t = 0; t < tints.size(); ++t) {
        misfit += Misfit(tints[t].tone - common, wheel[static_cast<std::size_t>(choice[t])] - used);
    }
    return misfit;
}

}  // namespace

std::vector<int> ColourMatcher::Match(const std::vector<Color>& tints,
                                      const std::vector<Color>& colours) {
    if (colours.empty()) return std::vector<int>(tints.size(), -1);
    std::vector<Vector3> tones, wheel;
    for (const Color& t : tints) tones.push_back(Rgb(t));
    for (const Color& c : colours) wheel.push_back(Rgb(c));
    std::vector<int> tintOf;
    const std::vector<Tint> distinct = DistinctTints(tones, tintOf);
    // Different tints are different colours: every way of giving each tint
    // a colour of its own is tried (a level has a handful of colours), or,
    // with more tints than colours, any colour.
    const bool ownColour = distinct.size() <= wheel.size();
    std::vector<int> choice(distinct.size(), 0), best;
    float bestMisfit = std::numeric_limits<float>::max();
    std::vector<bool> taken(wheel.size(), false);
    const std::function<void(std::size_t)> tryFrom = [&](std::size_t t) {
        if (t == distinct.size()) {
            const float misfit = Misfit(distinct, wheel, choice);
            if (misfit < bestMisfit) {
                bestMisfit = misfit;
                best = choice;
            }
            return;
        }
        for (std::size_t c = 0; c < wheel.size(); ++c) {
            if (ownColour && taken[c]) continue;
            taken[c] = true;
            choice[t] = static_cast<int>(c);
            tryFrom(t + 1);
            taken[c] = false;
        }
    };
    tryFrom(0);
    std::vector<int> match;
    for (int tint : tintOf) match.push_back(best[static_cast<std::size_t>(tint)]);
    return match;
}
