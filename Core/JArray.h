#pragma once

#include "Core/JValue.h"

#include <cstddef>
#include <vector>

// An ordered list of values of a log tree.
class JArray : public JValue {
public:
    JArray()
        : JValue(Kind::Array)
    {
    }

    const std::vector<std::shared_ptr<JValue>>& getContent() const { return m_content; }

    // None is ignored.
    void addValue(const std::shared_ptr<JValue>& value);
    // None for a negative index or one past the end.
    std::shared_ptr<JValue> valueAtIndex(std::ptrdiff_t index) const;
    std::size_t count() const { return m_content.size(); }
    // An index out of range is ignored.
    void removeValueAtIndex(std::ptrdiff_t index);
    void removeAllValues() { m_content.clear(); }

private:
    std::vector<std::shared_ptr<JValue>> m_content;
};
