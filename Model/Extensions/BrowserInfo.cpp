/*
 * Keeps a browser's fixed description beside an installed flag that checks overwrite and two
 * pictures cached on first read. The flag is atomic because a check may store it on one thread
 * while another reads it; the picture caches are plain and rely on main-thread reads.
 */
#include "Model/Extensions/BrowserInfo.h"

#include "Model/Extensions/ExtGroupConstData.h"
#include "Platform/Workspace/Workspace.h"

#include <algorithm>

BrowserInfo::BrowserInfo(
    BrowserPluginExtItemType type, QString name, QString groupName, const QString& iconName, QStringList bundleIds)
    : m_type(type)
    , m_name(std::move(name))
    , m_groupName(std::move(groupName))
    , m_bundleIds(std::move(bundleIds))
    , m_iconName(iconName)
{
}

QIcon BrowserInfo::defaultIcon() const
{
    if (!m_defaultIcon)
        m_defaultIcon = ExtGroupConstData::iconNamed(m_iconName);
    return *m_defaultIcon;
}

QIcon BrowserInfo::removedIcon() const
{
    if (!m_removedIcon) {
        const QIcon removed = ExtGroupConstData::iconNamed(QStringLiteral("removed_browser_icon"));
        m_removedIcon = removed.isNull() ? defaultIcon() : removed;
    }
    return *m_removedIcon;
}

void BrowserInfo::checkIsInstalled()
{
    updateInstalled(Platform::Workspace::absolutePathsForAppBundlesWithIdentifiers(m_bundleIds));
}

void BrowserInfo::updateInstalled(const QStringList& applicationPaths)
{
    // One non-empty path is enough: {"", "/Applications/A.app"} gives true, while {""} and an
    // empty list give false.
    m_installed = std::any_of(
        applicationPaths.begin(), applicationPaths.end(), [](const QString& path) { return !path.isEmpty(); });
}
