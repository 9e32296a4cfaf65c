#include "engine/app/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/debug.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

// Characters a URL may carry unescaped (RFC 3986), which leaves out spaces,
// controls, quotes, angle brackets, braces, backslashes and the like.
bool IsUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool HasValidPercentEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (i + 2 >= text.size()) return false;
        if (!std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            return false;
        }
    }
    return true;
}

bool IsValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    return std::all_of(port.begin(), port.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// host[:port] with a name or dotted host, or a bracketed IPv6 literal. Links
// with user information ("user@host") are refused: they are a way to dress
// one site up as another.
bool IsValidAuthority(std::string_view authority) {
    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const std::string_view literal = host.substr(1, close - 1);
        const bool literalValid = std::all_of(literal.begin(), literal.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
        if (!literalValid) return false;
        const std::string_view rest = host.substr(close + 1);
        if (rest.empty()) return true;
        return rest.front() == ':' && IsValidPort(rest.substr(1));
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (!IsValidPort(port)) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), IsHostCharacter);
}

}  // namespace

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

bool UrlOpener::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    if (!std::all_of(url.begin(), url.end(), IsUrlCharacter)) return false;
    if (!HasValidPercentEscapes(url)) return false;
    std::string_view rest;
    if (StartsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    return IsValidAuthority(rest.substr(0, authorityEnd));
}

bool UrlOpener::Launch(std::string_view url) {
    ReapFinished();
    std::string program = program_;
    std::string argument(url);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failure =
        ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (failure != 0) {
        // A desktop without the handler is a setup the game lives with: the
        // caller shows the link instead.
        Debug::LogWarning("Application.OpenURL: cannot start " + program_ + ": " +
                          std::strerror(failure));
        return false;
    }
    running_.push_back({child, std::move(argument)});
    return true;
}

bool UrlOpener::Finished(const Handler& handler, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    const std::string how = WIFEXITED(status)
                                ? "exit status " + std::to_string(WEXITSTATUS(status))
                                : "stopped by signal " + std::to_string(WTERMSIG(status));
    Debug::LogWarning("Application.OpenURL: " + program_ + " could not open the link (" + how +
                      ")");
    failed_.push_back(handler.url);
    return false;
}

void UrlOpener::ReapFinished() {
    std::erase_if(running_, [this](const Handler& handler) {
        int status = 0;
        const pid_t waited = ::waitpid(handler.pid, &status, WNOHANG);
        if (waited == 0) return false;
        // A child that cannot be waited for (reaped elsewhere) is forgotten.
        if (waited == handler.pid) Finished(handler, status);
        return true;
    });
}

bool UrlOpener::WaitForAll() {
    bool allSucceeded = true;
    for (const Handler& handler : running_) {
        int status = 0;
        pid_t waited = 0;
        do {
            waited = ::waitpid(handler.pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        allSucceeded = (waited == handler.pid && Finished(handler, status)) && allSucceeded;
    }
    running_.clear();
    return allSucceeded;
}

std::vector<std::string> UrlOpener::TakeFailed() {
    ReapFinished();
    return std::exchange(failed_, {});
}

}  // namespace engine
