// The scripted player's colour matching, once per level at its start: every
// region's tint against the wheel's colours, for levels of 8 to 11 colours
// with one region each on the lilac floor, and for 11 regions against the
// eight colours a wheel shows. Goal: under a millisecond each, so a level
// of any number of colours starts at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/autoplay/colour_matcher.h"
#include "engine/math/color.h"

using namespace engine;

namespace {

const std::vector<Color> kBallColours = {
    {0.910f, 0.271f, 0.235f, 1.0f}, {0.953f, 0.604f, 0.118f, 1.0f}, {0.969f, 0.820f, 0.231f, 1.0f},
    {0.239f, 0.702f, 0.420f, 1.0f}, {0.122f, 0.710f, 0.690f, 1.0f}, {0.227f, 0.482f, 0.878f, 1.0f},
    {0.557f, 0.357f, 0.847f, 1.0f}, {0.941f, 0.424f, 0.659f, 1.0f}, {0.604f, 0.416f, 0.267f, 1.0f},
    {0.957f, 0.945f, 0.918f, 1.0f}, {0.231f, 0.216f, 0.263f, 1.0f}};
const Color kLilac{0.92f, 0.88f, 0.97f, 1.0f};
constexpr float kRegionTint = 0.16f;
constexpr int kWheelSlots = 8;

std::vector<Color> Tints(int colours) {
    std::vector<Color> tints;
    for (int colour = 0; colour < colours; ++colour) {
        tints.push_back(
            Color::Lerp(kLilac, kBallColours[static_cast<std::size_t>(colour)], kRegionTint));
    }
    return tints;
}

void BM_MatchEveryColourOnTheWheel(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const std::vector<Color> tints = Tints(colours);
    const std::vector<Color> wheel(kBallColours.begin(), kBallColours.begin() + colours);
    for (auto _ : state) benchmark::DoNotOptimize(ColourMatcher::Match(tints, wheel));
}
BENCHMARK(BM_MatchEveryColourOnTheWheel)->DenseRange(8, 11)->Unit(benchmark::kMicrosecond);

void BM_MatchMoreColoursThanTheWheelShows(benchmark::State& state) {
    const std::vector<Color> tints = Tints(static_cast<int>(state.range(0)));
    const std::vector<Color> wheel(kBallColours.begin(), kBallColours.begin() + kWheelSlots);
    for (auto _ : state) benchmark::DoNotOptimize(ColourMatcher::Match(tints, wheel));
}
BENCHMARK(BM_MatchMoreColoursThanTheWheelShows)->DenseRange(9, 11)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
