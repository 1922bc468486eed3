/*
 * Collects items under a name and flattens sections into outline rows. Sections are filtered first
 * and then appended in order, so an empty one leaves no lone title.
 */
#include "Views/Details/ItemsSection.h"

#include "Model/Extensions/GenericExtItem.h"

std::shared_ptr<ItemsSection> ItemsSection::initWithName(const QString& name)
{
    return std::make_shared<ItemsSection>(name);
}

ItemsSection::ItemsSection(QString name)
    : m_name(std::move(name))
{
}

void ItemsSection::add(const std::shared_ptr<GenericExtItem>& item)
{
    // Null items are dropped here, so the rows and the emptiness test count real items only.
    if (item)
        m_items.push_back(item);
}

void ItemsSection::addItemsTo(QList<Platform::OutlineItem>& rows) const
{
    // Only a null name omits the title row; an empty, non-null one still adds it.
    if (!m_name.isNull())
        rows.append(Platform::OutlineItem::of(std::make_shared<QString>(m_name)));
    for (const auto& item : m_items)
        rows.append(Platform::OutlineItem::of(item));
}

ItemsSection::Sections ItemsSection::filterNotEmptySections(const Sections& sections)
{
    Sections kept;
    for (const auto& section : sections) {
        if (section && !section->m_items.empty())
            kept.push_back(section);
    }
    return kept;
}

void ItemsSection::addItemsFromSections(const Sections& sections, QList<Platform::OutlineItem>& rows)
{
    // Needs a list without null sections, such as filterNotEmptySections() returns.
    for (const auto& section : sections)
        section->addItemsTo(rows);
}
