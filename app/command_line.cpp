#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "engine/app/application.h"

using namespace engine;

namespace {

const std::set<std::string> kValuedOptions = {
    "--frames",      "--data-dir",        "--assets",        "--seed",
    "--level",       "--complete-levels", "--screenshot",    "--autoplay",
    "--screenshots", "--icons",           "--autoplay-shape"};
// Options followed by any number of values, none included.
const std::set<std::string> kListOptions = {"--check-levels"};
// --help and --version are answered before anything else is looked at.
const std::set<std::string> kFlags = {"--headless", "--verbose", "--demo-scene"};

// A whole number from `lowest` to `highest`, in words a player can act on.
CLI::Validator WholeNumber(long long lowest, long long highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            const std::string tooLarge =
                "\"" + text + "\" is too large (at most " + std::to_string(highest) + ")";
            const std::string tooSmall =
                "\"" + text + "\" is too small (at least " + std::to_string(lowest) + ")";
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, failure] = std::from_chars(text.data(), end, value);
            if (failure == std::errc::result_out_of_range) {
                return text.front() == '-' ? tooSmall : tooLarge;
            }
            if (failure != std::errc() || stop != end) {
                return "expected a whole number, got \"" + text + "\"";
            }
            if (value > highest) return tooLarge;
            if (value < lowest) return tooSmall;
            return {};
        },
        std::to_string(lowest) + ".." + std::to_string(highest));
}

void DescribeOptions(CLI::App& cli, GameOptions& options) {
    constexpr long long kLargestInt = std::numeric_limits<int>::max();
    cli.set_version_flag("--version", Application::version());
    cli.add_flag("--headless", options.headless,
                 "Run without window or sound, in deterministic time");
    cli.add_option("--frames", options.frames, "Frames to run headless (or before --screenshot)")
        ->check(WholeNumber(1, kLargestInt))
        ->capture_default_str();
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the save, preferences and log (default: "
                   "$XDG_DATA_HOME/marblecast or ~/.local/share/marblecast)");
    cli.add_option("--assets", options.assetsDir,
                   "Assets folder (default: $MARBLECAST_ASSETS, else the built-in one)");
    cli.add_option("--seed", options.seed, "Seed of the random stream (default: 1)")
        ->check(WholeNumber(0, std::numeric_limits<std::uint32_t>::max()));
    cli.add_option("--level", options.level,
                   "Start the run at level N (the saved progress changes only when a level "
                   "is finished)")
        ->check(WholeNumber(1, kLargestInt));
    cli.add_option("--check-levels", options.checkLevelFiles,
                   "Check level files (the built-in ones when none is given): a line per "
                   "level, exit 1 when any is bad")
        ->expected(0, CLI::detail::expected_max_vector_size)
        ->type_name("[FILE...]");
    cli.add_flag("--verbose", options.verbose,
                 "Print every log line, not only warnings and errors (all go to the log file)");
    cli.add_option("--complete-levels", options.completeLevels,
                   "Debug: complete N levels through the level flow, print the level reached "
                   "and exit (0 only prints it)")
        ->check(WholeNumber(0, kLargestInt));
    cli.add_flag("--demo-scene", options.demoScene,
                 "Show the rendering showcase (a lit mould, 2,000 balls, particles, a panel)");
    cli.add_option("--autoplay", options.autoplay,
                   "The scripted player plays N levels (headless, or in the window to watch) "
                   "and prints one line per level")
        ->check(WholeNumber(1, kLargestInt));
    cli.add_option("--autoplay-shape", options.autoplayShape,
                   "With --autoplay: before the first level the scripted player opens the shop "
                   "and picks its shape K (0 is the first)")
        ->check(WholeNumber(0, kLargestInt));
    cli.add_option("--screenshot", options.screenshot,
                   "Draw one frame offscreen (after --frames frames of the game), write it as "
                   "PNG to FILE and exit");
    cli.add_option("--screenshots", options.screenshots,
                   "With --autoplay headless: write a PNG of each stage of each level to DIR "
                   "(levelNN_filled.png ... levelNN_gallery.png)");
    cli.add_option("--icons", options.icons,
                   "Draw the game's icon (level 1's piece as the scripted player finishes it) "
                   "at the desktop's icon sizes into DIR (marblecast-16.png ... "
                   "marblecast-512.png) and exit");
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The mistakes CLI11 words in its own way or lets through: a missing or
// empty value, an option taken as a value, an option given twice, an
// unknown option, a stray word. Empty when there are none.
std::string CommonMistake(const std::vector<std::string>& arguments) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty() || argument.front() != '-') {
            return "unexpected argument " + Quoted(argument) + " (every value follows its option)";
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (kValuedOptions.count(name) == 0 && kFlags.count(name) == 0 &&
            kListOptions.count(name) == 0) {
            return "unknown option " + Quoted(name) + " (see --help)";
        }
        if (!seen.insert(name).second) return name + " is given twice";
        if (kListOptions.count(name) != 0) {
            while (i + 1 < arguments.size() && arguments[i + 1].rfind('-', 0) != 0) ++i;
            continue;
        }
        if (kValuedOptions.count(name) == 0) continue;
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        if (!value) return name + " needs a value";
        if (value->empty()) return name + " needs a value, not an empty one";
        if (value->rfind("--", 0) == 0) {
            return name + " needs a value, not the option " + Quoted(*value);
        }
    }
    return {};
}

int Refuse(const std::string& reason) {
    std::fprintf(stderr, "marblecast: %s\n", reason.c_str());
    return CommandLine::kBadUsage;
}

}  // namespace

std::variant<GameOptions, int> CommandLine::Parse(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    GameOptions options;
    CLI::App cli{"Marblecast: pour coloured balls into a carved mould and match the picture."};
    DescribeOptions(cli, options);
    // Help and version first, so that they work on any command line.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "--version") {
            try {
                cli.parse(std::vector<std::string>{argument});
            } catch (const CLI::ParseError& done) {
                return cli.exit(done);
            }
        }
    }
    if (const std::string mistake = CommonMistake(arguments); !mistake.empty()) {
        return Refuse(mistake);
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return Refuse(error.what());
    }
    options.framesGiven = cli.count("--frames") > 0;
    options.levelGiven = cli.count("--level") > 0;
    options.completeLevelsGiven = cli.count("--complete-levels") > 0;
    options.checkLevels = cli.count("--check-levels") > 0;
    if (options.autoplayShape >= 0 && options.autoplay == 0) {
        return Refuse("--autoplay-shape needs --autoplay (the scripted player picks the shape)");
    }
    return options;
}
