#pragma once

#include "Model/Extensions/GenericExtItem.h"

#include <QIcon>
#include <QString>

#include <memory>

class SessionLoginItemRecord;

// A login item: either a helper application that an application carries in
// its "Contents/Library/LoginItems" and registers with launchd (a sandboxed
// login item: enabled while launchd holds its job, switched on and off but
// never removed on its own), or an entry of the user's session login items
// (always enabled, never disabled, selected for removal as the entry).
class LoginItemExtItem : public GenericExtItem {
public:
    // An entry of the session: no file is read and no size measured.
    static std::shared_ptr<LoginItemExtItem> initNonSandboxedLoginItemWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& displayName);

    // Fills a helper from the application at the path.
    void createItemWithPath(const QString& path) override;
    // A login item is never removed as a file.
    QString pathToDelete() const override { return {}; }
    QString pathToRevealInFinder() const override;
    // The application of a helper, the entry's file of the session; "Broken
    // Login Item" without either.
    QString displayPath() const override;
    uint64_t totalSize() const override;
    bool totalSizeCalculated() const override;
    bool isCanBeSelected() const override;
    // A helper: nothing at its executable path (a link counts). An entry:
    // the session list no longer holds it.
    bool isRemoved() const override;
    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() override;

    bool isSandboxedLoginItem() const { return m_isSandboxedLoginItem; }
    void setIsSandboxedLoginItem(bool value) { m_isSandboxedLoginItem = value; }
    std::shared_ptr<SessionLoginItemRecord> loginItemRecord() const;
    void setLoginItemRecord(const std::shared_ptr<SessionLoginItemRecord>& record);
    const QIcon& nonSandboxedLoginItemIconImage() const { return m_nonSandboxedLoginItemIconImage; }
    void setNonSandboxedLoginItemIconImage(const QIcon& icon) { m_nonSandboxedLoginItemIconImage = icon; }
    const QString& nonSandboxedLoginItemName() const { return m_nonSandboxedLoginItemName; }

protected:
    // A helper shows its application's icon.
    QString pathForIcon() const override;
    QString skipIdentityWithoutPath() const override;

private:
    bool m_isSandboxedLoginItem = false;
    std::shared_ptr<SessionLoginItemRecord> m_loginItemRecord;
    QIcon m_nonSandboxedLoginItemIconImage;
    QString m_nonSandboxedLoginItemName;
};
