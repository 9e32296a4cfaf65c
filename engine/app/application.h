#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The phone platforms stay in the list so that the game's platform branches
// compile; on this build the player is always LinuxPlayer.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

struct ApplicationOptions {
    // No window and no link handler: links are only recorded.
    bool headless = true;
    // Where the player's data lives; empty for the XDG data folder.
    std::string dataDir;
    // The assets folder; empty to look for it (see Application::ResolveDataPath).
    std::string assetsDir;
};

// The running program: its folders, its platform, frame rate wish, quitting,
// and the link opener.
class Application {
public:
    // Settles the data and assets folders from the options without touching
    // either, so that the install can be checked before any file of the
    // player's is.
    static void UseFolders(const ApplicationOptions& options);
    // Settles the folders, checks the assets folder, creates the data folder,
    // takes its lock, removes temporary files a killed run left there, opens
    // the log file and loads the preferences. False (after one clear log
    // line) when the assets folder cannot be used (the data folder is then
    // not touched), the data folder cannot be created or another instance
    // holds it.
    static bool Initialize(const ApplicationOptions& options);
    // The assets folder settled by UseFolders is a folder that can be read;
    // false after one log line naming it.
    static bool CheckAssetsFolder();
    // Runs the quit sequence if it has not run, closes the log file and
    // gives up the data folder's lock.
    static void Shutdown();

    // The lock file that keeps a second instance off the data folder.
    static constexpr const char* kLockFileName = "marblecast.lock";
    // The data folder's folder of saved paint; its stale temporary files go
    // at start-up, as the data folder's own do.
    static constexpr const char* kPaintFolderName = "paint";

    // Records that something the player expects on disk is not there: a save
    // that failed or was held back. The first reason of the run is kept, for
    // a headless run to end with a failure status and this line. Starting up
    // clears it; resetting the runtime does not.
    static void ReportUnsavedData(std::string_view reason);
    // Empty when every save of the run reached the disk.
    static const std::string& unsavedDataReason();

    // The player's data folder (save file, preferences, log).
    static const std::string& persistentDataPath();
    // The assets folder (levels, built-in resources).
    static const std::string& dataPath();
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isHeadless();
    static std::string version();

    // Frames per second the real-time runner paces to; zero or less leaves
    // the pace to the display.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // True until the quit sequence has run.
    static bool isPlaying();
    // Asks the runner to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    // The quit sequence, once per run: OnApplicationQuit to every behaviour,
    // then the preferences are written.
    static void FinishPlaying();

    // Opens an http or https link in the desktop's browser; anything else is
    // refused with one log line. Headless, accepted links are only recorded.
    // False too when the link handler cannot be started.
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& openedUrls();
    // Hands later links to `program` (looked up on PATH) in place of
    // xdg-open, in headless runs too: where a test sees what a player sees
    // when the desktop has no working link handler. A reset goes back to
    // xdg-open, headless runs only recording.
    static void SetLinkOpener(std::string program);
    // The links whose handler has since exited with a failure; a handler
    // still running is not waited for.
    static std::vector<std::string> TakeFailedLinks();
    // Waits for every link handler started so far to exit.
    static void WaitForLinkOpeners();

    // --data-dir when given, else $XDG_DATA_HOME/marblecast, else
    // ~/.local/share/marblecast; empty when there is no home folder either.
    static std::filesystem::path ResolvePersistentDataPath(std::string_view dataDirOption);
    // The option when given, else $MARBLECAST_ASSETS, else an assets folder
    // installed next to the program, else the source tree's assets folder.
    static std::filesystem::path ResolveDataPath(std::string_view assetsDirOption);
};

}  // namespace engine
