#pragma once

// Drives whole scans of the applications-list manager over the fixture Mac
// and renders what the lists hold as text.

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListListener.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "SeparationFixture.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ScanDriving {

using SeparationFixture::tilde;

// Counts the posts of the scan's notifications.
class ScanNotifications {
public:
    ScanNotifications()
    {
        auto& center = Platform::NotificationCenter::defaultCenter();
        center.addObserver(m_token, AppNotification::ScanFinishedNotificationName(),
            [this](const Platform::Notification&) { ++finished; });
        center.addObserver(m_token, AppNotification::PrepareForRescanNotificationName(),
            [this](const Platform::Notification&) { ++prepared; });
    }

    int finished = 0;
    int prepared = 0;

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// Lets everything already queued on the main queue run, twice over (what
// it queues in turn included).
inline void flushMainQueue()
{
    for (int round = 0; round < 3; ++round) {
        bool reached = false;
        Platform::DispatchQueue::main()->async([&reached] { reached = true; });
        Platform::RunLoop::runUntil([&reached] { return reached; }, 10.0);
    }
}

// The end of a scan starts the size calculation on its own queue; a test
// lets it finish, so that no walk outlives the test's process.
inline bool waitForSizes()
{
    return Platform::RunLoop::runUntil(
        [] { return SizeCalculation::GetInstance().itemsInCalculation().empty(); }, 60.0);
}

// Waits until the count of finished scans reaches the value, the manager is
// idle and the sizes are calculated.
inline bool waitForScans(const ScanNotifications& notifications, int finished)
{
    const auto manager = AppsListManager::GetInstance();
    const bool ended = Platform::RunLoop::runUntil(
        [&] { return notifications.finished >= finished && !manager->isScanning(); }, 90.0);
    flushMainQueue();
    return ended && waitForSizes();
}

inline std::shared_ptr<DomainIdentifier> bundleDomain(const char* bundleId)
{
    return DomainBundleIdentifier::initWithBundleId(QString::fromLatin1(bundleId));
}

// The first scan of a program just started: the one its views start (at
// once, or from what they left to the main queue), or one started here when
// none came.
inline bool waitForFirstScan(const ScanNotifications& notifications)
{
    flushMainQueue();
    if (notifications.finished == 0 && !AppsListManager::GetInstance()->isScanning())
        AppsListManager::GetInstance()->rescan();
    return waitForScans(notifications, 1);
}

// The fixture Mac, its user skip list entry, and one skipped leftover. The
// skipped leftovers are read when first asked for, so this comes before
// the first scan.
inline bool prepareFixtureMac()
{
    if (!SeparationFixture::buildMac())
        return false;
    SeparationFixture::putInSkipList(
        SeparationFixture::home() + QStringLiteral("/Library/Application Support/Quillnote/Templates"));
    NSUserDefaultsSettings::setSkipLeftoversData(
        QVariantList { QStringLiteral(R"({"name":"Harbor Sketch","id":"bi:com.harborlabs.sketch"})") });
    return true;
}

// "Group: path" for every related file, groups in display order.
inline QStringList relatedFiles(const std::shared_ptr<AppsContainer>& item)
{
    QStringList lines;
    const auto list = item ? item->getDependencies() : nullptr;
    if (!list)
        return lines;
    for (const QString& name : list->buildOrderedNamesOfGroups()) {
        const auto group = list->getGroupWithName(name);
        if (!group)
            continue;
        QStringList paths;
        for (const auto& file : group->buildCopyOfItemsArray())
            paths << tilde(file->getPath());
        paths.sort();
        for (const QString& path : paths)
            lines << name + QStringLiteral(": ") + path;
    }
    return lines;
}

// The unique identifiers of a list's top-level items, sorted; a group
// shows its members in brackets.
inline QStringList describe(const std::shared_ptr<AppsList>& list)
{
    QStringList lines;
    for (const auto& item : list->getAppsWithSort(-1)) {
        QString line = item->domainIdentifier()->uniqueIdentifier();
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item)) {
            QStringList members;
            for (const auto& member : group->childrenCopy())
                members << member->domainIdentifier()->uniqueIdentifier();
            members.sort();
            line += QStringLiteral(" [") + members.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        lines << line;
    }
    lines.sort();
    return lines;
}

inline std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Calls the action once, on the main queue, when the list tells of an
// added item with that identifier.
class AddedItemListener : public AppsListListener {
public:
    AddedItemListener(QString uniqueIdentifier, std::function<void(const std::shared_ptr<AppsListEntry>&)> action)
        : m_uniqueIdentifier(std::move(uniqueIdentifier))
        , m_action(std::move(action))
    {
    }

    void onAppsListChanged(const std::shared_ptr<AppsList>&) override { }
    void onAddedItem(const std::shared_ptr<AppsListEntry>& item, const std::shared_ptr<AppsList>&) override
    {
        if (m_action && item && item->domainIdentifier()->uniqueIdentifier() == m_uniqueIdentifier)
            std::exchange(m_action, nullptr)(item);
    }
    void onRemovedItem(const std::shared_ptr<AppsListEntry>&, const std::shared_ptr<AppsList>&) override { }
    void onRemoveListChangedForList(const std::shared_ptr<AppsList>&) override { }

    bool fired() const { return !m_action; }

private:
    QString m_uniqueIdentifier;
    std::function<void(const std::shared_ptr<AppsListEntry>&)> m_action;
};

} // namespace ScanDriving
