// Starting what a trial-run command line names, on POSIX.

#include "OsPath.h"
#include "platform/Launch.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horumina::platform {

std::vector<std::string> LaunchArguments(const Launch& launch)
{
    // xdg-open hands a folder to the file manager and a file to its handler;
    // the path travels as one argument, never through a shell. A relative
    // path beginning with "-" would be read as an option: "./" keeps it a path.
    std::string path = osPath(launch.path);
    if (!path.empty() && path[0] == '-')
        path.insert(0, "./");
    return {"xdg-open", std::move(path)};
}

void StartLaunch(const Launch& launch)
{
    const std::vector<std::string> args = LaunchArguments(launch);
    // Double fork: the grandchild is adopted by init, so nothing waits for it
    // and no zombie stays behind.
    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        if (fork() != 0)
            _exit(0);
        setsid();
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace horumina::platform
