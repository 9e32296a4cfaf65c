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
    // Collects handlers that have exited, so none lingers as a zombie; the
    // links of those that failed are kept for TakeFailed.
    void ReapFinished();
    // Waits for every handler started so far; true when all exited with 0.
    bool WaitForAll();
    // The links whose handler has exited with a failure (xdg-open finding no
    // browser, say) since the last call, each with one log line when it was
    // collected. A handler still running is not waited for.
    std::vector<std::string> TakeFailed();

    const std::string& program() const { return program_; }

private:
    struct Handler {
        pid_t pid = 0;
        std::string url;
    };

    // Notes the exit of `handler`; false when it failed.
    bool Finished(const Handler& handler, int status);

    std::string program_;
    std::vector<Handler> running_;
    std::vector<std::string> failed_;
};

}  // namespace engine
