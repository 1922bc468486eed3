/*
 * Fills a launch agent's item from its job property list, which is either handed over already read
 * or read from the file. The name comes from an application the job's arguments point into, else
 * from the job label.
 */
#include "Model/Extensions/LaunchAgentExtItem.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>

std::shared_ptr<LaunchAgentExtItem> LaunchAgentExtItem::createWithPropertyList(
    const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& path, const QVariantMap& plist)
{
    auto item = std::make_shared<LaunchAgentExtItem>();
    // Must be set before initWithGroup(), which fills the item; otherwise the file would be read
    // again.
    item->m_readPropertyList = plist;
    item->initWithGroup(group, enabled, path);
    return item;
}

void LaunchAgentExtItem::createItemWithPath(const QString& path)
{
    // The exchange empties the member, so a handed-over list serves one call and a later call
    // reads the file afresh.
    std::optional<QVariantMap> plist = std::exchange(m_readPropertyList, std::nullopt);
    if (!plist) {
        const std::optional<QVariant> read = Platform::PropertyList::readFile(path);
        if (!read || read->typeId() != QMetaType::QVariantMap)
            return;
        plist = read->toMap();
    }
    // The name set from the path is cleared so that the empty test at the end can tell whether an
    // argument gave one.
    setName(QString());
    setMainAppPath(QString());
    QVariantList arguments;
    const QVariant programArguments = plist->value(QStringLiteral("ProgramArguments"));
    if (programArguments.typeId() == QMetaType::QVariantList)
        arguments = programArguments.toList();
    else if (programArguments.typeId() == QMetaType::QString)
        arguments = { programArguments };
    // The last argument inside an application names the item.
    for (const QVariant& argument : arguments) {
        if (argument.typeId() != QMetaType::QString)
            continue;
        const QString application = ApplicationDirectoryUtils::parentAppPathForPath(argument.toString());
        if (application.isNull())
            continue;
        setMainAppPath(application);
        // For "/Applications/Foo 2.1.app" the name is "Foo 2.1 Agent", as only the last suffix is
        // dropped. A later match overwrites both name and path.
        setName(QFileInfo(application).completeBaseName() + QStringLiteral(" Agent"));
    }
    const QVariant label = plist->value(QStringLiteral("Label"));
    m_label = label.typeId() == QMetaType::QString ? label.toString() : QString();
    setBundleID(m_label);
    setExecutablePath(path);
    // Without a label either, the name stays empty.
    if (name().isEmpty())
        setName(m_label);
}

std::shared_ptr<RemovedItemDataCollected> LaunchAgentExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(name(), QString(), m_label,
        RemovedItemDataCollected::DeletedBundleTypeLaunchAgent,
        RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}

QIcon LaunchAgentExtItem::iconWithoutPath() const
{
    return ExtGroupConstData::iconNamed(
        isDaemon() ? QStringLiteral("daemon_default_icon") : QStringLiteral("launch_agent_default_icon"));
}
