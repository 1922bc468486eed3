// The packaged script handler ("startSeparateTask3"): starts a shell script
// in the background and answers which process runs it.
//
//   startSeparateTask3 SCRIPT ADM MESSAGE OUTPUT
//
// SCRIPT runs with /bin/bash, in a session of its own, its output and error
// output going to OUTPUT (created 0600 or truncated, never through a link).
// With ADM "adm" it runs as root through sudo, whose prompt shows MESSAGE;
// the answer comes only once the password was accepted. The answer, on the
// standard output, is "<pid> <start time>": the process that runs the script
// until it ends (sudo becomes it), and its start time in clock ticks since
// boot, so that a later process with the same id is not taken for it. A
// refused password, or a script that cannot be started, answers nothing
// and ends with status 1, saying why on the error output: "The
// administrator password was refused three times." or "The administrator
// password was not given." for the prompt. The program is packed into the bundle resource
// "astask3.db" and placed afresh for every run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "startSeparateTask3: %s\n", message.c_str());
    std::exit(1);
}

// Field 22 of /proc/<pid>/stat, counted after the command name.
std::string startTimeOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file)
        return {};
    char buffer[4096];
    const size_t length = std::fread(buffer, 1, sizeof(buffer) - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    const char* field = std::strrchr(buffer, ')');
    for (int number = 2; field && number < 22; ++number)
        field = std::strchr(field + 1, ' ');
    if (!field)
        return {};
    const char* end = std::strchr(field + 1, ' ');
    return std::string(field + 1, end ? size_t(end - field - 1) : std::strlen(field + 1));
}

// In the child: the script's session, input and output; then the program.
[[noreturn]] void runScript(char* const* command, int output)
{
    setsid();
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0)
        _exit(127);
    execvp(command[0], command);
    std::fprintf(stderr, "startSeparateTask3: %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
}

// The prompt's outcome, as the program shows it: a sentence of its own.
[[noreturn]] void passwordNotAccepted(const char* word)
{
    std::fputs(std::strncmp(word, "refused", 7) == 0 ? "The administrator password was refused three times.\n"
                                                     : "The administrator password was not given.\n",
        stderr);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        fail("usage: startSeparateTask3 script adm|\"\" message output");
    const std::string adm = argv[2];
    if (adm != "adm" && !adm.empty())
        fail("the second argument is \"adm\" or empty");
    const int output = open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0)
        fail(std::string(argv[4]) + ": " + std::strerror(errno));

    // sudo tells through this pipe that the password was accepted.
    int ready[2] = { -1, -1 };
    if (!adm.empty() && pipe2(ready, O_CLOEXEC) != 0)
        fail(std::strerror(errno));
    const pid_t child = fork();
    if (child < 0)
        fail(std::strerror(errno));
    if (child == 0) {
        if (adm.empty()) {
            char* command[] = { const_cast<char*>("/bin/bash"), const_cast<char*>("--"), argv[1], nullptr };
            runScript(command, output);
        }
        close(ready[0]);
        const int readyFd = dup(ready[1]); // without close-on-exec, for sudo
        setenv("BRISKO_SUDO_READY_FD", std::to_string(readyFd).c_str(), 1);
        char* command[] = { const_cast<char*>("sudo"), const_cast<char*>("-A"), const_cast<char*>("-p"), argv[3],
            const_cast<char*>("--"), const_cast<char*>("/bin/bash"), const_cast<char*>("--"), argv[1], nullptr };
        runScript(command, output);
    }
    close(output);
    if (!adm.empty()) {
        close(ready[1]);
        char answer[16] = {};
        ssize_t got;
        while ((got = read(ready[0], answer, sizeof(answer) - 1)) < 0 && errno == EINTR) { }
        close(ready[0]);
        if (got < 2 || std::strncmp(answer, "ok", 2) != 0) {
            int status = 0;
            waitpid(child, &status, 0);
            passwordNotAccepted(got > 0 ? answer : "");
        }
    }
    // The child is ours until this program ends, so its start time can
    // still be read even when the script has ended already.
    const std::string startTime = startTimeOf(child);
    if (startTime.empty())
        fail("cannot read the start time of the script's process");
    std::printf("%d %s\n", int(child), startTime.c_str());
    return 0;
}
