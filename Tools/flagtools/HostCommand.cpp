/*
 * Finds a command of a given name that is not the running program, and runs it either in place of
 * this process or as a child that is waited for. Both ways go through the same search, which tries
 * two fixed folders before those on the PATH.
 */
#include "HostCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An executable that is not this program (which may be shown at several
// paths, bound or linked).
bool isAnotherExecutable(const std::string& path)
{
    // Device and inode are compared, not paths, because stat follows links: another name for this
    // same program is turned down too. Otherwise the program could end up executing itself over
    // and over.
    struct stat status { };
    struct stat self { };
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0
        && stat("/proc/self/exe", &self) == 0 && (status.st_dev != self.st_dev || status.st_ino != self.st_ino);
}

} // namespace

std::vector<char*> HostCommand::argumentsCopy(int argc, char** argv)
{
    // Only the pointers are copied, so the strings still belong to argv; the null at the end is
    // what getopt and execv expect.
    std::vector<char*> copy(argv, argv + argc);
    copy.push_back(nullptr);
    return copy;
}

std::string HostCommand::find(const char* name)
{
    // macbox shows the host's /usr/bin below its own when it put tools in.
    for (const char* folder : { "/usr/bin/.macbox-host", "/bin/.macbox-host" }) {
        const std::string candidate = std::string(folder) + "/" + name;
        if (isAnotherExecutable(candidate))
            return candidate;
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry is passed over rather than taken as the current folder.
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + name;
        if (isAnotherExecutable(candidate))
            return candidate;
    }
    return {};
}

void HostCommand::replaceProcess(const char* name, char** argv)
{
    const std::string path = find(name);
    if (!path.empty())
        execv(path.c_str(), argv);
    // Reached only when nothing was found or execv returned, which it does only on failure; errno
    // then still tells why.
    std::fprintf(
        stderr, "%s: the host's command cannot be run: %s\n", name, path.empty() ? "not found" : std::strerror(errno));
    std::exit(126);
}

int HostCommand::run(const char* name, const std::vector<std::string>& arguments)
{
    const std::string path = find(name);
    if (path.empty()) {
        std::fprintf(stderr, "%s: the host's command cannot be run: not found\n", name);
        return 126;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Text still buffered here would otherwise appear after the child's output, or be lost from
    // the child's copy at execv.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return 126;
    if (child == 0) {
        execv(path.c_str(), argv.data());
        // _exit leaves out the exit handlers and stream flushing that belong to the parent.
        _exit(126);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // An exit status of 3 is returned as 3; an end by signal 15 gives 128 + 15 = 143, as shells
    // report it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
