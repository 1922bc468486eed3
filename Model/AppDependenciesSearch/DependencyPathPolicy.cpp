#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"

#include "Core/PathsGenerator.h"

#include <QSet>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// The folders of a Library (the user's and the system's) that every
// application shares: the places the search walks.
const QStringList& standardLibraryFolders()
{
    static const QStringList folders {
        QStringLiteral("Application Scripts"),
        QStringLiteral("Application Support"),
        QStringLiteral("Caches"),
        QStringLiteral("Containers"),
        QStringLiteral("Cookies"),
        QStringLiteral("Group Containers"),
        QStringLiteral("HTTPStorages"),
        QStringLiteral("Internet Plug-Ins"),
        QStringLiteral("LaunchAgents"),
        QStringLiteral("Logs"),
        QStringLiteral("PreferencePanes"),
        QStringLiteral("Preferences"),
        QStringLiteral("Saved Application State"),
        QStringLiteral("WebKit"),
        QStringLiteral("Extensions"),
        QStringLiteral("LaunchDaemons"),
        QStringLiteral("Logs/DiagnosticReports"),
        QStringLiteral("Preferences/ByHost"),
        QStringLiteral("PrivilegedHelperTools"),
        QStringLiteral("Screen Savers"),
        QStringLiteral("Services"),
        // Folders that are never one application's: the passwords, the
        // mail, the files kept in the cloud, the fonts as a whole.
        QStringLiteral("Fonts"),
        QStringLiteral("Keychains"),
        QStringLiteral("Mail"),
        QStringLiteral("Mobile Documents"),
        // Folders of the Mac's own into which applications put entries of
        // theirs (a widget, a plug-in, a report, a recent-documents list):
        // only such an entry is an application's, never the folder.
        QStringLiteral("Widgets"),
        QStringLiteral("PDF Services"),
        QStringLiteral("Input Methods"),
        QStringLiteral("ColorPickers"),
        QStringLiteral("QuickLook"),
        QStringLiteral("Spotlight"),
        QStringLiteral("Autosave Information"),
        QStringLiteral("Audio"),
        QStringLiteral("Audio/Plug-Ins"),
        QStringLiteral("Audio/Plug-Ins/Components"),
        QStringLiteral("Audio/Plug-Ins/HAL"),
        QStringLiteral("Audio/Plug-Ins/VST"),
        QStringLiteral("Audio/Plug-Ins/VST3"),
        QStringLiteral("Application Support/CrashReporter"),
        QStringLiteral("Application Support/com.apple.sharedfilelist"),
        QStringLiteral("Caches/com.apple.helpd"),
    };
    return folders;
}

// Same folder, or the candidate lies inside the folder.
bool isSameOrInside(const QString& candidate, const QString& folder)
{
    if (folder == QStringLiteral("/"))
        return true;
    // Neither can hold for a shorter candidate; found files are mostly
    // longer than the folders they are tested against.
    if (candidate.size() < folder.size())
        return false;
    if (candidate.compare(folder, Qt::CaseInsensitive) == 0)
        return true;
    return candidate.size() > folder.size() && candidate.at(folder.size()) == QLatin1Char('/')
        && candidate.startsWith(folder, Qt::CaseInsensitive);
}

// The protected folders, and for a look-up at one hash of each path
// checked, every one of them and every folder on the way to one in lower
// case. Checked paths are mostly plain ASCII, and a path of ASCII is or
// encloses a protected folder of ASCII exactly when its lower-case form is
// among these: without case, A to Z are the only letters of ASCII that
// compare equal to another. While any protected folder is not plain ASCII
// (a home folder named in another script) every path takes the whole list.
struct ProtectedFolders {
    QStringList list;
    qsizetype longest = 0;
    bool allAscii = true;
    QSet<QString> lowerCaseEnclosing;

    explicit ProtectedFolders(QStringList folders)
        : list(std::move(folders))
    {
        for (const QString& folder : list) {
            longest = std::max(longest, folder.size());
            if (folder.isEmpty())
                continue;
            QString lower;
            if (!lowerCaseAscii(folder, lower)) {
                allAscii = false;
                continue;
            }
            // The folder itself, and each path that a "/" of it ends: the
            // folders that hold it (the empty path before its first "/").
            lowerCaseEnclosing.insert(lower);
            for (qsizetype index = 0; index < lower.size(); ++index) {
                if (lower.at(index) == QLatin1Char('/'))
                    lowerCaseEnclosing.insert(lower.left(index));
            }
        }
        if (!allAscii)
            lowerCaseEnclosing.clear();
    }

    // The answer for a path of plain ASCII while every folder is; none
    // otherwise.
    std::optional<bool> asciiLookUp(const QString& path) const
    {
        if (!allAscii)
            return std::nullopt;
        QString lower;
        if (!lowerCaseAscii(path, lower))
            return std::nullopt;
        return lowerCaseEnclosing.contains(lower);
    }

    // False for text that is not plain ASCII.
    static bool lowerCaseAscii(const QString& text, QString& lower)
    {
        lower.resize(text.size());
        QChar* out = lower.data();
        for (const QChar character : text) {
            const char16_t unit = character.unicode();
            if (unit >= 0x80)
                return false;
            *out++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
        }
        return true;
    }
};

} // namespace

bool DependencyPathPolicy::isAcceptableItemPath(const QString& path)
{
    return isWellFormedAbsolutePath(path) && !isOrEnclosesProtectedFolder(path);
}

bool DependencyPathPolicy::isWellFormedAbsolutePath(const QString& path)
{
    const qsizetype size = path.size();
    if (size == 0 || path.front() != QLatin1Char('/'))
        return false;
    // Every component after the leading "/" is a name: none is empty, "."
    // or "..". A NUL ends the path on its way to the kernel, which would
    // then act on the folder or file before it. One pass over the path, as
    // every item of a list and of a removal is checked, passing over four
    // characters at a time as far as the next NUL or slash (in a 64-bit word
    // the borrows mark each zero unit, exactly up to the first one, and the
    // units equal to the slash after an exclusive or).
    const auto zeroUnits = [](uint64_t word) { return (word - 0x0001000100010001ULL) & ~word & 0x8000800080008000ULL; };
    constexpr uint64_t kSlashes = 0x002F002F002F002FULL;
    const char16_t* text = QStringView(path).utf16();
    qsizetype start = 1;
    for (qsizetype index = 1; index <= size; ++index) {
        for (uint64_t word; index + 4 <= size; index += 4) {
            std::memcpy(&word, text + index, sizeof word);
            if (const uint64_t found = zeroUnits(word) | zeroUnits(word ^ kSlashes)) {
                if constexpr (std::endian::native == std::endian::little)
                    index += std::countr_zero(found) / 16;
                break;
            }
        }
        const char16_t unit = index < size ? text[index] : u'/';
        if (unit == 0)
            return false;
        if (unit != u'/')
            continue;
        const qsizetype length = index - start;
        if (length == 0)
            return size == 1;
        if (text[start] == u'.' && (length == 1 || (length == 2 && text[start + 1] == u'.')))
            return false;
        start = index + 1;
    }
    return true;
}

bool DependencyPathPolicy::isVolumeRoot(const QString& path)
{
    static const QString volumes = QStringLiteral("/Volumes");
    // Only "V" folds to "v": most paths are told by their second character
    // alone (every item of a removal is asked).
    if (path.size() < volumes.size() || (path.at(1) != QLatin1Char('V') && path.at(1) != QLatin1Char('v')))
        return false;
    if (!path.startsWith(volumes, Qt::CaseInsensitive))
        return false;
    if (path.size() == volumes.size())
        return true;
    return path.at(volumes.size()) == QLatin1Char('/') && path.size() > volumes.size() + 1
        && path.indexOf(QLatin1Char('/'), volumes.size() + 1) < 0;
}

bool DependencyPathPolicy::isOrEnclosesProtectedFolder(const QString& path)
{
    // The folders never change for the process: the home folder is known
    // once, so the list is built at the first check.
    static const ProtectedFolders folders(protectedFolders());
    // "/Volumes" and each volume itself, mounted now or later.
    if (isVolumeRoot(path))
        return true;
    // A path longer than every protected folder is neither one of them nor
    // encloses one, whatever "/" may do: most found files are such paths.
    if (path.size() > folders.longest)
        return false;
    if (const std::optional<bool> found = folders.asciiLookUp(path))
        return *found;
    for (const QString& folder : folders.list) {
        if (!folder.isEmpty() && isSameOrInside(folder, path))
            return true;
    }
    return false;
}

QStringList DependencyPathPolicy::protectedFolders()
{
    QStringList folders {
        QStringLiteral("/"),
        QStringLiteral("/Applications"),
        QStringLiteral("/System"),
        QStringLiteral("/System/Library"),
        QStringLiteral("/Library"),
        QStringLiteral("/Users"),
        QStringLiteral("/Users/Shared"),
        QStringLiteral("/Applications/Utilities"),
        // The system's own folders of temporary and variable files, and the
        // links to them.
        QStringLiteral("/private"),
        QStringLiteral("/private/etc"),
        QStringLiteral("/private/tmp"),
        QStringLiteral("/private/var"),
        QStringLiteral("/private/var/folders"),
        QStringLiteral("/tmp"),
        QStringLiteral("/var"),
    };
    for (const QString& name : standardLibraryFolders())
        folders << QStringLiteral("/Library/") + name;
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString home = paths.getHomeDirectory();
    // Without a known home folder its subfolders cannot be named; the fixed
    // folders above still hold.
    if (home.isEmpty() || !home.startsWith(QLatin1Char('/')))
        return folders;
    folders << home;
    const QString library = paths.buildUserLibraryDirectory();
    folders << library;
    for (const QString& name : standardLibraryFolders())
        folders << PathsGenerator::joinPath(library, name);
    // The folders of the home folder that command-line tools and
    // applications share, which the search walks for one folder each.
    for (const char* shared : { ".config", ".local", ".local/share", ".cache" })
        folders << PathsGenerator::joinPath(home, QString::fromLatin1(shared));
    folders << paths.buildTrashDirectory() << paths.buildUserDownloadsDirectory();
    // The user's own standard folders.
    for (const char* own : { "Applications", "Desktop", "Documents", "Movies", "Music", "Pictures", "Public" })
        folders << PathsGenerator::joinPath(home, QString::fromLatin1(own));
    return folders;
}
