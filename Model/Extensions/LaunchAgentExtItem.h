#pragma once

#include "Model/Extensions/GenericExtItem.h"

#include <QVariantMap>

#include <optional>

// A launchd job property list: named "<application> Agent" after the
// application its program lies in, else after its label; enabled while its
// job is loaded. Its bundle identifier is the job label.
class LaunchAgentExtItem : public GenericExtItem {
public:
    // The item of the file at the path whose property list was read as the
    // dictionary, so that the file is not read twice.
    static std::shared_ptr<LaunchAgentExtItem> createWithPropertyList(
        const std::shared_ptr<GenericExtGroup>& group, bool enabled, const QString& path, const QVariantMap& plist);

    // Reads the property list (the one given at creation, if any).
    void createItemWithPath(const QString& path) override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;
    // Null without a "Label" text.
    const QString& label() const { return m_label; }

protected:
    QString pathForIcon() const override { return mainAppPath(); }
    QIcon iconWithoutPath() const override;

private:
    QString m_label;
    std::optional<QVariantMap> m_readPropertyList;
};
