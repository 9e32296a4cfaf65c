#include "app/autoplay/colour_matcher.h"

#include <cmath>
#include <limits>

#include "engine/math/vector3.h"

using namespace engine;

namespace {

// Rounds of matching and re-estimating the colours in use; two settle it.
constexpr int kRounds = 3;
// Tints closer than this to the common tone say nothing about their colour.
constexpr float kFlat = 1e-4f;

Vector3 Rgb(const Color& c) { return Vector3(c.r, c.g, c.b); }

Vector3 Mean(const std::vector<Vector3>& points) {
    Vector3 sum = Vector3::zero();
    for (const Vector3& p : points) sum += p;
    return points.empty() ? sum : sum * (1.0f / static_cast<float>(points.size()));
}

// How badly `departure` fails to point along `direction`: 0 when it does
// exactly, 2 when it points the other way.
float Misfit(Vector3 departure, Vector3 direction) {
    const float a = departure.magnitude();
    const float b = direction.magnitude();
    if (a < kFlat || b < kFlat) return 1.0f;
    return 1.0f - Vector3::Dot(departure, direction) / (a * b);
}

// Without departures to go by (one region, or one colour): its chroma, the
// way it leans away from its own grey.
int ByChroma(Vector3 tint, const std::vector<Vector3>& colours) {
    const auto chroma = [](Vector3 c) {
        const float grey = (c.x + c.y + c.z) / 3.0f;
        return c - Vector3(grey, grey, grey);
    };
    int best = 0;
    float bestMisfit = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const float misfit = Misfit(chroma(tint), chroma(colours[i]));
        if (misfit < bestMisfit) {
            bestMisfit = misfit;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Coordinate descent from one first guess of the colours in use: match each
// departure, re-estimate the common tone of the matched colours, again.
std::vector<int> Refine(const std::vector<Vector3>& tone, const std::vector<Vector3>& wheel,
                        Vector3 usedTone, float& misfit) {
    const Vector3 common = Mean(tone);
    std::vector<int> match(tone.size(), 0);
    for (int round = 0; round < kRounds; ++round) {
        misfit = 0.0f;
        for (std::size_t t = 0; t < tone.size(); ++t) {
            const Vector3 departure = tone[t] - common;
            if (departure.magnitude() < kFlat) {
                match[t] = ByChroma(tone[t], wheel);
                continue;
            }
            float best = std::numeric_limits<float>::max();
            for (std::size_t c = 0; c < wheel.size(); ++c) {
                const float fit = Misfit(departure, wheel[c] - usedTone);
                if (fit < best) {
                    best = fit;
                    match[t] = static_cast<int>(c);
                }
            }
            misfit += best;
        }
        std::vector<Vector3> inUse;  // one entry per region, as the tints are
        for (int index : match) inUse.push_back(wheel[static_cast<std::size_t>(index)]);
        usedTone = Mean(inUse);
    }
    return match;
}

}  // namespace

std::vector<int> ColourMatcher::Match(const std::vector<Color>& tints,
                                      const std::vector<Color>& colours) {
    if (colours.empty()) return std::vector<int>(tints.size(), -1);
    std::vector<Vector3> tone, wheel;
    for (const Color& t : tints) tone.push_back(Rgb(t));
    for (const Color& c : colours) wheel.push_back(Rgb(c));
    // Two first guesses: each tint's own chroma, and every colour of the
    // wheel in use (unused slots may be blank). The better fit wins.
    std::vector<Vector3> byChroma;
    for (const Vector3& t : tone)
        byChroma.push_back(wheel[static_cast<std::size_t>(ByChroma(t, wheel))]);
    float chromaMisfit = 0.0f, everyMisfit = 0.0f;
    std::vector<int> first = Refine(tone, wheel, Mean(byChroma), chromaMisfit);
    std::vector<int> second = Refine(tone, wheel, Mean(wheel), everyMisfit);
    return chromaMisfit <= everyMisfit ? first : second;
}
