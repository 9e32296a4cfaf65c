#include "game/scoring/match_scoring.h"

#include <algorithm>
#include <cstdio>

#include "game/persistence/saved_data.h"

namespace game {

MatchScoring::Match MatchScoring::Score(const std::vector<AreaCount>& areas) {
    Match match;
    for (const AreaCount& area : areas) {
        match.correctBalls += area.correctBalls;
        match.capacity += area.capacity;
    }
    if (match.capacity > 0) {
        const float ratio =
            static_cast<float>(match.correctBalls) / static_cast<float>(match.capacity);
        match.ratio = std::clamp(ratio, 0.0f, 1.0f);
    }
    return match;
}

int MatchScoring::FaceIndex(float ratio) {
    if (ratio >= kThreeStarRatio) return 2;
    if (ratio >= kTwoStarRatio) return 1;
    return 0;
}

int MatchScoring::Stars(float ratio) {
    if (ratio >= kThreeStarRatio) return 3;
    if (ratio >= kTwoStarRatio) return 2;
    return kMinimumStars;
}

std::string MatchScoring::PercentageText(float percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(percent));
    return text;
}

bool MatchScoring::KeepBestStars(SavedData& record, int level, int stars) {
    const int index = level - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= record._CompleteLevels.size()) {
        return false;
    }
    int& stored = record._CompleteLevels[static_cast<std::size_t>(index)]._StarsAcquired;
    if (stars <= stored) return false;
    stored = stars;
    return true;
}

}  // namespace game
