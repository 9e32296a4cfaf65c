#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// What the player asked for on the command line.
struct GameOptions {
    static constexpr int kHeadlessFrames = 120;
    // Headless runs repeat exactly unless a seed is asked for.
    static constexpr std::uint32_t kHeadlessSeed = 1;

    bool headless = false;
    int frames = kHeadlessFrames;
    std::string dataDir;
    std::string assetsDir;
    std::uint32_t seed = kHeadlessSeed;
    // The level the run starts at (0: the saved one).
    int level = 0;
    // Check level files (the built-in ones when none is given) and exit.
    bool checkLevels = false;
    std::vector<std::string> checkLevelFiles;
    // Debug: finish this many levels one after the other, then exit; 0 only
    // reports the saved level.
    int completeLevels = 0;
    // Plain log lines on the terminal too, not only in the log file.
    bool verbose = false;
    // The rendering showcase instead of the game.
    bool demoScene = false;
    // Draw offscreen after --frames frames, write this PNG and exit.
    std::string screenshot;
    // The scripted player plays this many levels, then the program exits.
    int autoplay = 0;
    // With --autoplay: a picture of each stage of each level, in this folder.
    std::string screenshots;
    // With --autoplay: the shop's entry the player picks before the first
    // level (-1: none, the saved shape stays).
    int autoplayShape = -1;
    // Draw the game's icon at the desktop's sizes into this folder and exit.
    std::string icons;

    bool framesGiven = false;
    bool levelGiven = false;
    bool completeLevelsGiven = false;
};

// Reads the command line. Every mistake gets one line of our own on stderr
// and the exit code kBadUsage, before anything else happens.
class CommandLine {
public:
    // Also for a data or assets folder that cannot be used: the player has
    // to change the command line.
    static constexpr int kBadUsage = 2;

    // The options, or the exit code when the run ends here (help, version,
    // a mistake).
    static std::variant<GameOptions, int> Parse(int argc, char** argv);
};
