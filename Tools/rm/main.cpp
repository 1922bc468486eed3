// rm — the host's rm, with the Mac's immutable flags honoured.
//
// The sandbox keeps the Mac's uchg and schg flags in an attribute that the
// host's rm knows nothing of (Platform::FileFlags). When nothing the
// operands would remove carries such a flag, or lies in a folder that does,
// the host's rm runs with the very same arguments. Otherwise this program
// removes what the flags allow, as the host's rm would (-f, -r/-R, -d, -v,
// --one-file-system, --preserve-root), and leaves every kept entry, and the
// folders above it, in place with "Operation not permitted" and status 1,
// as the Mac does, for root too. Asked to prompt (-i, -I) where flags are
// in the way, it removes nothing.
#include "FlagRefusal.h"
#include "HostCommand.h"
#include "TreeRemoval.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    bool force = false;
    bool interactive = false;
    bool recursive = false;
    bool directories = false;
    bool verbose = false;
    bool oneFileSystem = false;
    bool preserveRoot = true;
    // Anything this program does not do itself (help, version, an unknown
    // option): the host's rm answers.
    bool forHost = false;
    std::vector<std::string> operands;
};

Options parse(int argc, char** argv)
{
    enum { OneFileSystem = 256, NoPreserveRoot, PreserveRoot, Interactive, PresumeTty, Help, Version };
    static const option longOptions[] = {
        { "force", no_argument, nullptr, 'f' },
        { "interactive", optional_argument, nullptr, Interactive },
        { "one-file-system", no_argument, nullptr, OneFileSystem },
        { "no-preserve-root", no_argument, nullptr, NoPreserveRoot },
        { "preserve-root", optional_argument, nullptr, PreserveRoot },
        { "-presume-input-tty", no_argument, nullptr, PresumeTty },
        { "recursive", no_argument, nullptr, 'r' },
        { "dir", no_argument, nullptr, 'd' },
        { "verbose", no_argument, nullptr, 'v' },
        { "help", no_argument, nullptr, Help },
        { "version", no_argument, nullptr, Version },
        { nullptr, 0, nullptr, 0 },
    };
    std::vector<char*> copy = HostCommand::argumentsCopy(argc, argv);
    Options options;
    opterr = 0;
    int option = 0;
    while ((option = getopt_long(argc, copy.data(), "dfirvIR", longOptions, nullptr)) != -1) {
        switch (option) {
        case 'f':
            options.force = true;
            options.interactive = false;
            break;
        case 'i':
        case 'I':
            options.interactive = true;
            options.force = false;
            break;
        case Interactive:
            options.interactive = !optarg || std::strcmp(optarg, "never") != 0;
            break;
        case 'r':
        case 'R':
            options.recursive = true;
            break;
        case 'd':
            options.directories = true;
            break;
        case 'v':
            options.verbose = true;
            break;
        case OneFileSystem:
            options.oneFileSystem = true;
            break;
        case NoPreserveRoot:
            options.preserveRoot = false;
            break;
        case PreserveRoot:
            options.preserveRoot = true;
            break;
        case PresumeTty:
            break;
        default:
            options.forHost = true;
            break;
        }
    }
    for (int index = optind; index < argc; ++index)
        options.operands.emplace_back(copy[size_t(index)]);
    return options;
}

bool flagsInTheWay(const Options& options)
{
    for (const std::string& operand : options.operands) {
        struct stat status { };
        if (lstat(operand.c_str(), &status) != 0)
            continue;
        const bool refused = S_ISDIR(status.st_mode) && options.recursive
            ? FlagRefusal::treeHoldsRefusal(operand, options.oneFileSystem)
            : FlagRefusal::refusesRemoval(operand);
        if (refused)
            return true;
    }
    return false;
}

bool removeOperand(const Options& options, const std::string& operand, TreeRemoval& removal)
{
    const std::string name = FlagRefusal::lastComponent(operand);
    if (name == "." || name == "..") {
        std::fprintf(stderr, "rm: refusing to remove '.' or '..' directory: skipping '%s'\n", operand.c_str());
        return false;
    }
    struct stat status { };
    if (lstat(operand.c_str(), &status) != 0) {
        if (errno == ENOENT && options.force)
            return true;
        removal.fail(operand, errno);
        return false;
    }
    if (S_ISDIR(status.st_mode) && !options.recursive && !options.directories) {
        removal.fail(operand, EISDIR);
        return false;
    }
    char resolved[PATH_MAX];
    if (S_ISDIR(status.st_mode) && options.recursive && options.preserveRoot && realpath(operand.c_str(), resolved)
        && std::strcmp(resolved, "/") == 0) {
        std::fprintf(stderr,
            "rm: it is dangerous to operate recursively on '/'\nrm: use --no-preserve-root to override this "
            "failsafe\n");
        return false;
    }
    // Named as given, relative to the working folder: its folder's flags
    // as the path names that folder.
    return removal.remove(AT_FDCWD, operand, operand, FlagRefusal::isInImmutableFolder(operand), status.st_dev);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    if (options.forHost || options.operands.empty() || !flagsInTheWay(options))
        HostCommand::replaceProcess("rm", argv);
    if (options.interactive) {
        std::fprintf(stderr, "rm: locked entries are in the way; nothing removed\n");
        return 1;
    }
    TreeRemoval removal("rm", options.oneFileSystem, options.verbose);
    bool all = true;
    for (const std::string& operand : options.operands) {
        // A folder without -r: only an empty one goes, with -d.
        struct stat status { };
        if (!options.recursive && options.directories && lstat(operand.c_str(), &status) == 0
            && S_ISDIR(status.st_mode)) {
            if (FlagRefusal::refusesRemoval(operand)) {
                removal.fail(operand, EPERM);
                all = false;
            } else if (rmdir(operand.c_str()) != 0) {
                removal.fail(operand, errno);
                all = false;
            }
            continue;
        }
        all = removeOperand(options, operand, removal) && all;
    }
    return all ? 0 : 1;
}
