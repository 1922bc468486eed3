#pragma once

#include "Platform/UI/OutlineItem.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class GenericExtItem;

// One titled section of the extensions outline: its name and its items in
// the order they were added.
class ItemsSection {
public:
    static std::shared_ptr<ItemsSection> initWithName(const QString& name);
    explicit ItemsSection(QString name);

    const QString& name() const { return m_name; }
    const std::vector<std::shared_ptr<GenericExtItem>>& items() const { return m_items; }
    void add(const std::shared_ptr<GenericExtItem>& item);
    // The title row (when the section has a name), then the item rows.
    void addItemsTo(QList<Platform::OutlineItem>& rows) const;

    using Sections = std::vector<std::shared_ptr<ItemsSection>>;
    static Sections filterNotEmptySections(const Sections& sections);
    static void addItemsFromSections(const Sections& sections, QList<Platform::OutlineItem>& rows);

private:
    QString m_name;
    std::vector<std::shared_ptr<GenericExtItem>> m_items;
};
