// mv — the host's mv, with the Mac's immutable flags honoured.
//
// The sandbox keeps the Mac's uchg and schg flags in an attribute that the
// host's mv knows nothing of (Platform::FileFlags). On the Mac an entry
// that carries one, or lies in a folder that does, cannot be renamed away,
// nothing can be added to or replaced in such a folder, and an entry that
// carries one is not replaced; root is bound too. When no source and no
// destination meets such a flag, the host's mv runs with the very same
// arguments. Otherwise each source is taken on its own: a refused one stays
// with "Operation not permitted" (status 1), any other is moved by the
// host's mv; and a folder moved to another device, which a move copies and
// then removes, keeps at its place what the flags keep there (the copy
// stays in place, as on the Mac).
#include "FlagRefusal.h"
#include "HostCommand.h"
#include "TreeRemoval.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Options {
    // What goes to the host's mv for each source moved alone.
    std::vector<std::string> passed;
    std::string targetDirectory;
    bool noTargetDirectory = false;
    bool noClobber = false;
    bool forHost = false;
    std::vector<std::string> operands;
};

Options parse(int argc, char** argv)
{
    enum { Backup = 256, Debug, NoCopy, StripSlashes, Update, Help, Version };
    static const option longOptions[] = {
        { "backup", optional_argument, nullptr, Backup },
        { "context", no_argument, nullptr, 'Z' },
        { "debug", no_argument, nullptr, Debug },
        { "force", no_argument, nullptr, 'f' },
        { "interactive", no_argument, nullptr, 'i' },
        { "no-clobber", no_argument, nullptr, 'n' },
        { "no-copy", no_argument, nullptr, NoCopy },
        { "no-target-directory", no_argument, nullptr, 'T' },
        { "strip-trailing-slashes", no_argument, nullptr, StripSlashes },
        { "suffix", required_argument, nullptr, 'S' },
        { "target-directory", required_argument, nullptr, 't' },
        { "update", optional_argument, nullptr, Update },
        { "verbose", no_argument, nullptr, 'v' },
        { "help", no_argument, nullptr, Help },
        { "version", no_argument, nullptr, Version },
        { nullptr, 0, nullptr, 0 },
    };
    std::vector<char*> copy = HostCommand::argumentsCopy(argc, argv);
    Options options;
    opterr = 0;
    int option = 0;
    while ((option = getopt_long(argc, copy.data(), "bfinS:t:uvTZ", longOptions, nullptr)) != -1) {
        switch (option) {
        case 'b':
        case 'f':
        case 'i':
        case 'u':
        case 'v':
        case 'Z':
            options.passed.push_back(std::string("-") + char(option));
            if (option == 'f' || option == 'i')
                options.noClobber = false;
            break;
        case 'n':
            options.passed.push_back("-n");
            options.noClobber = true;
            break;
        case 'S':
            options.passed.insert(options.passed.end(), { "-S", optarg });
            break;
        case 't':
            options.targetDirectory = optarg;
            break;
        case 'T':
            options.noTargetDirectory = true;
            break;
        case Backup:
            options.passed.push_back(optarg ? std::string("--backup=") + optarg : std::string("--backup"));
            break;
        case Update:
            options.passed.push_back(optarg ? std::string("--update=") + optarg : std::string("--update"));
            break;
        case Debug:
            options.passed.push_back("--debug");
            break;
        case NoCopy:
            options.passed.push_back("--no-copy");
            break;
        case StripSlashes:
            options.passed.push_back("--strip-trailing-slashes");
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

struct Move {
    std::string source;
    std::string destination;
};

bool isFolder(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The moves the arguments ask for, as mv reads them; none when they make
// no sense (the host's mv then says why).
std::vector<Move> movesOf(const Options& options)
{
    std::vector<Move> moves;
    std::vector<std::string> sources = options.operands;
    std::string folder = options.targetDirectory;
    if (folder.empty()) {
        if (sources.size() < 2)
            return {};
        const std::string last = sources.back();
        sources.pop_back();
        if (options.noTargetDirectory || (sources.size() == 1 && !isFolder(last))) {
            if (sources.size() != 1)
                return {};
            return { { sources.front(), last } };
        }
        folder = last;
    }
    for (const std::string& source : sources)
        moves.push_back({ source, folder + "/" + FlagRefusal::lastComponent(source) });
    return moves;
}

bool exists(const std::string& path, struct stat* status)
{
    return lstat(path.c_str(), status) == 0;
}

// EPERM when the flags keep the move from happening at all.
bool isRefused(const Options& options, const Move& move)
{
    struct stat status { };
    if (!exists(move.source, &status))
        return false;
    if (FlagRefusal::refusesRemoval(move.source) || FlagRefusal::isImmutable(FlagRefusal::folderOf(move.destination)))
        return true;
    return !options.noClobber && exists(move.destination, &status) && FlagRefusal::isImmutable(move.destination);
}

// A folder that a move would copy to another device, and then remove,
// holding something the flags keep.
bool isCopiedWithKeptEntries(const Move& move)
{
    struct stat source { };
    struct stat target { };
    if (lstat(move.source.c_str(), &source) != 0 || !S_ISDIR(source.st_mode)
        || stat(FlagRefusal::folderOf(move.destination).c_str(), &target) != 0 || source.st_dev == target.st_dev)
        return false;
    return FlagRefusal::treeHoldsRefusal(move.source, false);
}

int moveAlone(const Options& options, const Move& move)
{
    std::vector<std::string> arguments = options.passed;
    arguments.insert(arguments.end(), { "-T", "--", move.source, move.destination });
    return HostCommand::run("mv", arguments);
}

// Copied as a move to another device copies, then removed as far as the
// flags allow.
bool copyAndRemove(const Move& move)
{
    struct stat status { };
    if (exists(move.destination, &status)) {
        std::fprintf(stderr, "mv: cannot move '%s' to '%s': %s\n", move.source.c_str(), move.destination.c_str(),
            std::strerror(EPERM));
        return false;
    }
    if (HostCommand::run("cp", { "-a", "-T", "--", move.source, move.destination }) != 0)
        return false;
    lstat(move.source.c_str(), &status);
    TreeRemoval removal("mv", false, false);
    return removal.remove(
        AT_FDCWD, move.source, move.source, FlagRefusal::isInImmutableFolder(move.source), status.st_dev);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    const std::vector<Move> moves = options.forHost ? std::vector<Move>() : movesOf(options);
    bool inTheWay = false;
    for (const Move& move : moves)
        inTheWay = inTheWay || isRefused(options, move) || isCopiedWithKeptEntries(move);
    if (!inTheWay)
        HostCommand::replaceProcess("mv", argv);
    bool all = true;
    for (const Move& move : moves) {
        if (isRefused(options, move)) {
            std::fprintf(stderr, "mv: cannot move '%s' to '%s': %s\n", move.source.c_str(), move.destination.c_str(),
                std::strerror(EPERM));
            all = false;
        } else if (isCopiedWithKeptEntries(move)) {
            all = copyAndRemove(move) && all;
        } else {
            all = moveAlone(options, move) == 0 && all;
        }
    }
    return all ? 0 : 1;
}
