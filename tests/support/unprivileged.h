#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

// Runs `check` as a user the file permissions apply to, and returns its
// result (0 for success by convention). A plain user runs it in this
// process; root, whom permissions do not stop, runs it in a child process
// that has become the user "nobody". Nothing, with `why` set, when neither
// is possible; the caller then skips.
inline std::optional<int> RunAsUnprivilegedUser(const std::function<int()>& check,
                                                std::string& why) {
    if (::geteuid() != 0) return check();
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        why = "running as root and there is no user \"nobody\" to become";
        return std::nullopt;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    if (child < 0) {
        why = "running as root and no child process could be started";
        return std::nullopt;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(125);
        _exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125) {
        why = "running as root and the child could not become \"nobody\"";
        return std::nullopt;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Makes a file unreadable for the user RunAsUnprivilegedUser runs as: no
// permissions at all for a plain user; owner-only for root, so that
// "nobody" is refused while the test, as root, can still look at it.
inline void MakeUnreadableForUnprivilegedUser(const std::string& path) {
    ::chmod(path.c_str(), ::geteuid() == 0 ? 0600 : 0);
}
