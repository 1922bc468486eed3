#pragma once

#include <QString>

namespace Helper {

// A name the main program announced before moving its own removed files to
// the Trash: every name that begins with the prefix is not offered.
class NameExcluder {
public:
    explicit NameExcluder(QString prefix)
        : m_prefix(std::move(prefix))
    {
    }

    const QString& prefix() const { return m_prefix; }
    // A plain, case-sensitive prefix test; an empty prefix matches nothing.
    bool isExcludedName(const QString& name) const { return !m_prefix.isEmpty() && name.startsWith(m_prefix); }

private:
    QString m_prefix;
};

} // namespace Helper
