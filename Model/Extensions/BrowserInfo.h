#pragma once

#include "Model/Extensions/BrowserPluginExtItemType.h"

#include <QIcon>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// One supported browser: its name, the title of its section in the
// extension views, the bundle identifiers of its application, whether it is
// installed and the picture that stands for it (the removed-browser picture
// once it is gone).
class BrowserInfo {
public:
    BrowserInfo(
        BrowserPluginExtItemType type, QString name, QString groupName, const QString& iconName, QStringList bundleIds);

    BrowserPluginExtItemType type() const { return m_type; }
    const QString& name() const { return m_name; }
    const QString& groupName() const { return m_groupName; }
    const QStringList& bundleIds() const { return m_bundleIds; }
    bool installed() const { return m_installed.load(); }
    // The pictures are loaded on the first read, on the main thread.
    QIcon defaultIcon() const;
    // The "removed_browser_icon" picture, else the default one.
    QIcon removedIcon() const;
    // Read afresh each time, so a badge drawn after a check shows its result.
    QIcon icon() const { return installed() ? defaultIcon() : removedIcon(); }

    // Installed when the workspace knows an application under one of the
    // bundle identifiers, wherever it lies.
    void checkIsInstalled();
    // The same from the workspace's answers for the bundle identifiers, in
    // their order.
    void updateInstalled(const QStringList& applicationPaths);

private:
    const BrowserPluginExtItemType m_type;
    const QString m_name;
    const QString m_groupName;
    const QStringList m_bundleIds;
    const QString m_iconName;
    std::atomic<bool> m_installed { true };
    mutable std::optional<QIcon> m_defaultIcon;
    mutable std::optional<QIcon> m_removedIcon;
};
