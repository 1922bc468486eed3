#pragma once

// The program's own scan of the Mac in the sandbox, and where each related
// file went: the owner (an installed application or a leftover) of every
// path the lists hold, and how the separation placed it. Shared by the
// benchmarks that count where real applications' files go.

#include "Core/AppNotification.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace ScanOwners {

struct Owner {
    QString identifier; // lower-case: a bundle identifier or a domain
    bool isLeftover = false;
    // How the separation placed the file: for the counts by rule only.
    PlacingRule rule = PlacingRule::None;
    uint32_t rules = 0;
    QString node; // lower-case: the full name of the node it lay on
    QString nameOf; // by full name: which name of the node's applications it is
};

// Which of the node's applications' names the file's name is: for the
// counts by rule only.
inline QString nameMatched(const DepFileItem& file, const BundleTreeNode& node)
{
    const QString name = file.getNameUsedToSeparateItem();
    for (const auto& app : node.getAppInfos()) {
        const QString role = app->isInOtherApp() ? QStringLiteral("an inner application's ") : QStringLiteral("its ");
        const std::pair<QString, const char*> names[] = { { app->getBinaryName(), "executable" },
            { app->getDisplayName(), "name" }, { app->getBundleNameFromBundle(), "bundle name" },
            { QFileInfo(app->getBundlePath()).completeBaseName(), "bundle's file name" } };
        for (const auto& [known, what] : names) {
            if (!known.isEmpty() && known.compare(name, Qt::CaseInsensitive) == 0)
                return role + QString::fromLatin1(what);
        }
    }
    return QStringLiteral("no name of the node's applications (a knowledge-base name)");
}

// "bi:com.x", "ch:bi:com.x<<<g:…", "d:com.x" → "com.x".
inline QString identifierOf(const std::shared_ptr<DomainIdentifier>& domain)
{
    QString text = domain ? domain->uniqueIdentifier() : QString();
    if (text.startsWith(QStringLiteral("ch:")))
        text = text.mid(3).section(QStringLiteral("<<<"), 0, 0);
    return text.section(QLatin1Char(':'), 1).toLower();
}

inline void collect(const std::shared_ptr<AppsContainer>& item, bool isLeftover, QHash<QString, Owner>& owners)
{
    const auto list = item ? item->getDependencies() : nullptr;
    if (!list)
        return;
    Owner owner { identifierOf(item->domainIdentifier()), isLeftover, PlacingRule::None, 0, {}, {} };
    for (const QString& name : list->buildOrderedNamesOfGroups()) {
        if (const auto group = list->getGroupWithName(name)) {
            for (const auto& file : group->buildCopyOfItemsArray()) {
                const auto& found = file->getDepFileItem();
                const auto node = found ? found->getCurrentBundleTree() : nullptr;
                owner.rule = found ? found->lastPlacingRule() : PlacingRule::None;
                owner.rules = found ? found->placingRules() : 0;
                owner.node = node ? node->getFullName().toLower() : QString();
                owner.nameOf = node && owner.rule == PlacingRule::FullName ? nameMatched(*found, *node) : QString();
                owners.insert(file->getPath(), owner);
            }
        }
    }
}

// Every related file the lists hold, with its owner.
inline QHash<QString, Owner> scan()
{
    std::atomic<bool> finished = false;
    const auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::ScanFinishedNotificationName(), [&finished](const auto&) { finished = true; });
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    Platform::RunLoop::runUntil([&] { return finished.load(); }, 600.0);
    Platform::RunLoop::runUntil([] { return false; }, 0.5);
    SizeCalculation::GetInstance().cancelAllCalculations();
    Platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
    QHash<QString, Owner> owners;
    for (const bool isLeftover : { false, true }) {
        const auto list = isLeftover ? manager->getLeftovers() : manager->getList();
        for (const auto& entry : list->getAppsWithSort(-1)) {
            // A group's members after the group: a member's own files are
            // its own.
            collect(entry, isLeftover, owners);
            if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(entry)) {
                for (const auto& member : group->childrenCopy())
                    collect(member, isLeftover, owners);
            }
        }
    }
    return owners;
}

// The owner of the path itself or of the nearest folder above it.
inline std::optional<Owner> ownerAtOrAbove(const QString& path, const QHash<QString, Owner>& owners)
{
    for (QString at = path; at.count(QLatin1Char('/')) > 1; at = at.section(QLatin1Char('/'), 0, -2)) {
        if (const auto found = owners.constFind(at); found != owners.cend())
            return found.value();
    }
    return std::nullopt;
}

// The owner of the path: of the path itself or of the nearest folder above
// it; else of what lies inside it, when that has one owner.
inline std::optional<Owner> ownerOf(const QString& path, const QHash<QString, Owner>& owners)
{
    if (auto found = ownerAtOrAbove(path, owners))
        return found;
    std::optional<Owner> inside;
    const QString prefix = path + QLatin1Char('/');
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        if (inside && inside->identifier != it.value().identifier)
            return std::nullopt;
        inside = it.value();
    }
    return inside;
}

} // namespace ScanOwners
