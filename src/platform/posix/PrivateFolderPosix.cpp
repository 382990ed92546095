// The user's own folder for a run's files on POSIX.

#include "platform/PrivateFolder.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>

namespace horumina::platform {

std::optional<std::string> PrivateRunFolder(int& error)
{
    error = 0;
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base;
    if (state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            error = ENOENT;
            return std::nullopt;
        }
        base = std::string(home) + "/.local/state";
    }
    // Each level that is missing is made; only ours are made for the user alone.
    std::string path;
    for (std::size_t at = 1; at <= base.size(); ++at) {
        if (at != base.size() && base[at] != '/')
            continue;
        path = base.substr(0, at);
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            error = errno;
            return std::nullopt;
        }
    }
    for (const char* name : {"/horumina", "/run"}) {
        path += name;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return std::nullopt;
        }
    }
    return path;
}

}  // namespace horumina::platform
