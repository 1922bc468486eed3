#pragma once

// A small Mac whose related files have a known owner, and a delegate that
// records what a separation run hands over.

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparatorDelegate.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/KnowledgeBase/SkipListItem.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <mutex>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "[" << list.join(QStringLiteral(", ")).toStdString() << "]";
}

namespace SeparationFixture {

inline QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// Paths as the tests write them: the home folder shown as "~".
inline QString tilde(const QString& path)
{
    const QString prefix = home() + QLatin1Char('/');
    return path.startsWith(prefix) ? QStringLiteral("~/") + path.mid(prefix.size()) : path;
}

inline QStringList tilde(QStringList paths)
{
    for (QString& path : paths)
        path = tilde(path);
    paths.sort();
    return paths;
}

inline QStringList pathsOf(const DependenciesTreeSeparator::DepFileItems& set)
{
    QStringList paths;
    for (const auto& file : set)
        paths << file->getPath();
    return tilde(paths);
}

// What a run delivered, by domain. Every call arrives on the working queue.
class RecordingDelegate : public DependenciesTreeSeparatorDelegate {
public:
    void foundAppInfo(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<DomainIdentifier>& domain) override
    {
        std::lock_guard lock(m_lock);
        if (bundle && domain)
            apps.insert(domain->uniqueIdentifier(), tilde(bundle->getBundlePath()));
    }
    void foundDependendencies(
        const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& domain, bool isSkipLeftover) override
    {
        if (set.empty() || !domain)
            return;
        QStringList paths;
        for (const auto& file : set)
            paths << file->getPath();
        std::lock_guard lock(m_lock);
        const QString key = domain->uniqueIdentifier();
        files[key] = tilde(files.value(key) + paths);
        if (isSkipLeftover)
            skippedLeftovers << key;
    }
    void onDependenciesTreeSeparatorComplete() override { ++completions; }

    std::mutex m_lock;
    QMap<QString, QString> apps;
    QMap<QString, QStringList> files;
    QStringList skippedLeftovers;
    std::atomic<int> completions = 0;
};

// Also fills the lists of the registered owner as the scan driver does: an
// application's bundle first, then each domain's files into the application
// of that domain or else into a leftover (or skipped leftover).
class ListFillingDelegate : public RecordingDelegate {
public:
    using Owner = std::shared_ptr<AppItemListsOwner>;

    ListFillingDelegate(Owner owner, AppItemListsOwner::List skippedLeftovers)
        : m_owner(std::move(owner))
        , m_skipped(std::move(skippedLeftovers))
    {
    }

    void foundAppInfo(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<DomainIdentifier>& domain) override
    {
        RecordingDelegate::foundAppInfo(bundle, domain);
        Platform::DispatchQueue::main()->async([owner = m_owner, bundle, domain] {
            if (const auto item = owner->addAppWithIdentifier(owner->getList(), domain))
                add(item, bundle);
        });
    }
    void foundDependendencies(
        const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& domain, bool isSkipLeftover) override
    {
        RecordingDelegate::foundDependendencies(set, domain, isSkipLeftover);
        if (set.empty() || !domain)
            return;
        Platform::DispatchQueue::main()->async([owner = m_owner, skipped = m_skipped, set, domain, isSkipLeftover] {
            auto item = owner->getAppWithIdentifier(owner->getList(), domain);
            if (!item)
                item = owner->addAppWithIdentifier(isSkipLeftover ? skipped : owner->getLeftovers(), domain);
            if (!item)
                return;
            // In path order: a set has none, and the stored report lists a
            // group's files in the order they came.
            std::vector<std::shared_ptr<DepFileItem>> files(set.begin(), set.end());
            std::sort(files.begin(), files.end(),
                [](const auto& left, const auto& right) { return left->getPath() < right->getPath(); });
            for (const auto& file : files)
                add(item, file);
        });
    }

private:
    static void add(const std::shared_ptr<AppsContainer>& item, const std::shared_ptr<DepFileItem>& file)
    {
        const auto dependency = AppDependencyItemGenerator::GetInstance().createWithDepItem(file);
        if (const auto list = item->getDependencies(); list && dependency)
            list->addDependencyItem(dependency, file->getGroupType());
    }

    Owner m_owner;
    AppItemListsOwner::List m_skipped;
};

// The known answer lives beside the layout in SeparationRunTest.cpp; this
// only writes the Mac.
inline bool buildMac()
{
    SampleMac mac;
    // One vendor, one application, with a helper application inside it.
    mac.addApplication({ .name = "Quillnote", .bundleId = "com.quillsoft.quillnote" });
    mac.addApplication({ .name = "Quillnote Helper",
        .bundleId = "com.quillsoft.quillnote.helper",
        .folder = "/Applications/Quillnote.app/Contents/Library/LoginItems" });
    mac.addFile("~/Library/Logs/Quillnote Sync.log", 100); // part of a name
    mac.addFolder("~/Library/Caches/com.quillsoft.quillnote.ShipIt", 100); // part of a domain
    mac.addFolder("~/Library/Application Support/Quillnote", 100);
    mac.addFile("~/Library/Application Support/Quillnote/Templates/letter.qn", 100); // in the skip list
    mac.addPreferences("~/Library/Preferences/com.quillsoft.quillnote.helper.plist", { { "a", 1 } });

    // One vendor, two applications in a suite folder, a removed third one
    // with a container, and a vendor folder.
    mac.addApplication(
        { .name = "Harbor Draw", .bundleId = "com.harborlabs.draw", .folder = "/Applications/Harbor Suite" });
    mac.addApplication(
        { .name = "Harbor Paint", .bundleId = "com.harborlabs.paint", .folder = "/Applications/Harbor Suite" });
    mac.addFile("/Applications/Harbor Suite/Licence.rtf", 100);
    mac.addPreferences("~/Library/Preferences/com.harborlabs.draw.plist", { { "a", 1 } });
    mac.addFile("~/Library/Logs/Harbor Draw Render.log", 100);
    mac.addFolder("~/Library/Caches/com.harborlabs.paint.ShipIt", 100);
    mac.addFile("~/Library/Application Support/Harbor Labs/shared.db", 100);
    mac.addFolder("~/Library/Containers/com.harborlabs.sketch/Data", 100);
    mac.addPreferences("~/Library/Preferences/com.harborlabs.sketch.plist", { { "a", 1 } });

    // A preference pane and its preferences.
    mac.addPreferencePane({ .name = "Tonewheel", .bundleId = "com.tonewheel.prefs" });
    mac.addPreferences("~/Library/Preferences/com.tonewheel.prefs.plist", { { "a", 1 } });

    // An application in the Trash, with its preferences.
    mac.addApplication({ .name = "Oldtimer", .bundleId = "com.oldtimer.app", .folder = "~/.Trash" });
    mac.addPreferences("~/Library/Preferences/com.oldtimer.app.plist", { { "a", 1 } });

    // Two vendors gone without an application, under one first component.
    mac.addPreferences("~/Library/Preferences/dev.tidepool.sync.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/dev.mossbyte.viewer.plist", { { "a", 1 } });
    mac.addFolder("~/Library/Caches/dev.mossbyte.viewer", 100);

    // System files.
    mac.addFile("~/Library/Caches/.DS_Store", 10);
    mac.addPreferences("~/Library/Preferences/com.apple.dock.plist", { { "a", 1 } });

    // A file nothing names.
    mac.addFile("~/Library/Logs/unnamed-thing.log", 10);

    // A widget of a vendor that left nothing else: the folder of the Mac's
    // widgets holds every widget of the user and is no one's.
    mac.addPropertyList("~/Library/Widgets/World Clock.wdgt/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.deskwidgets.worldclock" }, { "CFBundleName", "World Clock" } },
        false);
    mac.addFile("~/Library/Widgets/World Clock.wdgt/Contents/MacOS/World Clock", 100);
    if (!mac.build())
        return false;

    // Aliases on the Desktop: one to an application, one whose target is gone.
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    return QFile::link(QStringLiteral("/Applications/Quillnote.app"), home() + QStringLiteral("/Desktop/Quillnote"))
        && QFile::link(QStringLiteral("/Applications/Gone.app"), home() + QStringLiteral("/Desktop/Gone"));
}

// The skip list is stored in the program's preferences file, which then is
// one more file of ~/Library/Preferences; stored at once, so that every run
// meets the same files (a save due later could land before or during one).
inline void putInSkipList(const QString& path)
{
    SkipListManager::shared()->addSkipListItem(SkipListItem::initWithPath(path, true));
    SkipListManager::shared()->flush();
}

} // namespace SeparationFixture
