#include "engine/app/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/app/atomic_file.h"
#include "engine/app/player_prefs.h"
#include "engine/app/url_opener.h"
#include "engine/core/debug.h"
#include "engine/core/default_log_handler.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

constexpr std::size_t kLoggedUrlLength = 200;

struct ApplicationState {
    bool headless = true;
    bool pathsResolved = false;
    std::string persistentDataPath;
    std::string dataPath;
    int targetFrameRate = -1;
    bool playing = true;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    UrlOpener opener;
    // A handler chosen by SetLinkOpener, which runs even headless.
    bool openerChosen = false;
    // The open lock file while this run holds the data folder; -1 otherwise.
    int lockDescriptor = -1;
    std::string unsavedDataReason;
};

void ResetRunState();

ApplicationState& State() {
    static ApplicationState state;
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("Application", &ResetRunState);
        return true;
    }();
    (void)resetHookInstalled;
    return state;
}

// Folders and mode survive a reset; what one run asked for does not.
void ResetRunState() {
    ApplicationState& state = State();
    state.targetFrameRate = -1;
    state.playing = true;
    state.quitRequested = false;
    state.openedUrls.clear();
    // Only a chosen handler goes: it is a test's, quick to exit, while the
    // desktop's own may still be starting a browser.
    if (state.openerChosen) {
        state.opener.WaitForAll();
        state.opener = UrlOpener();
        state.openerChosen = false;
    }
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::filesystem::path HomeFolder() {
    const std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return {};
}

std::filesystem::path ExecutableFolder() {
    std::error_code failure;
    const std::filesystem::path executable =
        std::filesystem::read_symlink("/proc/self/exe", failure);
    return failure ? std::filesystem::path() : executable.parent_path();
}

// A folder named on the command line, made absolute; as given in the rare
// case that the working folder cannot be read.
std::filesystem::path Absolute(std::string_view path) {
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? std::filesystem::path(path) : absolute;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code failure;
    return !path.empty() && std::filesystem::is_directory(path, failure);
}

void ResolveDefaultPaths(ApplicationState& state) {
    if (state.pathsResolved) return;
    state.persistentDataPath = Application::ResolvePersistentDataPath({}).string();
    state.dataPath = Application::ResolveDataPath({}).string();
    state.pathsResolved = true;
}

// A refused link may hold anything; the log gets a short, printable copy.
std::string Printable(std::string_view text) {
    std::string printable;
    for (char c : text.substr(0, kLoggedUrlLength)) {
        const auto code = static_cast<unsigned char>(c);
        printable += code >= 0x20 && code < 0x7f ? c : '?';
    }
    if (text.size() > kLoggedUrlLength) printable += "...";
    return printable;
}

// What is wrong with the assets folder, empty when it can be used: it must
// be a folder that can be listed. (What it holds is checked by its readers:
// the levels, the cipher settings.)
std::string AssetsFolderProblem(const std::filesystem::path& folder) {
    std::error_code failure;
    if (!std::filesystem::exists(folder, failure)) return "there is no such folder";
    if (!IsFolder(folder)) return "it is not a folder";
    std::filesystem::directory_iterator listing(folder, failure);
    if (failure) return "it cannot be read: " + failure.message();
    return {};
}

bool CreateDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Debug::LogError("Application: no home folder to keep data in; pass --data-dir DIR");
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !IsFolder(folder)) {
        Debug::LogError("Application: cannot create the data folder " + folder.string() + ": " +
                        (failure ? failure.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

void ReleaseDataFolder(ApplicationState& state) {
    if (state.lockDescriptor < 0) return;
    ::close(state.lockDescriptor);
    state.lockDescriptor = -1;
}

// One instance per data folder: two would overwrite each other's saves. The
// lock is the system's, on an open file, so it goes with the process however
// the process ends and a stale lock file never keeps anyone out.
bool LockDataFolder(ApplicationState& state, const std::filesystem::path& folder) {
    ReleaseDataFolder(state);
    const std::filesystem::path lockFile = folder / Application::kLockFileName;
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        Debug::LogError("Application: cannot create the lock file " + lockFile.string() + ": " +
                        std::strerror(errno));
        return false;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(descriptor);
        Debug::LogError(reason == EWOULDBLOCK
                            ? "Application: another Marblecast is running on the data folder " +
                                  folder.string() + "; only one may use it at a time"
                            : "Application: cannot lock the data folder " + folder.string() + ": " +
                                  std::strerror(reason));
        return false;
    }
    state.lockDescriptor = descriptor;
    return true;
}

// Paint is written as the save is, through temporary files (see AtomicFile),
// so a run killed mid-write leaves them there too. Only a real folder is
// cleaned: through a link the files removed would be another folder's.
void RemoveStalePaintTemporaries(const std::filesystem::path& folder) {
    std::error_code failure;
    if (std::filesystem::symlink_status(folder, failure).type() !=
        std::filesystem::file_type::directory) {
        return;
    }
    AtomicFile::RemoveStaleTemporaries(folder);
}

}  // namespace

void Application::UseFolders(const ApplicationOptions& options) {
    ApplicationState& state = State();
    state.headless = options.headless;
    state.persistentDataPath = ResolvePersistentDataPath(options.dataDir).string();
    state.dataPath = ResolveDataPath(options.assetsDir).string();
    state.pathsResolved = true;
}

bool Application::Initialize(const ApplicationOptions& options) {
    ApplicationState& state = State();
    UseFolders(options);
    const std::filesystem::path dataFolder = state.persistentDataPath;
    ResetRunState();
    state.unsavedDataReason.clear();
    // Checked first, so that a broken install leaves the data folder as it was.
    if (!CheckAssetsFolder()) return false;
    if (!CreateDataFolder(dataFolder) || !LockDataFolder(state, dataFolder)) return false;
    AtomicFile::RemoveStaleTemporaries(dataFolder);
    RemoveStalePaintTemporaries(dataFolder / kPaintFolderName);
    const std::filesystem::path logFile = dataFolder / "marblecast.log";
    std::string logProblem;
    if (!Debug::defaultHandler().OpenLogFile(logFile, &logProblem)) {
        Debug::LogWarning("Application: cannot open the log file " + logFile.string() + " (" +
                          logProblem + "); this run keeps no log file");
    }
    PlayerPrefs::Open(dataFolder / "prefs.json");
    return true;
}

bool Application::CheckAssetsFolder() {
    const std::string& folder = State().dataPath;
    const std::string problem = AssetsFolderProblem(folder);
    if (problem.empty()) return true;
    Debug::LogError("Application: the assets folder " + folder + " cannot be used (" + problem +
                    "); pass --assets DIR");
    return false;
}

void Application::Shutdown() {
    FinishPlaying();
    State().opener.ReapFinished();
    Debug::defaultHandler().CloseLogFile();
    ReleaseDataFolder(State());
}

void Application::ReportUnsavedData(std::string_view reason) {
    std::string& kept = State().unsavedDataReason;
    if (kept.empty()) kept.assign(reason);
}

const std::string& Application::unsavedDataReason() { return State().unsavedDataReason; }

const std::string& Application::persistentDataPath() {
    ApplicationState& state = State();
    ResolveDefaultPaths(state);
    return state.persistentDataPath;
}

const std::string& Application::dataPath() {
    ApplicationState& state = State();
    ResolveDefaultPaths(state);
    return state.dataPath;
}

bool Application::isHeadless() { return State().headless; }

std::string Application::version() { return MARBLECAST_VERSION; }

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

bool Application::isPlaying() { return State().playing; }

void Application::Quit() { State().quitRequested = true; }

bool Application::quitRequested() { return State().quitRequested; }

void Application::FinishPlaying() {
    ApplicationState& state = State();
    if (!state.playing) return;
    state.playing = false;
    PlayerLoop::BroadcastApplicationQuit();
    PlayerPrefs::Save();
}

bool Application::OpenURL(std::string_view url) {
    if (!UrlOpener::IsOpenableUrl(url)) {
        Debug::LogWarning("Application.OpenURL: refused \"" + Printable(url) +
                          "\": only http and https links are opened");
        return false;
    }
    ApplicationState& state = State();
    state.openedUrls.emplace_back(url);
    if (state.headless && !state.openerChosen) {
        Debug::Log("Application.OpenURL (headless, not opened): " + std::string(url));
        return true;
    }
    return state.opener.Launch(url);
}

void Application::SetLinkOpener(std::string program) {
    ApplicationState& state = State();
    state.opener.WaitForAll();
    state.opener = UrlOpener(std::move(program));
    state.openerChosen = true;
}

std::vector<std::string> Application::TakeFailedLinks() { return State().opener.TakeFailed(); }

void Application::WaitForLinkOpeners() { State().opener.WaitForAll(); }

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

std::filesystem::path Application::ResolvePersistentDataPath(std::string_view dataDirOption) {
    if (!dataDirOption.empty()) return Absolute(dataDirOption);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const std::filesystem::path xdgDataHome = Environment("XDG_DATA_HOME");
    if (xdgDataHome.is_absolute()) return xdgDataHome / "marblecast";
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "marblecast";
}

std::filesystem::path Application::ResolveDataPath(std::string_view assetsDirOption) {
    if (!assetsDirOption.empty()) return Absolute(assetsDirOption);
    const std::string fromEnvironment = Environment("MARBLECAST_ASSETS");
    if (!fromEnvironment.empty()) return Absolute(fromEnvironment);
    const std::filesystem::path executableFolder = ExecutableFolder();
    if (!executableFolder.empty()) {
        for (const std::filesystem::path& installed :
             {executableFolder / "assets",
              executableFolder / ".." / "share" / "marblecast" / "assets"}) {
            if (IsFolder(installed)) return installed.lexically_normal();
        }
    }
    return std::filesystem::path(MARBLECAST_SOURCE_DIR) / "assets";
}

}  // namespace engine
