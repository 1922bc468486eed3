#pragma once

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Removal/UnifiedRemoveLoginItem.h"

class SessionLoginItemRecord;

// An application's entry in the user's session login items, shown and
// removed as one of its related files. It has no file: no size, no dates.
class AppDependencyLoginItem : public AppDependencyItem, public UnifiedRemoveLoginItem {
public:
    static inline const QString kPathPrefix = QStringLiteral("#:LoginItem:");

    // Stored in the generator's cache under its "#:LoginItem:" path at once.
    static std::shared_ptr<AppDependencyLoginItem> initWithPath(
        const QString& appPath, std::shared_ptr<SessionLoginItemRecord> loginItemRecord, const QString& name);

    AppDependencyLoginItem(QString appPath, std::shared_ptr<SessionLoginItemRecord> loginItemRecord, QString name);

    QString getPath() const override { return kPathPrefix + m_sAppPath; }
    // Not a file: nothing for file removal and the removal log.
    QString getUnifiedRemoveFileItemPath() const override { return {}; }
    int32_t getType() const override { return TypeLoginItem; }
    // The application's name without its extension.
    QString getName() const override;
    QIcon getIcon() const override;

    // Gone when the session login items are known to no longer hold its
    // record (a list that cannot be read may).
    bool checkIsRemovedByUser() const override;
    // Through UnifiedLoginItemRemover; no statistics record.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    std::shared_ptr<SessionLoginItemRecord> getSessionLoginItemRecord() const override { return m_loginItemRecord; }
    QString getUnifiedRemoveLoginItemName() const override { return m_sLoginItemName; }

private:
    QString m_sAppPath;
    QString m_sLoginItemName;
    std::shared_ptr<SessionLoginItemRecord> m_loginItemRecord;
};
