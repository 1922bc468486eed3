#pragma once

#include <string>
#include <vector>

// The host's own command that a stand-in of the same name hides: among the
// host's entries that macbox keeps visible beside its tools, or on the PATH
// where it is no stand-in.
class HostCommand {
public:
    // The arguments for getopt, which reorders what it is given, so that
    // the host's command still gets them as they came.
    static std::vector<char*> argumentsCopy(int argc, char** argv);
    // Its path; empty when there is none.
    static std::string find(const char* name);
    // Runs it in place of this process with these arguments (argv[0]
    // included); says why and ends with status 126 when it cannot.
    [[noreturn]] static void replaceProcess(const char* name, char** argv);
    // Runs it with the arguments (without argv[0]) and waits; its exit
    // status, or 126 when it could not run.
    static int run(const char* name, const std::vector<std::string>& arguments);
};
