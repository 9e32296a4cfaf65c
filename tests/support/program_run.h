#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

// What one start of the built program did.
struct ProgramRun {
    int exitCode = -1;
    // The signal that ended it, 0 when it exited.
    int signal = 0;
    // The most memory it held at once, as sampled while it ran.
    long peakKilobytes = 0;
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// The memory high-water mark of a running process; 0 once it has ended.
inline long PeakKilobytesOf(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Starts the built program (its path comes from the build, MARBLECAST_BINARY)
// in `folder`, with the environment of the test minus the displays, plus
// `environment`; waits for it and reads what it printed.
inline ProgramRun RunBuiltProgram(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder,
                                  const std::map<std::string, std::string>& environment = {}) {
    const std::filesystem::path out = folder / "program.out";
    const std::filesystem::path err = folder / "program.err";
    std::vector<std::string> words = {MARBLECAST_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || environment.count(name) != 0) {
            continue;
        }
        variables.push_back(text);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    // In the sanitizer build the drivers' allocations left at exit (X11,
    // Mesa) would add lines and change the exit code; our own code's leaks
    // are found by the tests that run it in process.
    if (std::getenv("ASAN_OPTIONS") == nullptr) variables.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t child = 0;
    const int failure = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) return run;
    int status = 0;
    // Sampled while it runs: what the system reports once it ended also
    // counts the memory of this process, which the program started out in.
    for (;;) {
        run.peakKilobytes = std::max(run.peakKilobytes, PeakKilobytesOf(child));
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) break;
        ::usleep(1000);
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    run.out = read(out);
    run.err = read(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}
