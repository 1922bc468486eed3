/*
 * Holds the children of one outline row in insertion order; null items are dropped on the way in,
 * so the displayed count matches what is stored.
 */
#include "Model/AppsList/AppsListSection.h"

std::shared_ptr<AppsListSection> AppsListSection::initWithName(const QString& name)
{
    return std::make_shared<AppsListSection>(PassKey {}, name);
}

AppsListSection::AppsListSection(PassKey, const QString& name)
    : m_name(name)
{
}

void AppsListSection::add(const std::shared_ptr<AppsListItem>& item)
{
    if (item)
        m_items.push_back(item);
}

void AppsListSection::clearItems()
{
    m_items.clear();
}

std::shared_ptr<AppsListItem> AppsListSection::displayChildAtIndex(int64_t index) const
{
    // With three children, 0 to 2 are valid; -1 and 3 give null.
    if (index < 0 || index >= displayCountOfChildren())
        return nullptr;
    return m_items[size_t(index)];
}
