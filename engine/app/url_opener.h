#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hands links to the desktop's link handler. Only plain http and https links
// pass, and the handler is started with an argument vector, never through a
// shell, so nothing in a link can be run as a command.
class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open");

    // An absolute http(s) link with a host, made only of printable ASCII
    // characters that may appear in a URL.
    static bool IsOpenableUrl(std::string_view url);

    // Starts the handler on `url` without waiting for it; false with one log
    // line when it could not be started. Does not check the link.
    bool Launch(std::string_view url);
    // Collects handlers that have exited, so none lingers as a zombie.
    void ReapFinished();
    // Waits for every handler started so far; true when all exited with 0.
    bool WaitForAll();

    const std::string& program() const { return program_; }

private:
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace engine
