#pragma once

#include "Model/AppsList/AppsListItem.h"

#include <QString>

#include <memory>
#include <vector>

// A titled section of the applications outline. The screen keeps one per
// kind and refills it, so its expanded state survives every refresh.
class AppsListSection : public AppsListItem {
    struct PassKey { };

public:
    static std::shared_ptr<AppsListSection> initWithName(const QString& name);
    AppsListSection(PassKey, const QString& name);

    const QString& name() const { return m_name; }
    void add(const std::shared_ptr<AppsListItem>& item);
    // The title and the expanded state stay.
    void clearItems();

    std::shared_ptr<AppsListItem> displayChildAtIndex(int64_t index) const override;
    bool isExpanded() const override { return m_isExpanded; }
    void setIsExpanded(bool expanded) override { m_isExpanded = expanded; }
    int64_t displayCountOfChildren() const override { return int64_t(m_items.size()); }

private:
    QString m_name;
    std::vector<std::shared_ptr<AppsListItem>> m_items;
    bool m_isExpanded = true;
};
