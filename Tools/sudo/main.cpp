// sudo — runs a command as the sandbox's root.
//
//   sudo [--] COMMAND [ARG]...
//
// Already root (uid 0 of a user namespace of ours): the command runs as it
// is. Otherwise the administrator's password is asked for; without it
// nothing runs and the status is 1. The real sudo is never called.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    int first = 1;
    if (first < argc && std::string(argv[first]) == "--")
        ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: sudo [--] command [arg ...]\n");
        return 1;
    }
    if (argv[first][0] == '-') {
        std::fprintf(stderr, "sudo: unknown option %s\n", argv[first]);
        return 1;
    }
    if (geteuid() != 0) {
        std::fprintf(stderr, "sudo: a password is required\n");
        return 1;
    }
    execvp(argv[first], argv + first);
    std::fprintf(stderr, "sudo: %s: %s\n", argv[first], std::strerror(errno));
    return 127;
}
