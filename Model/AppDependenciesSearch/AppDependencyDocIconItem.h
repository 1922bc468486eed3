#pragma once

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Removal/UnifiedRemoveDocIconItem.h"

// An application's tile in the Dock, shown and removed as one of its related
// files. It has no file: no size, no dates.
class AppDependencyDocIconItem : public AppDependencyItem, public UnifiedRemoveDocIconItem {
public:
    static inline const QString kPathPrefix = QStringLiteral("#:DocIcon:");

    // The item of the application's tile, stored in the generator's cache
    // under its "#:DocIcon:" path at once.
    static std::shared_ptr<AppDependencyDocIconItem> initWithPath(const QString& appPath);

    explicit AppDependencyDocIconItem(QString appPath);

    QString getPath() const override { return kPathPrefix + m_sAppPath; }
    // Not a file: nothing for file removal and the removal log.
    QString getUnifiedRemoveFileItemPath() const override { return {}; }
    int32_t getType() const override { return TypeDocIcon; }
    QString getName() const override;
    QIcon getIcon() const override;

    // Gone when there is no application path or the Dock is known to no
    // longer hold its tile (a Dock whose list cannot be read may).
    bool checkIsRemovedByUser() const override;
    // Through UnifiedDocIconRemover; no statistics record.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    QString getUnifiedRemoveDocIconItemAppPath() const override { return m_sAppPath; }

private:
    QString m_sAppPath;
};
