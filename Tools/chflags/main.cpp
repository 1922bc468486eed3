// chflags — the Mac's flag tool, for the two flags the program uses.
//
//   chflags [-h] [--] FLAGS FILE...
//
// FLAGS is a comma-separated list of uchg (also uchange, uimmutable) and
// schg (schange, simmutable), each optionally prefixed with "no" to clear
// it. The flags live in the attribute that Platform::FileFlags keeps; "schg"
// changes only as root. Without -h a symbolic link operand is followed, as
// the Mac's tool does; with -h the link itself is meant (it carries no
// flags, so clearing succeeds and setting fails). Anything else is refused.
#include "Platform/Foundation/FileFlags.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

using Platform::FileFlags;

[[noreturn]] void usage(const char* problem)
{
    std::fprintf(stderr, "chflags: %s\nusage: chflags [-h] [--] flags file ...\n", problem);
    std::exit(1);
}

struct Change {
    uint32_t set = 0;
    uint32_t clear = 0;
};

bool parseFlagWord(QByteArray word, Change& change)
{
    const bool negated = word.startsWith("no");
    if (negated)
        word = word.mid(2);
    uint32_t bit = 0;
    if (word == "uchg" || word == "uchange" || word == "uimmutable")
        bit = FileFlags::UserImmutable;
    else if (word == "schg" || word == "schange" || word == "simmutable")
        bit = FileFlags::SystemImmutable;
    else
        return false;
    (negated ? change.clear : change.set) |= bit;
    return true;
}

Change parseFlags(const char* text)
{
    Change change;
    for (const QByteArray& word : QByteArray(text).split(',')) {
        if (!parseFlagWord(word, change))
            usage((QByteArray("invalid flag: ") + word).constData());
    }
    return change;
}

// The path meant: the link's target when links are followed.
bool resolve(const char* operand, bool followLinks, QByteArray& path)
{
    path = operand;
    struct stat st { };
    if (!followLinks || lstat(operand, &st) != 0 || !S_ISLNK(st.st_mode))
        return true;
    char resolved[PATH_MAX];
    if (!realpath(operand, resolved))
        return false;
    path = resolved;
    return true;
}

bool changeOne(const char* operand, const Change& change, bool followLinks)
{
    QByteArray native;
    Platform::Error error;
    if (!resolve(operand, followLinks, native)) {
        std::fprintf(stderr, "chflags: %s: %s\n", operand, std::strerror(errno));
        return false;
    }
    const QString path = QString::fromUtf8(native);
    const std::optional<uint32_t> current = FileFlags::flagsAtPath(path, &error);
    if (current) {
        const uint32_t wanted = (*current | change.set) & ~change.clear;
        if (FileFlags::setFlagsAtPath(path, wanted, &error))
            return true;
    }
    std::fprintf(stderr, "chflags: %s: %s\n", operand, std::strerror(int(error.code())));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    bool followLinks = true;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const QByteArray option = argv[i];
        if (option == "--") {
            ++i;
            break;
        }
        if (option == "-h")
            followLinks = false;
        else
            usage((QByteArray("unknown option ") + option).constData());
    }
    if (argc - i < 2)
        usage("missing operand");
    const Change change = parseFlags(argv[i++]);
    bool ok = true;
    for (; i < argc; ++i)
        ok = changeOne(argv[i], change, followLinks) && ok;
    return ok ? 0 : 1;
}
