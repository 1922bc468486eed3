// Where the files of real applications go, measured on the real
// applications' file lists (FileLists.h): about 1,900 applications nobody
// here wrote, laid out in the sandbox as they leave their files (the
// bundles in /Applications with their identifiers, every listed path as a
// file or folder, property lists as real property lists), with files of the
// Mac's own and folders applications share beside them. The program's own
// scan runs once with every bundle installed and once with none.
//
// The applications are split once, by a hash of their token, into a tuning
// half and a held-out half. Rules are changed by looking at the tuning
// half only (its misses with -v); the held-out half's totals decide.
//
// Prints, per half: with every bundle installed, the share of the files
// with their application (right), with a wrong owner (another installed
// application, a leftover), on a shared or system node, and not found;
// with every bundle gone, the share inside a leftover; the same by the kind
// of name a file has; the noise claimed (a file or folder of the Mac's own
// that became an item of anyone, or a folder several vendors'
// applications share that became one while they are installed); a digest of where every file went (equal on every run); and
// last "held-out right ratio", "held-out wrong-owner ratio", "held-out
// leftover ratio" and "noise claimed".
//
// bench/run realapps [--data FOLDER] [-v] [-r] [-g] [--owners] [--held-out-kinds] [--held-out-misses]
// The folder of the lists is FOLDER, else $BRISKO_REAL_APPS, else the
// shared data folder.
#include "Core/PathsGenerator.h"
#include "FileLists.h"
#include "Preamble.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "ScanOwners.h"
#include "SearchedPlaces.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QMap>
#include <QProcessEnvironment>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using FileLists::Application;
using ScanOwners::Owner;

// A path that is measured: listed by one application or several (editions
// sharing a folder), none of another application inside it.
struct Measured {
    QString path; // expanded
    QString written; // as the lists give it, "~/…"
    QStringList bundleIds; // lower-case, of the applications listing it
    const Application* app = nullptr; // the first listing it
    QString kind;
    // Whether a search rule's walk meets it (SearchedPlaces.h): a file
    // outside the places searched is not found whatever its name.
    bool searched = true;
};

// Where a scan left a file that is not in any list: on a node that was
// not delivered (shared, system), or nowhere (never found, or unplaced).
enum class Unlisted { SharedOrSystem, NotFound };

// The paths of every found file the separator kept on a node or judged a
// system file, after the last scan.
QSet<QString> pathsOnNodes()
{
    QSet<QString> paths;
    const auto separator = DependenciesTreeSeparator::GetInstance();
    for (const auto& file : separator->systemItems())
        paths.insert(file->getPath());
    std::function<void(const std::shared_ptr<BundleTreeNode>&)> walk = [&](const auto& node) {
        for (const auto& file : node->getDependencies())
            paths.insert(file->getPath());
        for (const auto& child : node->getSubTrees())
            walk(child);
    };
    if (const auto root = separator->rootTreeElement())
        walk(root);
    return paths;
}

Unlisted unlistedPlace(const QString& path, const QSet<QString>& onNodes)
{
    for (QString at = path; at.count(u'/') > 1; at = at.section(u'/', 0, -2)) {
        if (onNodes.contains(at))
            return Unlisted::SharedOrSystem;
    }
    return Unlisted::NotFound;
}

struct Tally {
    int all = 0;
    int right = 0;
    int toInstalled = 0; // another installed application
    int toOwnLeftover = 0; // a leftover at or below the application's identifier
    int toVendorsLeftover = 0; // a leftover of the application's vendor otherwise
    int toOtherLeftover = 0;
    int sharedOrSystem = 0;
    int notFound = 0;
    int notFoundOutside = 0; // of those, outside the places searched
    // Every bundle gone.
    int goneInLeftover = 0;
    int goneInOwnLeftover = 0; // of the application's identifier, vendor or one below
    int goneToInstalled = 0;
    int goneSharedOrSystem = 0;
    int goneNotFound = 0;
    int goneNotFoundOutside = 0;

    int wrong() const { return toInstalled + toOwnLeftover + toVendorsLeftover + toOtherLeftover; }
};

double share(int part, int all)
{
    return all == 0 ? 0.0 : 100.0 * part / all;
}

bool isAtOrBelow(const QString& identifier, const QString& domain)
{
    return identifier == domain || identifier.startsWith(domain + u'.');
}

// The kind of name a file has, from the application's: its identifier,
// one below it, a sibling of its vendor, one of another domain, a name of
// the application, a folder in a folder, or another name.
QString kindOf(const QString& written, const Application& app)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_ -]+)+$"));
    const QString folded = [&] {
        QString letters;
        for (const QChar character : app.name.toLower()) {
            if (character.isLetterOrNumber())
                letters += character;
        }
        return letters;
    }();
    const QString own = app.bundleId.toLower();
    const QString last = written.section(u'/', -1);
    const QString name = FileLists::identifierPartOf(last).toLower();
    if (!written.startsWith(QStringLiteral("~/Library/")) && !written.startsWith(QStringLiteral("/Library/"))
        && !written.startsWith(QStringLiteral("~/.")))
        return QStringLiteral("0 outside the Library and dot folders");
    if (name == own)
        return QStringLiteral("a the application's identifier");
    if (name.startsWith(own + u'.'))
        return QStringLiteral("1 an identifier below the application's");
    if (identifier.match(name).hasMatch() && own.count(u'.') >= 2 && name.startsWith(app.vendor() + u'.'))
        return QStringLiteral("2 a sibling identifier of the vendor");
    QString nameFolded;
    for (const QChar character : name) {
        if (character.isLetterOrNumber())
            nameFolded += character;
    }
    const bool isTwoLevels = [&] {
        static const QStringList places { QStringLiteral("Application Support"), QStringLiteral("Caches"),
            QStringLiteral("Logs"), QStringLiteral("Preferences"), QStringLiteral("Containers"),
            QStringLiteral("Group Containers") };
        for (const QString& place : places) {
            for (const QString& library : { QStringLiteral("~/Library/"), QStringLiteral("/Library/") }) {
                const QString prefix = library + place + u'/';
                if (written.startsWith(prefix) && written.mid(prefix.size()).contains(u'/'))
                    return true;
            }
        }
        return false;
    }();
    if (!identifier.match(name).hasMatch() && !isTwoLevels && folded.size() >= 3
        && (nameFolded.startsWith(folded) || (nameFolded.size() >= 4 && folded.startsWith(nameFolded))))
        return QStringLiteral("4 named after the application");
    if (identifier.match(name).hasMatch() || isTwoLevels)
        return QStringLiteral("3 the vendor or product written another way");
    return QStringLiteral("5 other names");
}

// Files of the Mac's own that every Mac has beside the applications' files:
// none may become anyone's.
const QStringList MacsOwnFiles {
    QStringLiteral("~/Library/Preferences/com.apple.finder.plist"),
    QStringLiteral("~/Library/Preferences/.GlobalPreferences.plist"),
    QStringLiteral("~/Library/Preferences/com.apple.dock.plist"),
    QStringLiteral("~/Library/Preferences/ByHost/com.apple.screensaver.") + FileLists::HostUuid
        + QStringLiteral(".plist"),
    QStringLiteral("~/Library/Preferences/com.apple.LaunchServices/com.apple.launchservices.secure.plist"),
    QStringLiteral("~/Library/Caches/com.apple.Safari/Cache.db"),
    QStringLiteral("~/Library/Caches/CloudKit/CloudKitMetadata"),
    QStringLiteral("~/Library/Application Support/AddressBook/AddressBook-v22.abcddb"),
    QStringLiteral("~/Library/Application Support/CloudDocs/session/db"),
    QStringLiteral("~/Library/Application Support/Knowledge/knowledgeC.db"),
    QStringLiteral("~/Library/Containers/com.apple.mail/Data/Library/Preferences/com.apple.mail.plist"),
    QStringLiteral("~/Library/Group Containers/group.com.apple.notes/NoteStore.sqlite"),
    QStringLiteral("~/Library/Saved Application State/com.apple.Terminal.savedState/windows.plist"),
    QStringLiteral("~/Library/WebKit/com.apple.Safari/WebsiteData/LocalStorage/db"),
    QStringLiteral("~/Library/Cookies/Cookies.binarycookies"),
    QStringLiteral("~/Library/Safari/Bookmarks.plist"),
    QStringLiteral("~/Library/Spelling/LocalDictionary"),
    QStringLiteral("~/Library/Sounds/Chime.aiff"),
    QStringLiteral("/Library/Preferences/com.apple.loginwindow.plist"),
    QStringLiteral("/Library/Application Support/Apple/ParentalControls/Users"),
};

// Folders of the Mac's own that hold the applications' entries (or a
// widget of some vendor's): a folder like this is never anyone's item as a
// whole, only the entries in it.
const QStringList SharedMacFolders {
    QStringLiteral("~/Library/Widgets"),
    QStringLiteral("~/Library/Application Support/CrashReporter"),
    QStringLiteral("~/Library/Application Support/com.apple.sharedfilelist"),
    QStringLiteral("~/Library/Caches/com.apple.helpd"),
    QStringLiteral("~/Library/Logs/DiagnosticReports"),
    QStringLiteral("~/Library/Preferences/ByHost"),
    QStringLiteral("~/.config"),
    QStringLiteral("~/.local"),
    QStringLiteral("~/.cache"),
};

struct Plan {
    std::vector<Measured> measured;
    QStringList noise; // expanded: never anyone's
    // Folders several vendors' applications share: no one's while they are
    // installed; once every one of them is gone, a leftover's.
    QStringList sharedNoise;
    int sharedPaths = 0; // listed by several applications
    int holdingOthers = 0; // listed, but holding another application's
};

// The paths each application lists, laid out once each; which are measured
// and which are noise.
Plan plan(SampleMac& mac, const std::vector<Application>& apps)
{
    Plan result;
    // Every path: the applications listing it, and whether it must be a
    // folder (something listed lies inside it).
    std::map<QString, std::vector<const Application*>> listers;
    std::map<QString, bool> isFolder;
    // The Mac ignores the case of names: a path is one whatever its case
    // in each list, written as the first list writes it.
    QHash<QString, QString> spelling;
    const auto spelled = [&spelling](const QString& path) {
        QString& first = spelling[path.toLower()];
        if (first.isEmpty())
            first = path;
        return first;
    };
    for (const Application& app : apps) {
        // A path inside another of the same application's is counted with it.
        QSet<QString> own;
        for (const FileLists::Path& path : app.paths)
            own.insert(path.path.toLower());
        for (const FileLists::Path& path : app.paths) {
            bool inside = false;
            for (QString at = path.path.section(u'/', 0, -2); at.count(u'/') > 1 && !inside;
                 at = at.section(u'/', 0, -2))
                inside = own.contains(at.toLower());
            if (inside)
                continue;
            const QString written = spelled(path.path);
            auto& list = listers[written];
            if (std::find(list.begin(), list.end(), &app) == list.end())
                list.push_back(&app);
            isFolder[written] = isFolder[written] || path.isFolder;
        }
    }
    // The vendors whose listed paths lie in or at each folder.
    std::map<QString, QSet<QString>> vendorsAt;
    std::map<QString, QSet<const Application*>> holders;
    for (const auto& [path, list] : listers) {
        for (QString at = path; at.count(u'/') > 1; at = at.section(u'/', 0, -2)) {
            for (const Application* app : list) {
                vendorsAt[at].insert(app->vendor());
                holders[at].insert(app);
            }
            if (at != path)
                isFolder[at] = true;
        }
    }
    QHash<QString, int> bundles; // bundle paths taken
    for (const Application& app : apps) {
        SampleMac::Application bundle;
        bundle.name = app.name;
        bundle.bundleId = app.bundleId;
        bundle.version = app.version.section(u',', 0, 0);
        // Two editions of one name: the second in a folder of its own, as a
        // Mac keeps them apart.
        if (bundles[app.name.toLower()]++ > 0)
            bundle.folder = QStringLiteral("/Applications/") + app.token;
        mac.addApplication(bundle);
    }
    const auto program
        = [](const Application& app) { return app.bundlePath() + QStringLiteral("/Contents/MacOS/") + app.name; };
    for (const auto& [path, list] : listers) {
        const QString expanded = SampleMac::expandPath(path);
        const QString name = path.section(u'/', -1);
        const bool folder = isFolder[path];
        if (folder) {
            mac.addFolder(path, 1024);
        } else if ((path.contains(QStringLiteral("/LaunchAgents/")) || path.contains(QStringLiteral("/LaunchDaemons/")))
            && name.endsWith(QStringLiteral(".plist"))) {
            mac.addLaunchAgent(path, name.chopped(6), { program(*list.front()) });
        } else if (name.endsWith(QStringLiteral(".plist"))) {
            mac.addPreferences(path, { { QStringLiteral("NSWindow Frame main"), QStringLiteral("0 0 800 600") } });
        } else {
            mac.addFile(path, 1024);
        }
        QStringList ids;
        for (const Application* app : list)
            ids << app->bundleId.toLower();
        if (list.size() > 1)
            ++result.sharedPaths;
        // A folder that holds another application's listed path is no one
        // application's: it is measured as noise when several vendors'
        // paths lie in it.
        const auto& inside = holders[path];
        const bool holdsOthers = std::any_of(inside.cbegin(), inside.cend(),
            [&](const Application* other) { return std::find(list.begin(), list.end(), other) == list.end(); });
        if (holdsOthers) {
            ++result.holdingOthers;
            continue;
        }
        result.measured.push_back({ expanded, path, ids, list.front(), kindOf(path, *list.front()) });
    }
    QSet<QString> identifiers;
    for (const Application& app : apps)
        identifiers.insert(app.bundleId.toLower());
    for (const auto& [folder, vendors] : vendorsAt) {
        if (vendors.size() < 2)
            continue;
        // A folder named after an application's identifier is that
        // application's, whatever the lists put in it.
        if (identifiers.contains(FileLists::identifierPartOf(folder.section(u'/', -1)).toLower()))
            continue;
        // Listed by every application that has files in it: theirs.
        const auto listed = listers.find(folder);
        if (listed != listers.end() && listed->second.size() == size_t(holders[folder].size()))
            continue;
        const QString expanded = SampleMac::expandPath(folder);
        if (DependencyPathPolicy::isAcceptableItemPath(expanded))
            result.sharedNoise << expanded;
    }
    for (const QString& path : MacsOwnFiles) {
        if (path.endsWith(QStringLiteral(".plist")))
            mac.addPreferences(path, { { QStringLiteral("a"), 1 } });
        else
            mac.addFile(path, 1024);
        result.noise << SampleMac::expandPath(path);
    }
    // A widget of a vendor the Mac has nothing else of.
    mac.addFolder(QStringLiteral("~/Library/Widgets/Moon Phase.wdgt/Contents"), 0);
    mac.addPropertyList(QStringLiteral("~/Library/Widgets/Moon Phase.wdgt/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("net.lunarclock.moonphase") },
            { QStringLiteral("CFBundleName"), QStringLiteral("Moon Phase") } },
        false);
    for (const QString& folder : SharedMacFolders) {
        mac.addFolder(folder + QStringLiteral("/Shared.data"), 1024);
        const QString expanded = SampleMac::expandPath(folder);
        if (!result.noise.contains(expanded))
            result.noise << expanded;
    }
    result.noise.sort();
    result.noise.removeDuplicates();
    result.sharedNoise.sort();
    return result;
}

struct Half {
    Tally total;
    QMap<QString, Tally> kinds;
    QStringList misses;
};

struct Scans {
    QHash<QString, Owner> installed;
    QSet<QString> installedOnNodes;
    QHash<QString, Owner> gone;
    QSet<QString> goneOnNodes;
};

void count(const Measured& file, const Scans& scans, Half& half)
{
    Tally& kind = half.kinds[file.kind];
    const Application& app = *file.app;
    const QString own = app.bundleId.toLower();
    const QString vendor = app.vendor();
    const auto add = [&](int Tally::*field) {
        ++(half.total.*field);
        ++(kind.*field);
    };
    add(&Tally::all);
    QString verdict;
    const std::optional<Owner> first = ScanOwners::ownerAtOrAbove(file.path, scans.installed);
    if (!first) {
        const bool shared = unlistedPlace(file.path, scans.installedOnNodes) == Unlisted::SharedOrSystem;
        add(shared ? &Tally::sharedOrSystem : &Tally::notFound);
        if (!shared && !file.searched)
            add(&Tally::notFoundOutside);
        verdict = shared ? QStringLiteral("shared or system")
                         : (file.searched ? QStringLiteral("not found") : QStringLiteral("not found, not searched"));
    } else if (!first->isLeftover && file.bundleIds.contains(first->identifier)) {
        add(&Tally::right);
    } else if (!first->isLeftover) {
        add(&Tally::toInstalled);
        verdict = QStringLiteral("to installed ") + first->identifier;
    } else if (isAtOrBelow(first->identifier, own)) {
        add(&Tally::toOwnLeftover);
        verdict = QStringLiteral("to its own leftover ") + first->identifier;
    } else if (isAtOrBelow(first->identifier, vendor) || own.startsWith(first->identifier + u'.')) {
        add(&Tally::toVendorsLeftover);
        verdict = QStringLiteral("to the vendor's leftover ") + first->identifier;
    } else {
        add(&Tally::toOtherLeftover);
        verdict = QStringLiteral("to the leftover ") + first->identifier;
    }
    if (!verdict.isEmpty())
        half.misses << QStringLiteral("installed  %1 [%2] %3: %4 (%5)")
                           .arg(app.bundleId, file.kind, file.written, verdict,
                               first ? QString::fromLatin1(DepFileItem::placingRuleName(first->rule)) : QString());
    verdict.clear();
    const std::optional<Owner> second = ScanOwners::ownerAtOrAbove(file.path, scans.gone);
    if (!second) {
        const bool shared = unlistedPlace(file.path, scans.goneOnNodes) == Unlisted::SharedOrSystem;
        add(shared ? &Tally::goneSharedOrSystem : &Tally::goneNotFound);
        if (!shared && !file.searched)
            add(&Tally::goneNotFoundOutside);
        verdict = shared ? QStringLiteral("shared or system")
                         : (file.searched ? QStringLiteral("not found") : QStringLiteral("not found, not searched"));
    } else if (!second->isLeftover) {
        add(&Tally::goneToInstalled);
        verdict = QStringLiteral("to installed ") + second->identifier;
    } else {
        add(&Tally::goneInLeftover);
        if (isAtOrBelow(second->identifier, vendor) || own.startsWith(second->identifier + u'.')
            || isAtOrBelow(second->identifier, own))
            add(&Tally::goneInOwnLeftover);
        else
            verdict = QStringLiteral("in the leftover ") + second->identifier;
    }
    if (!verdict.isEmpty())
        half.misses << QStringLiteral("gone       %1 [%2] %3: %4 (%5)")
                           .arg(app.bundleId, file.kind, file.written, verdict,
                               second ? QString::fromLatin1(DepFileItem::placingRuleName(second->rule)) : QString());
}

void printTally(const char* prefix, const Tally& t)
{
    std::printf("%sinstalled: %d files; right %.1f %%, wrong owner %.1f %% (another installed application %d, "
                "its own leftover %d, its vendor's leftover %d, another leftover %d), shared or system %.1f %%, "
                "not found %.1f %% (outside the places searched %.1f %%)\n",
        prefix, t.all, share(t.right, t.all), share(t.wrong(), t.all), t.toInstalled, t.toOwnLeftover,
        t.toVendorsLeftover, t.toOtherLeftover, share(t.sharedOrSystem, t.all), share(t.notFound, t.all),
        share(t.notFoundOutside, t.all));
    std::printf("%severy bundle gone: inside a leftover %.1f %% (its own or its vendor's %.1f %%), to an installed "
                "application %d, shared or system %.1f %%, not found %.1f %% (outside the places searched %.1f %%)\n",
        prefix, share(t.goneInLeftover, t.all), share(t.goneInOwnLeftover, t.all), t.goneToInstalled,
        share(t.goneSharedOrSystem, t.all), share(t.goneNotFound, t.all), share(t.goneNotFoundOutside, t.all));
}

void printKinds(const Half& half)
{
    // "not searched": of the files not found, those outside the places
    // searched (with every bundle installed; the same files once gone).
    std::printf("\nby kind of name                                   files  installed: right  wrong  shared  not "
                "found (not searched)   gone: in a leftover\n");
    for (auto it = half.kinds.cbegin(); it != half.kinds.cend(); ++it) {
        const Tally& t = it.value();
        std::printf("  %-47s %5d   %5.1f %%  %5.1f %%  %5.1f %%  %5.1f %% (%5.1f %%)       %5.1f %%\n",
            qPrintable(it.key()), t.all, share(t.right, t.all), share(t.wrong(), t.all),
            share(t.sharedOrSystem, t.all), share(t.notFound, t.all), share(t.notFoundOutside, t.all),
            share(t.goneInLeftover, t.all));
    }
}

// Noise that the lists of the scans hold, the path itself or a folder
// above it.
QStringList claimedNoise(const QStringList& noise, const std::vector<const QHash<QString, Owner>*>& scans)
{
    QStringList claimed;
    for (const QString& path : noise) {
        for (const auto* owners : scans) {
            if (const auto owner = ScanOwners::ownerAtOrAbove(path, *owners)) {
                claimed << path + QStringLiteral(" by ") + owner->identifier
                        + (owner->isLeftover ? QStringLiteral(" (leftover)") : QString());
                break;
            }
        }
    }
    return claimed;
}

// Where every file went in both scans, a line each, sorted.
QStringList ownerLines(const Scans& scans)
{
    QStringList lines;
    for (const auto* owners : { &scans.installed, &scans.gone }) {
        QStringList scan;
        for (auto it = owners->cbegin(); it != owners->cend(); ++it)
            scan << it.key() + u' ' + it.value().identifier
                    + (it.value().isLeftover ? QStringLiteral(" l") : QString());
        scan.sort();
        lines << scan << QStringLiteral("--");
    }
    return lines;
}

QByteArray digestOf(const Scans& scans)
{
    return QCryptographicHash::hash(ownerLines(scans).join(u'\n').toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .left(16);
}

QString argumentAfter(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (const int status = Bench::preamble("realapps", Bench::InSandbox))
        return status;
    QString folder = argumentAfter(arguments, QStringLiteral("--data"));
    if (folder.isEmpty())
        folder = QProcessEnvironment::systemEnvironment().value(FileLists::FolderVariable, FileLists::DefaultFolder);
    QString why;
    const std::optional<FileLists::Reading> reading = FileLists::read(folder, &why);
    if (!reading) {
        std::fprintf(stderr,
            "realapps: the real applications' file lists are missing: %s\n"
            "(give their folder with --data FOLDER or in %s)\n",
            qPrintable(why), qPrintable(FileLists::FolderVariable));
        return 66;
    }
    if (const int status = Bench::preamble("realapps", Bench::WithKnowledgeBase))
        return status;
    const bool verbose = arguments.contains(QStringLiteral("-v"));
    const bool heldOutMisses = arguments.contains(QStringLiteral("--held-out-misses"));
    const bool heldOutKinds = heldOutMisses || arguments.contains(QStringLiteral("--held-out-kinds"));

    const std::vector<Application>& apps = reading->applications;
    SampleMac mac;
    const Plan planned = plan(mac, apps);
    Platform::Error error;
    if (!mac.build(&error)) {
        std::fprintf(stderr, "realapps: the Mac could not be laid out: %s\n",
            qPrintable((error.isNull() ? mac.refusal() : error).localizedDescription()));
        return 70;
    }
    // Asked of the disk as laid out, before a scan.
    std::vector<Measured> measured = planned.measured;
    for (Measured& file : measured)
        file.searched = SearchedPlaces::isSearched(file.path);
    const auto heldOutCount = std::count_if(apps.cbegin(), apps.cend(), [](const auto& app) { return app.heldOut; });
    std::printf("real applications: %zu (tuning %zu, held-out %zu; %d left out without a bundle or identifier); "
                "paths measured %zu, listed by several applications %d, holding another's %d, not laid out %d; "
                "noise %lld\n",
        apps.size(), apps.size() - size_t(heldOutCount), size_t(heldOutCount), reading->leftOut,
        planned.measured.size(), planned.sharedPaths, planned.holdingOthers, reading->pathsNotLaidOut,
        qlonglong(planned.noise.size() + planned.sharedNoise.size()));
    // Files a second old are not trusted yet (see the scan benchmark).
    Platform::RunLoop::runUntil([] { return false; }, 3.0);

    Scans scans;
    scans.installed = ScanOwners::scan();
    scans.installedOnNodes = pathsOnNodes();
    // "-r": the separator's report of the scan with every bundle
    // installed, for finding out why.
    if (arguments.contains(QStringLiteral("-r")))
        std::printf("%s\n", qPrintable(DependenciesTreeSeparator::GetInstance()->createReport()));
    for (const Application& app : apps)
        Platform::FileManager::defaultManager().removeItemAtPath(app.bundlePath());
    for (const Application& app : apps)
        QDir(QStringLiteral("/Applications/") + app.token).removeRecursively();
    Platform::RunLoop::runUntil([] { return false; }, 3.0);
    scans.gone = ScanOwners::scan();
    scans.goneOnNodes = pathsOnNodes();
    // "-g": the separator's report of the scan with every bundle gone.
    if (arguments.contains(QStringLiteral("-g")))
        std::printf("%s\n", qPrintable(DependenciesTreeSeparator::GetInstance()->createReport()));

    Half tuning;
    Half heldOut;
    for (const Measured& file : measured)
        count(file, scans, file.app->heldOut ? heldOut : tuning);
    if (verbose || heldOutMisses) {
        QStringList misses = (verbose ? tuning : heldOut).misses;
        misses.sort();
        for (const QString& line : misses)
            std::printf("%s\n", qPrintable(line));
    }
    printKinds(heldOutKinds ? heldOut : tuning);
    std::printf("\n");
    printTally("tuning ", tuning.total);
    printTally("held-out ", heldOut.total);
    // The Mac's own files and folders in either scan, the folders several
    // vendors share while their applications are installed.
    QStringList claimed = claimedNoise(planned.noise, { &scans.installed, &scans.gone });
    claimed << claimedNoise(planned.sharedNoise, { &scans.installed });
    for (const QString& line : claimed)
        std::printf("noise claimed: %s\n", qPrintable(line));
    const QStringList claimedOnceGone = claimedNoise(planned.sharedNoise, { &scans.gone });
    std::printf("shared folders claimed by a leftover once every application of theirs is gone: %lld\n",
        qlonglong(claimedOnceGone.size()));
    // "--owners": every file's owner in both scans, for telling two runs
    // apart.
    if (arguments.contains(QStringLiteral("--owners"))) {
        for (const auto* owners : { &scans.installed, &scans.gone }) {
            QStringList lines;
            for (auto it = owners->cbegin(); it != owners->cend(); ++it)
                lines << QStringLiteral("owner %1 %2%3 (%4, on %5)")
                             .arg(it.key(), it.value().identifier,
                                 it.value().isLeftover ? QStringLiteral(" l") : QString(),
                                 QString::fromLatin1(DepFileItem::placingRuleName(it.value().rule)), it.value().node);
            lines.sort();
            for (const QString& line : lines)
                std::printf("%s\n", qPrintable(line));
            std::printf("owner --\n");
        }
    }
    std::printf("result digest: %s\n", digestOf(scans).constData());
    const Tally& held = heldOut.total;
    std::printf("held-out right ratio: %.4f\n", held.all ? double(held.right) / held.all : 0.0);
    std::printf("held-out wrong-owner ratio: %.4f\n", held.all ? double(held.wrong()) / held.all : 0.0);
    std::printf("held-out leftover ratio: %.4f\n", held.all ? double(held.goneInLeftover) / held.all : 0.0);
    std::printf("noise claimed: %lld\n", qlonglong(claimed.size()));
    return 0;
}
