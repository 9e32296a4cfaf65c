#pragma once

namespace game {

// How far the melt or the clean of a level has come, and when the button that
// ends the stage is due. The melt counts the balls sunk into the piece, the
// clean the balls the cleaning tool swept away, both out of the balls in
// play when the stage began. Plain counts in, ratio out; the level
// controller feeds it and shows the result.
class StageProgress {
public:
    enum class Stage { None, Melt, Clean };

    // The shares of the stage at which its button shows: Clean after the
    // melt, Finish after the clean.
    static constexpr float kCleanBtnShare = 0.7f;
    static constexpr float kFinishBtnShare = 0.8f;
    // A ball sunk this far counts as melted.
    static constexpr float kMeltedShare = 0.4f;

    // The stage starts over with `balls` balls to melt or to clean.
    void StartMelt(int balls);
    void StartClean(int balls);
    // Neither stage is followed any more and the counts are gone.
    void Stop();

    // What one ball sunk by `sunkShare` adds to the melt: a whole ball from
    // kMeltedShare on, its share below.
    static float MeltedWorth(float sunkShare);
    // The melt as counted this frame: the worth of the balls summed.
    void SetMelted(float melted);
    // The cleaning tool swept one more ball.
    void CountCleaned();

    Stage stage() const { return stage_; }
    // Melted or cleaned, and out of how many.
    float done() const;
    float total() const { return total_; }
    // Done over total, unclamped; 0 with no balls, where the share is
    // undefined: the bar stays empty and the button waits.
    float ratio() const;
    // The ratio as the bar shows it, 0..1.
    float barFill() const;
    // The followed stage has come far enough for its button.
    bool buttonDue() const;

private:
    Stage stage_ = Stage::None;
    float total_ = 0.0f;
    float melted_ = 0.0f;
    float cleaned_ = 0.0f;
};

}  // namespace game
