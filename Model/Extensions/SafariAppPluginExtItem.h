/*
 * Keeps two paths for one extension: the application's is what the user sees and reveals, the
 * extension's is what identifies it and shows whether it is still there.
 */
#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"

// A Safari extension inside an application: shown with its application,
// which removes it; it cannot be selected here.
class SafariAppPluginExtItem : public BrowserPluginExtItem {
public:
    static std::shared_ptr<SafariAppPluginExtItem> initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
        const QString& extensionPath, const QString& appPath, const QImage& icon, const QString& name);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeSafari; }
    const QString& appPath() const { return m_appPath; }
    const QString& extensionPath() const { return m_extensionPath; }

    bool isRemoved() const override;
    // Selection is refused whatever the state, yet the item can still be put on the skip list.
    bool isCanBeSelected() const override { return false; }
    QString displayPath() const override { return m_appPath; }
    QString pathToRevealInFinder() const override { return m_appPath; }
    bool canBeAddedToSkipList() const override { return true; }

protected:
    // Two extensions of one application share appPath(), so the extension's path keeps their skip
    // entries apart.
    QString skipIdentityWithoutPath() const override { return m_extensionPath; }

private:
    QString m_appPath;
    QString m_extensionPath;
};
