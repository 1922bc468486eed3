/*
 * Keeps a list free of null entries and checks positions before using them.
 */
#include "Core/JArray.h"

void JArray::addValue(const std::shared_ptr<JValue>& value)
{
    if (value)
        m_content.push_back(value);
}

std::shared_ptr<JValue> JArray::valueAtIndex(std::ptrdiff_t index) const
{
    if (index < 0 || std::size_t(index) >= m_content.size())
        return nullptr;
    return m_content[std::size_t(index)];
}

void JArray::removeValueAtIndex(std::ptrdiff_t index)
{
    if (index < 0 || std::size_t(index) >= m_content.size())
        return;
    // Later values move down one place, so indexes past this one change.
    m_content.erase(m_content.begin() + index);
}
