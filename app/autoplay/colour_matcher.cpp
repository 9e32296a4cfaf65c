#include "app/autoplay/colour_matcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/autoplay/cheapest_assignment.h"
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

Vector3 CommonTone(const std::vector<Tint>& tints) {
    Vector3 common = Vector3::zero();
    float regions = 0.0f;
    for (const Tint& tint : tints) {
        const float weight = static_cast<float>(tint.regions);
        common += tint.tone * weight;
        regions += weight;
    }
    return common * (1.0f / regions);
}

// The common tone of the colours a choice uses, each weighted by the regions
// of its tint.
Vector3 UsedTone(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                 const std::vector<int>& choice) {
    Vector3 used = Vector3::zero();
    float regions = 0.0f;
    for (std::size_t t = 0; t < tints.size(); ++t) {
        const float weight = static_cast<float>(tints[t].regions);
        used += wheel[static_cast<std::size_t>(choice[t])] * weight;
        regions += weight;
    }
    return used * (1.0f / regions);
}

// How badly a choice of colours (one per distinct tint, all different) fits:
// each tint's departure from the regions' common tone against its colour's
// departure from the common tone of the chosen colours, both weighted by
// regions. With one tint only its chroma is there to go by.
float Misfit(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
             const std::vector<int>& choice) {
    if (tints.size() == 1) return Misfit(Chroma(tints[0].tone), Chroma(wheel[choice[0]]));
    const Vector3 common = CommonTone(tints);
    const Vector3 used = UsedTone(tints, wheel, choice);
    float misfit = 0.0f;
    for (std::size_t t = 0; t < tints.size(); ++t) {
        misfit += Misfit(tints[t].tone - common, wheel[static_cast<std::size_t>(choice[t])] - used);
    }
    return misfit;
}

// The cheapest choice by a table of each tint's cost with each colour: an
// assignment, or, with more tints than colours, each tint's cheapest colour.
std::vector<int> CheapestChoice(const std::vector<std::vector<double>>& cost, bool ownColour) {
    if (ownColour) return CheapestAssignment::Solve(cost);
    std::vector<int> choice;
    for (const std::vector<double>& row : cost) {
        choice.push_back(static_cast<int>(std::min_element(row.begin(), row.end()) - row.begin()));
    }
    return choice;
}

// Far above any misfit: a colour a tint is not to have.
constexpr double kBarred = 1e9;

// The cheapest choice that gives tint `anchor` colour `colour`. The tints'
// differences from the anchor point the way their colours' differences
// from its colour do, whatever the common tones, so each other tint's cost
// depends on its own colour alone.
std::vector<int> ChoiceAnchoredOn(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                                  std::size_t anchor, std::size_t colour, bool ownColour) {
    std::vector<std::vector<double>> cost(tints.size(), std::vector<double>(wheel.size(), kBarred));
    cost[anchor][colour] = 0.0;
    for (std::size_t t = 0; t < tints.size(); ++t) {
        if (t == anchor) continue;
        for (std::size_t c = 0; c < wheel.size(); ++c) {
            cost[t][c] = Misfit(tints[t].tone - tints[anchor].tone, wheel[c] - wheel[colour]);
        }
    }
    return CheapestChoice(cost, ownColour);
}

// The cheapest choice when the colours in use are taken to share `used` as
// their common tone: then each tint's misfit depends on its own colour alone.
std::vector<int> ChoiceAround(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                              Vector3 used, bool ownColour) {
    const Vector3 common = CommonTone(tints);
    std::vector<std::vector<double>> cost(tints.size(), std::vector<double>(wheel.size()));
    for (std::size_t t = 0; t < tints.size(); ++t) {
        for (std::size_t c = 0; c < wheel.size(); ++c) {
            cost[t][c] = Misfit(tints[t].tone - common, wheel[c] - used);
        }
    }
    return CheapestChoice(cost, ownColour);
}

// A choice and how badly it fits.
struct Choice {
    std::vector<int> colours;
    float misfit = std::numeric_limits<float>::max();
};

// Rounds of choosing around the last choice's own common tone; at most
// this many, so that a choice swinging between two still ends.
constexpr int kSettleRounds = 16;

// From `choice`, chooses again around the common tone of the colours
// chosen until the choice settles; the best choice met on the way.
Choice SettledChoice(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                     std::vector<int> choice, bool ownColour) {
    Choice best;
    for (int round = 0; round < kSettleRounds; ++round) {
        const float misfit = Misfit(tints, wheel, choice);
        if (misfit < best.misfit) best = {choice, misfit};
        std::vector<int> next =
            ChoiceAround(tints, wheel, UsedTone(tints, wheel, choice), ownColour);
        if (next == choice) break;
        choice = std::move(next);
    }
    return best;
}

// The best settled choice over the first tint taking each colour in turn.
// With more tints than colours the first tint's own colour may be missing
// from the wheel, so every tint is tried as the anchor.
Choice BestSettledChoice(const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                         bool ownColour) {
    const std::size_t anchors = ownColour ? 1 : tints.size();
    Choice best;
    for (std::size_t anchor = 0; anchor < anchors; ++anchor) {
        for (std::size_t colour = 0; colour < wheel.size(); ++colour) {
            Choice settled = SettledChoice(
                tints, wheel, ChoiceAnchoredOn(tints, wheel, anchor, colour, ownColour), ownColour);
            if (settled.misfit < best.misfit) best = std::move(settled);
        }
    }
    return best;
}

// The choices one step from `choice`: two tints trading colours, or one tint
// taking a colour no other tint has (any other colour when colours may
// repeat).
std::vector<std::vector<int>> Neighbours(const std::vector<int>& choice, std::size_t colours,
                                         bool ownColour) {
    std::vector<std::vector<int>> near;
    std::vector<bool> taken(colours, false);
    for (int c : choice) taken[static_cast<std::size_t>(c)] = ownColour;
    for (std::size_t t = 0; t < choice.size(); ++t) {
        for (std::size_t other = t + 1; ownColour && other < choice.size(); ++other) {
            near.push_back(choice);
            std::swap(near.back()[t], near.back()[other]);
        }
        for (std::size_t c = 0; c < colours; ++c) {
            if (taken[c] || static_cast<int>(c) == choice[t]) continue;
            near.push_back(choice);
            near.back()[t] = static_cast<int>(c);
        }
    }
    return near;
}

// Steps to the best fitting neighbour while one fits better: the common
// tone of the colours in use moves with every choice, so the settled choice
// is checked against the whole misfit. The steps are bounded so that the
// work stays polynomial whatever the tints.
Choice Polished(Choice choice, const std::vector<Tint>& tints, const std::vector<Vector3>& wheel,
                bool ownColour) {
    const std::size_t steps = tints.size() * wheel.size();
    for (std::size_t step = 0; step < steps; ++step) {
        Choice better = choice;
        for (std::vector<int>& near : Neighbours(choice.colours, wheel.size(), ownColour)) {
            const float misfit = Misfit(tints, wheel, near);
            if (misfit < better.misfit) better = {std::move(near), misfit};
        }
        if (better.colours == choice.colours) break;
        choice = std::move(better);
    }
    return choice;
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
    if (distinct.empty()) return {};
    // Different tints are different colours, unless there are more tints
    // than colours.
    const bool ownColour = distinct.size() <= wheel.size();
    const Choice best =
        Polished(BestSettledChoice(distinct, wheel, ownColour), distinct, wheel, ownColour);
    std::vector<int> match;
    for (int tint : tintOf) match.push_back(best.colours[static_cast<std::size_t>(tint)]);
    return match;
}
