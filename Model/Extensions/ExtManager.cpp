#include "Model/Extensions/ExtManager.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>

std::shared_ptr<ExtManager> ExtManager::sharedManager()
{
    static const std::shared_ptr<ExtManager> manager = std::make_shared<ExtManager>();
    return manager;
}

// The extension groups join as their kinds are built; until then there are
// none, and an application's browser extensions find no group to join.
ExtManager::ExtManager()
    : m_extGroups(ExtGroups::initWithGroups({}))
{
}

std::shared_ptr<ExtGroups> ExtManager::extGroups() const
{
    return m_extGroups;
}

void ExtManager::setExtGroups(std::shared_ptr<ExtGroups> groups)
{
    m_extGroups = groups ? std::move(groups) : ExtGroups::initWithGroups({});
    // The core groups start hidden unless the user chose to see them.
    m_extGroups->setCoreGroupsHidden(!NSUserDefaultsSettings::shownCoreExtensions());
}

std::set<std::shared_ptr<GenericExtItem>> ExtManager::buildRemoveList() const
{
    std::set<std::shared_ptr<GenericExtItem>> items;
    for (const auto& group : m_extGroups->allGroupsIncludeHidden()) {
        for (const auto& item : group ? group->selectedItems() : std::vector<std::shared_ptr<GenericExtItem>>()) {
            if (item)
                items.insert(item);
        }
    }
    return items;
}

void ExtManager::findSafariExtensionsForAppPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const QDir plugIns(path + QStringLiteral("/Contents/PlugIns"));
    if (!plugIns.exists() || !plugIns.isReadable())
        return;
    for (const QString& name : plugIns.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.endsWith(QStringLiteral(".appex")))
            checkSafariExtensionsAtPath(plugIns.filePath(name), path);
    }
}

void ExtManager::checkSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppPath)
{
    {
        std::lock_guard lock(m_lock);
        if (m_processedSafariExtensionPaths.contains(extensionPath))
            return;
        m_processedSafariExtensionPaths.insert(extensionPath);
    }
    const std::optional<QVariant> info
        = Platform::PropertyList::readFile(extensionPath + QStringLiteral("/Contents/Info.plist"));
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return;
    const QVariant extension = info->toMap().value(QStringLiteral("NSExtension"));
    if (extension.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant point = extension.toMap().value(QStringLiteral("NSExtensionPointIdentifier"));
    if (point.typeId() != QMetaType::QString || !point.toString().startsWith(QStringLiteral("com.apple.Safari.")))
        return;
    Platform::DispatchQueue::main()->async(
        [extensionPath, ofAppPath] { sharedManager()->addSafariExtensionsAtPath(extensionPath, ofAppPath); });
}

void ExtManager::addSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppAtPath)
{
    if (const auto group = m_extGroups->findGroupWithType(ExtGroupTypeBrowserExtensions, true))
        group->addSafariAppExtensionAtPath(extensionPath, ofAppAtPath);
}

void ExtManager::prepareForFutureRefresh()
{
    std::lock_guard lock(m_lock);
    m_processedSafariExtensionPaths.clear();
}

// No kind of group refreshes or searches anything yet: with groups present
// the pass is only reported, so the scan's order of steps stays the same
// once they do.
void ExtManager::refreshGroupsWithCompletion(const std::function<void()>& completion)
{
    if (!m_extGroups->allGroupsIncludeHidden().empty()) {
        AppReport::shared().updateStatus(QStringLiteral("Start refresh extensions..."));
        AppReport::shared().updateStatus(QStringLiteral("End refresh extensions..."));
    }
    if (completion)
        completion();
}

void ExtManager::searchDependenciesWithCompletion(const std::function<void()>& completion)
{
    if (completion)
        completion();
}
