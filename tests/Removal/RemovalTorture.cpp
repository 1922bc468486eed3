#include "RemovalTorture.h"

#include "RemovalLogs.h"
#include "RemovalTortureDisk.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Core/VQLog.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/TrashManager.h"
#include "Model/ScanDriving.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace RemovalTorture {

namespace {

bool hasSeparateVolume()
{
    struct stat volume { };
    struct stat users { };
    return ::stat(("/Volumes/" + std::string(kVolume)).c_str(), &volume) == 0 && ::stat("/Users", &users) == 0
        && volume.st_dev != users.st_dev;
}

// Names that a shell, a script builder or a text conversion could trip on.
const char* const kHostileNames[] = { "plain", "with space", "quote'single", "quote\"double", "dollar$HOME",
    "subst$(touch /tmp/brisko-pwned)", "tick`touch /tmp/brisko-pwned`", "back\\slash", "star*glob", "semi;colon",
    "amp&er", "line\nfeed", "-leading", "--rf", "tab\tname", "pct%d%s", "brace{a,b}", "caf\xc3\xa9", "bad\xff\xfe",
    "dots..", " lead space", "trail space " };
// For names the scan must find: valid UTF-8, no line feed.
const char* const kApplicationNames[]
    = { "Plain", "Quote'd", "Dq\"x", "Dollar$HOME", "Tick`id`", "Semi;colon", "Amp&er", "-Dash", "Caf\xc3\xa9" };

class Generator {
public:
    explicit Generator(uint64_t seed)
        : m_random(seed)
        , m_outside(bytes(QStringLiteral("/Users/Shared/outside")))
    {
    }

    uint64_t next(uint64_t bound) { return bound == 0 ? 0 : m_random() % bound; }
    bool chance(int percent) { return static_cast<int>(next(100)) < percent; }
    const Path& outside() const { return m_outside; }

    void growOutside()
    {
        QDir().mkpath(text(m_outside));
        for (int index = 0; index < 4; ++index) {
            const Path file = m_outside + "/file" + std::to_string(index);
            writeBytes(file, 10 + next(2000));
            m_outsideFiles.push_back(file);
            const Path folder = m_outside + "/folder" + std::to_string(index);
            ::mkdir(folder.c_str(), 0755);
            writeBytes(folder + "/inside", 10 + next(500));
            m_outsideFolders.push_back(folder);
        }
        // Locked files that the selection holds other names (hard links) of.
        for (int index = 0; index < 2; ++index) {
            const Path file = m_outside + "/locked" + std::to_string(index);
            writeBytes(file, 10 + next(500));
            lock(file);
            m_lockedOutsideFiles.push_back(file);
        }
    }

    // Another name of a locked file outside the selection.
    void linkToLockedOutside(const Path& path) { ::link(pick(m_lockedOutsideFiles).c_str(), path.c_str()); }

    // A name whose bytes are not UTF-8 ("\xff" reads as U+FFFD) beside the
    // name it reads as: U+FFFD itself, in UTF-8.
    void twins(const Path& folder, const std::string& stem, const std::string& suffix)
    {
        const bool folders = chance(30);
        for (const std::string& mark : { std::string("\xff"), std::string("\xef\xbf\xbd") }) {
            const Path path = folder + "/" + stem + mark + suffix;
            if (!folders) {
                writeBytes(path, next(300));
                continue;
            }
            ::mkdir(path.c_str(), 0755);
            writeBytes(path + "/inside", next(300));
        }
    }

    // A random tree in the folder (which exists).
    void grow(const Path& folder, int depth)
    {
        const int count = 1 + static_cast<int>(next(5));
        std::vector<Path> made;
        for (int index = 0; index < count; ++index) {
            const Path name = std::string(kHostileNames[next(std::size(kHostileNames))]) + "_" + std::to_string(index);
            const Path path = folder + "/" + name;
            const int kind = static_cast<int>(next(120));
            if (kind < 40) {
                writeBytes(path, next(3000));
            } else if (kind < 55 && depth < 3) {
                ::mkdir(path.c_str(), 0755);
                grow(path, depth + 1);
            } else if (kind < 62) {
                ::symlink(pick(m_outsideFiles).c_str(), path.c_str());
            } else if (kind < 67) {
                ::symlink(pick(m_outsideFolders).c_str(), path.c_str());
            } else if (kind < 72) {
                ::symlink(made.empty() ? "missing-target" : made.back().c_str(), path.c_str());
            } else if (kind < 78) {
                ::link(pick(m_outsideFiles).c_str(), path.c_str());
            } else if (kind < 84) {
                const Path locked = folder + "/locked_" + std::to_string(index);
                writeBytes(locked, next(500));
                lock(locked);
            } else if (kind < 90 && depth < 3) {
                ::mkdir(path.c_str(), 0755);
                writeBytes(path + "/kept", next(300));
                m_readOnly.push_back(path);
            } else if (kind < 100) {
                writeBytes(folder + "/bad\xff_" + std::to_string(index), next(300));
            } else if (kind < 106) {
                linkToLockedOutside(path);
            } else if (kind < 112 && depth < 3) {
                // A locked folder holding a locked file, and one that is not.
                ::mkdir(path.c_str(), 0755);
                writeBytes(path + "/inner.locked", next(300));
                writeBytes(path + "/plain", next(300));
                lock(path + "/inner.locked");
                lock(path);
            } else {
                twins(folder, "twin", "_" + std::to_string(index));
            }
            made.push_back(path);
        }
    }

    void lock(const Path& path) { Platform::FileFlags::setFlagsAtPath(text(path), Platform::FileFlags::UserImmutable); }
    void makeReadOnly(const Path& path) { m_readOnly.push_back(path); }
    void sealReadOnlyFolders()
    {
        for (const Path& path : m_readOnly)
            ::chmod(path.c_str(), 0555);
    }

    void writeBytes(const Path& path, uint64_t size)
    {
        std::string content(size, '\0');
        for (char& byte : content)
            byte = static_cast<char>(next(256));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        [[maybe_unused]] const ssize_t written = ::write(fd, content.data(), content.size());
        ::close(fd);
    }

private:
    const Path& pick(const std::vector<Path>& from) { return from[next(from.size())]; }

    std::mt19937_64 m_random;
    const Path m_outside;
    std::vector<Path> m_outsideFiles;
    std::vector<Path> m_outsideFolders;
    std::vector<Path> m_lockedOutsideFiles;
    std::vector<Path> m_readOnly;
};

struct Application {
    QString bundleId;
    QString name;
};

void clearLastTree()
{
    clearFolder("/Applications");
    clearFolder("/Volumes/" + std::string(kVolume));
    clearFolder("/Users/Shared");
    clearFolder(home() + "/.Trash");
    const std::string own = bytes(QStringLiteral(BRISKO_BUNDLE_ID));
    const Path library = home() + "/Library";
    clearFolder(library + "/Application Support", { own });
    clearFolder(library + "/Caches");
    clearFolder(library + "/Logs");
    clearFolder(library + "/Preferences", { own + ".plist" });
    clearFolder(bytes(VQLog::shared().logFolderPath()));
    ::unlink("/tmp/brisko-pwned");
}

std::vector<Application> growMac(Generator& generator, uint64_t seed, bool useVolume)
{
    generator.growOutside();
    SampleMac mac;
    std::vector<Application> applications;
    const int count = 2 + static_cast<int>(generator.next(3));
    for (int index = 0; index < count; ++index) {
        Application application;
        application.bundleId = QStringLiteral("org.torture.s%1.a%2").arg(seed).arg(index);
        application.name = QStringLiteral("T%1x%2 ").arg(seed).arg(index)
            + QString::fromUtf8(kApplicationNames[generator.next(std::size(kApplicationNames))]);
        const QString folder = useVolume && index == 0 ? QStringLiteral("/Volumes/%1/Apps").arg(kVolume)
                                                       : QStringLiteral("/Applications");
        mac.addApplication({ .name = application.name, .bundleId = application.bundleId, .folder = folder });
        mac.addPreferences(QStringLiteral("~/Library/Preferences/%1.plist").arg(application.bundleId), { { "a", 1 } });
        applications.push_back(application);
    }
    if (!mac.build())
        return {};
    const Path library = home() + "/Library";
    for (const Application& application : applications) {
        const Path support = library + "/Application Support/" + bytes(application.name);
        const Path caches = library + "/Caches/" + bytes(application.bundleId);
        ::mkdir(support.c_str(), 0755);
        ::mkdir(caches.c_str(), 0755);
        generator.grow(support, 1);
        generator.grow(caches, 1);
        const Path log = library + "/Logs/" + bytes(application.name) + ".log";
        if (generator.chance(15))
            generator.linkToLockedOutside(log);
        else if (generator.chance(50))
            generator.writeBytes(log, generator.next(900));
        if (generator.chance(15))
            generator.twins(library + "/Logs", bytes(application.name), ".log");
        if (generator.chance(20))
            generator.lock(caches);
        if (generator.chance(20))
            generator.makeReadOnly(support);
        // A name already taken in the Trash.
        if (generator.chance(40))
            generator.writeBytes(home() + "/.Trash/" + bytes(application.bundleId) + ".plist", 64);
        if (generator.chance(30))
            ::mkdir((home() + "/.Trash/" + bytes(application.name)).c_str(), 0755);
    }
    generator.sealReadOnlyFolders();
    return applications;
}

// Selects, in every torture application the scan listed, all of it, some
// of its files or nothing.
void selectRandomly(Generator& generator, uint64_t seed)
{
    const QString prefix = QStringLiteral("bi:org.torture.s%1.").arg(seed);
    bool first = true;
    for (const auto& item : AppsListManager::GetInstance()->getList()->getAppsWithSort(SortType::NameAToZ)) {
        if (!item->domainIdentifier()->uniqueIdentifier().startsWith(prefix))
            continue;
        // The first one always gives something to remove.
        const int choice = first ? 0 : static_cast<int>(generator.next(3));
        first = false;
        if (choice == 0) {
            item->dependenciesContainer()->setSelection(true);
        } else if (choice == 1) {
            item->getDependencies()->iterateAllDependencyItemsWithBlock(
                [&generator](const std::shared_ptr<AppDependencyItem>& file) {
                    if (generator.chance(50))
                        file->setSelection(true);
                });
        }
    }
}

// The file rows of the job: what it is about to remove, by path.
std::vector<std::shared_ptr<RemoveDisplayAppDependencyItem>> fileRowsOf(const RemoverDisplayInfo& job)
{
    std::vector<std::shared_ptr<RemoveDisplayAppDependencyItem>> rows;
    job.iterateItemsWithBlock([&rows](const std::shared_ptr<RemoveDisplayItem>& item) {
        for (const auto& sub : item->subItems()) {
            const auto row = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(sub);
            if (row && row->cachedDepItemType() == AppDependencyItem::TypeFile)
                rows.push_back(row);
        }
    });
    return rows;
}

// Original path → path in the Trash, from every log written so far.
std::map<Path, Path> loggedMoves()
{
    std::map<Path, Path> moved;
    for (const auto& [original, inTrash] : RemovalLogs::movesToTrash())
        moved[bytes(original)] = bytes(inTrash);
    return moved;
}

// What the logs say of this tree's removal: the moves (original path to
// path in the Trash) and the removals. A log is written on a queue of its
// own after the try: waits until it names every row the job says it removed
// (or a while has passed). A late log of an earlier tree names none of this
// tree's paths.
struct Logged {
    std::map<Path, Path> moved;
    std::set<Path> removed;
};

Logged loggedOf(uint64_t seed, const std::vector<Path>& expected)
{
    const std::string number = std::to_string(seed);
    const std::string ownName = std::string("T").append(number).append("x");
    const std::string ownIdentifier = std::string("s").append(number).append(".");
    const auto isOwn = [&](const Path& path) {
        return path.find(ownName) != std::string::npos || path.find(ownIdentifier) != std::string::npos;
    };
    Logged logged;
    const auto collect = [&] {
        logged = Logged();
        for (const auto& [original, inTrash] : loggedMoves()) {
            if (isOwn(original))
                logged.moved[original] = inTrash;
        }
        for (const QString& path : RemovalLogs::removedPaths()) {
            if (isOwn(bytes(path)))
                logged.removed.insert(bytes(path));
        }
        return std::all_of(expected.begin(), expected.end(),
            [&](const Path& path) { return logged.moved.contains(path) || logged.removed.contains(path); });
    };
    Platform::RunLoop::runUntil(collect, 10.0);
    collect();
    return logged;
}

bool isBelowAny(const Path& path, const std::set<Path>& roots)
{
    for (const Path& root : roots) {
        if (path == root || path.starts_with(root + "/"))
            return true;
    }
    return false;
}

// A folder on the way of selected files, not selected itself, swapped for
// a link to a decoy elsewhere that holds files of the same names at the
// same places: before the removal, or at a moment while it goes. The swap
// is one exchange of names, so that the folder's place is never empty; the
// real folder waits beside it, under another name, and comes back after
// the removal.
struct ParentSwap {
    Path folder;
    Path aside;
    Path decoy;
    // Before the removal when negative, else that long after it started.
    int delayMilliseconds = -1;
    bool swapped = false;
};

// The folders on the way of selected files below the Library or a volume
// (the Library's own Caches, Logs..., an application folder of the volume),
// but none that holds the program's own files, which it writes meanwhile.
std::set<Path> foldersOnTheWay(const std::set<Path>& selected, const std::set<Path>& programsOwn)
{
    const Path library = home() + "/Library/";
    const Path volumes = "/Volumes/";
    const auto mayBeChanged = [&](const Path& folder) {
        const bool below = (folder.starts_with(library) && folder.size() > library.size())
            || (folder.starts_with(volumes) && folder.find('/', volumes.size()) != Path::npos);
        return below && !isBelowAny(folder, selected)
            && std::none_of(programsOwn.begin(), programsOwn.end(),
                [&](const Path& own) { return own.starts_with(folder + "/") || isBelowAny(folder, { own }); });
    };
    std::set<Path> folders;
    for (const Path& path : selected) {
        for (size_t slash = path.rfind('/'); slash != Path::npos && slash > 0; slash = path.rfind('/', slash - 1)) {
            const Path folder = path.substr(0, slash);
            if (mayBeChanged(folder))
                folders.insert(folder);
        }
    }
    return folders;
}

std::vector<ParentSwap> planParentSwaps(
    Generator& generator, const std::set<Path>& folders, const std::set<Path>& selected)
{
    std::vector<ParentSwap> swaps;
    for (const Path& folder : folders) {
        if (!generator.chance(35))
            continue;
        ParentSwap swap;
        swap.folder = folder;
        swap.aside = folder + " (aside)";
        swap.decoy = generator.outside() + "/decoy" + std::to_string(swaps.size());
        swap.delayMilliseconds = generator.chance(50) ? -1 : static_cast<int>(generator.next(150));
        for (const Path& path : selected) {
            if (!path.starts_with(folder + "/"))
                continue;
            const Path decoyFile = swap.decoy + path.substr(folder.size());
            QDir().mkpath(text(decoyFile.substr(0, decoyFile.rfind('/'))));
            generator.writeBytes(decoyFile, 1 + generator.next(400));
        }
        swaps.push_back(swap);
    }
    return swaps;
}

bool exchangeNames(const Path& one, const Path& other)
{
    return ::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

// Plain system calls only: it runs on a thread of its own during the
// removal too.
void swapParent(ParentSwap& swap)
{
    ::unlink(swap.aside.c_str());
    if (::symlink(swap.decoy.c_str(), swap.aside.c_str()) != 0)
        return;
    swap.swapped = exchangeNames(swap.aside, swap.folder);
    if (!swap.swapped)
        ::unlink(swap.aside.c_str());
}

void restoreParent(ParentSwap& swap)
{
    if (swap.swapped && exchangeNames(swap.aside, swap.folder))
        ::unlink(swap.aside.c_str());
    swap.swapped = false;
}

// A folder on the way of selected files, or inside a selected folder, that
// may no longer be searched or listed (0000, 0333) or written (0555):
// before the removal, or at a moment while it goes. Changed through a
// descriptor of the folder itself, whatever takes its name meanwhile, and
// given its mode back after the removal.
struct ModeChange {
    Path folder;
    int fd = -1;
    mode_t original = 0;
    mode_t mode = 0;
    // Before the removal when negative, else that long after it started.
    int delayMilliseconds = -1;
};

std::vector<ModeChange> planModeChanges(
    Generator& generator, const std::set<Path>& onTheWay, const std::map<Path, Snapshot>& selectedBefore)
{
    std::vector<Path> folders;
    for (const Path& folder : onTheWay) {
        if (generator.chance(12))
            folders.push_back(folder);
    }
    for (const auto& [place, tree] : selectedBefore) {
        for (const auto& [relative, entry] : tree) {
            if (entry.kind == 'd' && !relative.empty() && generator.chance(10))
                folders.push_back(place + relative);
        }
    }
    static const mode_t kModes[] = { 0000, 0333, 0555 };
    std::vector<ModeChange> changes;
    for (const Path& folder : folders) {
        ModeChange change;
        change.folder = folder;
        change.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat status { };
        if (change.fd < 0 || ::fstat(change.fd, &status) != 0) {
            if (change.fd >= 0)
                ::close(change.fd);
            continue;
        }
        change.original = status.st_mode & 07777;
        change.mode = kModes[generator.next(std::size(kModes))];
        change.delayMilliseconds = generator.chance(40) ? -1 : static_cast<int>(generator.next(150));
        changes.push_back(change);
    }
    return changes;
}

void restoreModes(std::vector<ModeChange>& changes)
{
    for (ModeChange& change : changes) {
        ::fchmod(change.fd, change.original);
        ::close(change.fd);
        change.fd = -1;
    }
}

// Where the row's text leads on the disk: the one entry it spells, or its
// bytes where it spells none or more than one.
Path placeOf(const QString& path, const std::vector<Path>& spellings)
{
    return spellings.size() == 1 ? spellings.front() : bytes(path);
}

class Checker {
public:
    explicit Checker(TreeResult& result)
        : m_result(result)
    {
    }

    void violation(const QString& what)
    {
        if (m_result.violations.size() < 50)
            m_result.violations << what;
        else if (m_result.violations.size() == 50)
            m_result.violations << QStringLiteral("…");
    }

    // Paths are shown below the root they are relative to. Without flags,
    // as what goes to the Trash loses its lock.
    void compare(
        const Snapshot& before, const Snapshot& after, const QString& where, const Path& root, bool withFlags = true)
    {
        for (const auto& [path, entry] : before) {
            const auto found = after.find(path);
            if (found == after.end())
                violation(QStringLiteral("%1: %2 is gone").arg(where, text(root + path)));
            else if (!found->second.sameButFlags(entry))
                violation(QStringLiteral("%1: %2 changed").arg(where, text(root + path)));
            else if (withFlags && found->second.flags != entry.flags)
                violation(QStringLiteral("%1: %2 lost its lock or gained one").arg(where, text(root + path)));
        }
    }

    // Whatever is still there keeps the flags it had.
    void compareFlags(const Snapshot& before, const Snapshot& after, const QString& where, const Path& root)
    {
        for (const auto& [path, entry] : before) {
            const auto found = after.find(path);
            if (found != after.end() && found->second.flags != entry.flags)
                violation(QStringLiteral("%1: %2 lost its lock or gained one").arg(where, text(root + path)));
        }
    }

private:
    TreeResult& m_result;
};

} // namespace

TreeResult runTree(uint64_t seed)
{
    TreeResult result;
    Checker checker(result);
    clearLastTree();
    Generator generator(seed);
    const bool useVolume = hasSeparateVolume();
    if (useVolume)
        ScanLocationManager::shared().addUserLocation(QStringLiteral("/Volumes/%1/Apps").arg(kVolume));
    if (growMac(generator, seed, useVolume).empty()) {
        checker.violation(QStringLiteral("seed %1: the Mac could not be written").arg(seed));
        return result;
    }
    result.permanently = seed % 2 == 1;
    NSUserDefaultsSettings::setRemoveFilesPermanently(result.permanently);
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    ScanDriving::ScanNotifications notifications;
    AppsListManager::GetInstance()->rescan();
    if (!ScanDriving::waitForScans(notifications, 1)) {
        checker.violation(QStringLiteral("seed %1: the scan did not end").arg(seed));
        return result;
    }

    selectRandomly(generator, seed);
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(
        job, TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo());
    job->checkPosibilityOfRemoveWithListener(nullptr);
    if (!Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 60.0)) {
        checker.violation(QStringLiteral("seed %1: the sizes never became known").arg(seed));
        return result;
    }
    const auto rows = fileRowsOf(*job);
    result.selected = static_cast<int>(rows.size());
    // A row's text may spell more than one entry (a name that is not UTF-8
    // beside U+FFFD itself): it stands for neither for sure, so both are
    // outside the selection and the row must fail.
    std::set<Path> selected;
    std::set<Path> ambiguous;
    for (const auto& row : rows) {
        const std::vector<Path> spellings = spellingsOf(row->cachedPath());
        if (spellings.size() > 1)
            ambiguous.insert(bytes(row->cachedPath()));
        else
            selected.insert(placeOf(row->cachedPath(), spellings));
    }
    result.ambiguous = static_cast<int>(ambiguous.size());

    // Between the scan and the removal some selected folders become links
    // to folders elsewhere (which now hold what they held).
    int swapped = 0;
    for (const Path& path : selected) {
        struct stat status { };
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !generator.chance(25))
            continue;
        const Path away = generator.outside() + "/swapped" + std::to_string(swapped++);
        if (::rename(path.c_str(), away.c_str()) == 0)
            ::symlink(away.c_str(), path.c_str());
    }

    std::map<Path, Snapshot> selectedBefore;
    for (const Path& path : selected)
        selectedBefore[path] = snapshotOf(path);
    const std::set<Path> notOutside { home() + "/.Trash", home() + "/Library/Application Support/" BRISKO_BUNDLE_ID,
        home() + "/Library/Preferences/" BRISKO_BUNDLE_ID ".plist", "/Volumes/" + std::string(kVolume) + "/.Trashes" };
    // Folders on the way of selected files that become links to decoys
    // elsewhere, planned now: their decoys are outside the selection. And
    // folders on the way or inside the selection whose modes change.
    const std::set<Path> onTheWay = foldersOnTheWay(selected, notOutside);
    std::vector<ParentSwap> parentSwaps = planParentSwaps(generator, onTheWay, selected);
    std::vector<ModeChange> modeChanges = planModeChanges(generator, onTheWay, selectedBefore);
    result.modeChanges = static_cast<int>(modeChanges.size());
    std::map<Path, Snapshot> decoysBefore;
    for (const ParentSwap& swap : parentSwaps)
        decoysBefore[swap.decoy] = snapshotOf(swap.decoy);
    const Skip outsideOnly
        = [&](const Path& path) { return isBelowAny(path, selected) || isBelowAny(path, notOutside); };
    const std::vector<Path> roots { "/Applications", "/Users", "/Library", "/Volumes" };
    std::map<Path, Snapshot> outsideBefore;
    for (const Path& root : roots)
        outsideBefore[root] = snapshotOf(root, outsideOnly);
    const Snapshot trashBefore = snapshotOf(home() + "/.Trash");

    // What disturbs the removal: at once, or that long after it started.
    std::vector<std::pair<int, std::function<void()>>> disturbances;
    for (ParentSwap& swap : parentSwaps)
        disturbances.emplace_back(swap.delayMilliseconds, [&swap] { swapParent(swap); });
    for (const ModeChange& change : modeChanges)
        disturbances.emplace_back(change.delayMilliseconds, [&change] { ::fchmod(change.fd, change.mode); });
    std::stable_sort(disturbances.begin(), disturbances.end(),
        [](const auto& one, const auto& other) { return one.first < other.first; });
    for (const auto& [delay, act] : disturbances) {
        if (delay < 0)
            act();
    }
    std::thread disturber([&disturbances, start = std::chrono::steady_clock::now()] {
        // Plain system calls only.
        for (const auto& [delay, act] : disturbances) {
            if (delay < 0)
                continue;
            std::this_thread::sleep_until(start + std::chrono::milliseconds(delay));
            act();
        }
    });
    QObject window;
    job->removeWithMainWindow(&window);
    const bool ended = Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 120.0);
    disturber.join();
    result.parentSwaps = static_cast<int>(
        std::count_if(parentSwaps.begin(), parentSwaps.end(), [](const ParentSwap& swap) { return swap.swapped; }));
    if (!ended) {
        restoreModes(modeChanges);
        for (auto swap = parentSwaps.rbegin(); swap != parentSwaps.rend(); ++swap)
            restoreParent(*swap);
        checker.violation(QStringLiteral("seed %1: the removal did not end").arg(seed));
        return result;
    }
    ScanDriving::flushMainQueue();

    // The log is written once the try ended, while the disk is still as the
    // removal left it.
    std::vector<Path> expectedLogged;
    for (const auto& row : rows) {
        if (row->isMarkedAsRemoved())
            expectedLogged.push_back(bytes(row->cachedPath()));
    }
    const Logged logged = loggedOf(seed, expectedLogged);
    // Where a link was put on the way or a folder closed, the log's look
    // could not tell that a file it did not see move went.
    std::set<Path> closedWays;
    for (const ParentSwap& swap : parentSwaps) {
        if (swap.swapped)
            closedWays.insert(swap.folder);
    }
    for (const ModeChange& change : modeChanges) {
        if (change.mode == 0)
            closedWays.insert(change.folder);
    }
    const auto wayClosed = [&closedWays](const Path& path) {
        return std::any_of(closedWays.begin(), closedWays.end(),
            [&path](const Path& folder) { return path.starts_with(folder + "/"); });
    };
    restoreModes(modeChanges);
    for (auto swap = parentSwaps.rbegin(); swap != parentSwaps.rend(); ++swap)
        restoreParent(*swap);
    for (const auto& [decoy, before] : decoysBefore)
        checker.compare(before, snapshotOf(decoy), QStringLiteral("seed %1: a decoy").arg(seed), decoy);

    // Nothing outside the selection changed, locks and the names in the
    // Trash before included.
    for (const Path& root : roots)
        checker.compare(outsideBefore[root], snapshotOf(root, outsideOnly), QStringLiteral("seed %1").arg(seed), root);
    const Snapshot trashAfter = snapshotOf(home() + "/.Trash");
    for (const auto& [path, entry] : trashBefore) {
        const auto found = trashAfter.find(path);
        if (!path.empty() && (found == trashAfter.end() || !(found->second == entry)))
            checker.violation(QStringLiteral("seed %1: what the Trash held changed: %2").arg(seed).arg(text(path)));
    }
    if (exists("/tmp/brisko-pwned"))
        checker.violation(QStringLiteral("seed %1: a name was run as a command").arg(seed));

    // What the job says of each row holds on the disk, whatever spells its
    // text there; what stays of it keeps its locks; what went to the Trash
    // is where the log says, unchanged.
    for (const auto& row : rows) {
        const Path path = bytes(row->cachedPath());
        const std::vector<Path> spellings = spellingsOf(row->cachedPath());
        const bool there = !spellings.empty();
        if (row->isMarkedAsRemoved()) {
            ++result.removed;
            if (there)
                checker.violation(
                    QStringLiteral("seed %1: reported removed, still there: %2").arg(seed).arg(text(path)));
            if (ambiguous.contains(path))
                checker.violation(QStringLiteral("seed %1: reported removed through a text of two entries: %2")
                                      .arg(seed)
                                      .arg(text(path)));
            if (!logged.moved.contains(path) && !logged.removed.contains(path) && !wayClosed(path))
                checker.violation(
                    QStringLiteral("seed %1: reported removed, not logged: %2").arg(seed).arg(text(path)));
            if (!result.permanently && !logged.moved.contains(path))
                checker.violation(
                    QStringLiteral("seed %1: removed to the Trash, not logged as moved: %2").arg(seed).arg(text(path)));
        } else {
            ++result.failed;
            if (!there)
                checker.violation(QStringLiteral("seed %1: reported failed, gone: %2").arg(seed).arg(text(path)));
            const Path place = placeOf(row->cachedPath(), spellings);
            if (!selectedBefore.contains(place))
                continue;
            // Also one unlocked for the Trash and left behind a link put on
            // its way: its lock goes back to it where it is.
            checker.compareFlags(
                selectedBefore[place], snapshotOf(place), QStringLiteral("seed %1: left in place").arg(seed), place);
        }
    }
    // The log agrees with the disk.
    for (const Path& path : logged.removed) {
        if (!selected.contains(path))
            checker.violation(QStringLiteral("seed %1: logged removed, never selected: %2").arg(seed).arg(text(path)));
        else if (!spellingsOf(text(path)).empty())
            checker.violation(QStringLiteral("seed %1: logged removed, still there: %2").arg(seed).arg(text(path)));
    }
    for (const auto& [original, inTrash] : logged.moved) {
        if (!selected.contains(original)) {
            checker.violation(
                QStringLiteral("seed %1: moved to the Trash, never selected: %2").arg(seed).arg(text(original)));
            continue;
        }
        if (!spellingsOf(text(original)).empty())
            checker.violation(QStringLiteral("seed %1: logged moved, still there: %2").arg(seed).arg(text(original)));
        checker.compare(selectedBefore[original], snapshotOf(inTrash),
            QStringLiteral("seed %1: in the Trash as %2").arg(seed).arg(text(inTrash)), inTrash, false);
    }
    return result;
}

} // namespace RemovalTorture
