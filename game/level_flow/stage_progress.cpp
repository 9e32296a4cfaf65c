/*
 * Follows one stage at a time: starting either clears both counts and fixes the total, and the
 * stage then decides which count feeds the ratio, the bar and the button.
 */
#include "game/level_flow/stage_progress.h"

#include <algorithm>

namespace game {

void StageProgress::StartMelt(int balls) {
    Stop();
    stage_ = Stage::Melt;
    total_ = static_cast<float>(balls);
}

void StageProgress::StartClean(int balls) {
    Stop();
    stage_ = Stage::Clean;
    total_ = static_cast<float>(balls);
}

void StageProgress::Stop() {
    stage_ = Stage::None;
    total_ = 0.0f;
    melted_ = 0.0f;
    cleaned_ = 0.0f;
}

float StageProgress::MeltedWorth(float sunkShare) {
    // Sunk by 0.25 a ball adds 0.25, but from 0.4 on it jumps to a whole 1.
    return sunkShare >= kMeltedShare ? 1.0f : sunkShare;
}

void StageProgress::SetMelted(float melted) { melted_ = melted; }

// Counted whatever the stage: the tool sweeps only while the clean runs, and
// the clean's start clears the count.
void StageProgress::CountCleaned() { cleaned_ += 1.0f; }

float StageProgress::done() const {
    switch (stage_) {
        case Stage::Melt:
            return melted_;
        case Stage::Clean:
            return cleaned_;
        case Stage::None:
            break;
    }
    return 0.0f;
}

float StageProgress::ratio() const { return total_ > 0.0f ? done() / total_ : 0.0f; }

float StageProgress::barFill() const { return std::clamp(ratio(), 0.0f, 1.0f); }

// With 20 balls the melt's button is due at a count of 14, the clean's at 16; with no balls the
// ratio stays 0, below both shares.
bool StageProgress::buttonDue() const {
    switch (stage_) {
        case Stage::Melt:
            return ratio() >= kCleanBtnShare;
        case Stage::Clean:
            return ratio() >= kFinishBtnShare;
        case Stage::None:
            break;
    }
    return false;
}

}  // namespace game
