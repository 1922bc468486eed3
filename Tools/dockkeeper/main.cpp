// Keeps the Dock running, as the Mac's launchd keeps it: starts the Dock
// application and starts it again whenever it ends (a Dock that ends again
// within a second of starting, ten times in a row, is given up).
//
//   dockkeeper [DOCK.app]     (default /System/Library/CoreServices/Dock.app)
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    const std::string bundle = argc > 1 ? argv[1] : "/System/Library/CoreServices/Dock.app";
    const std::string executable = bundle + "/Contents/MacOS/Dock";
    int quickEnds = 0;
    while (quickEnds < 10) {
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "dockkeeper: fork: %s\n", std::strerror(errno));
            return 71;
        }
        if (pid == 0) {
            execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
            std::fprintf(stderr, "dockkeeper: cannot start %s: %s\n", executable.c_str(), std::strerror(errno));
            _exit(127);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        const bool quick = std::chrono::steady_clock::now() - started < std::chrono::seconds(1);
        quickEnds = quick ? quickEnds + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "dockkeeper: the Dock keeps ending, given up\n");
    return 70;
}
