#pragma once

#include <string>
#include <vector>

namespace game {

struct SavedData;

// The rules that turn a finished level into its score: the share of the
// capacity filled with balls of the right colour, its face, its stars and
// the best stars kept per level.
class MatchScoring {
public:
    static constexpr float kThreeStarRatio = 0.85f;
    static constexpr float kTwoStarRatio = 0.6f;
    static constexpr int kMinimumStars = 1;

    // What one area of the mould holds: balls of its own colour, and room.
    struct AreaCount {
        int correctBalls = 0;
        int capacity = 0;
    };

    struct Match {
        int correctBalls = 0;
        int capacity = 0;
        float ratio = 0.0f;
    };

    // Correct balls over capacity, summed over the areas and clamped to
    // 0..1; 0 without capacity.
    static Match Score(const std::vector<AreaCount>& areas);
    // 2 for the happiest face, 1 for the middle one, 0 for the lowest band.
    static int FaceIndex(float ratio);
    static int Stars(float ratio);
    // The percentage with one decimal and a "%", the same on every device.
    static std::string PercentageText(float percent);
    // Raises the stored stars of `level` (1-based) to `stars`; true when the
    // record changed and wants saving. A lower or equal result, or a level
    // without a record, leaves it as it is.
    static bool KeepBestStars(SavedData& record, int level, int stars);
};

}  // namespace game
