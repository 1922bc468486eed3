// killall — ends the user's processes by name, as the Mac's tool does.
//
//   killall [-9] NAME...
//
// "cfprefsd", the Mac's preferences daemon, has nothing to flush here: the
// platform's user defaults write their files at once, so it succeeds
// without a process. Other names are matched against the command name and
// the executable's file name of the caller's processes, which get SIGTERM
// (SIGKILL with -9). A name that matches nothing fails with status 1.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string commandName(const std::string& folder)
{
    std::ifstream comm(folder + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string executableName(const std::string& folder)
{
    char target[4096];
    const ssize_t length = readlink((folder + "/exe").c_str(), target, sizeof(target) - 1);
    if (length <= 0)
        return {};
    target[length] = '\0';
    const char* slash = std::strrchr(target, '/');
    return slash ? slash + 1 : target;
}

// Signals the caller's processes of that name; answers how many.
int killByName(const std::string& name, int signal)
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return 0;
    int count = 0;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == getpid())
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st { };
        if (stat(folder.c_str(), &st) != 0 || st.st_uid != geteuid())
            continue;
        // The kernel keeps 15 characters of the command name.
        if (commandName(folder) != name.substr(0, 15) && executableName(folder) != name)
            continue;
        if (kill(pid_t(pid), signal) == 0)
            ++count;
    }
    closedir(proc);
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    int signal = SIGTERM;
    int first = 1;
    if (first < argc && std::strcmp(argv[first], "-9") == 0) {
        signal = SIGKILL;
        ++first;
    }
    if (first >= argc || argv[first][0] == '-') {
        std::fprintf(stderr, "usage: killall [-9] name ...\n");
        return 1;
    }
    bool ok = true;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "cfprefsd") == 0)
            continue;
        if (killByName(argv[i], signal) == 0) {
            std::fprintf(stderr, "No matching processes belonging to you were found\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
