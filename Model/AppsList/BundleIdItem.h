#pragma once

#include <QString>

#include <memory>

// A bundle identifier seen in the user's Library or among the extensions,
// and whether it is strong evidence that an application of that identifier
// is or was installed.
class BundleIdItem {
public:
    // None for no identifier. The reference is strong only when asked for,
    // when the knowledge base does not say the application is not separate,
    // and when the identifier does not begin with "com.apple.".
    static std::shared_ptr<BundleIdItem> bundleId(const QString& str, bool withStrongAppReference);

    BundleIdItem(QString str, bool strongAppReference) : m_str(std::move(str)), m_strongAppReference(strongAppReference)
    {
    }

    const QString& str() const { return m_str; }
    bool strongAppReference() const { return m_strongAppReference; }

private:
    const QString m_str;
    const bool m_strongAppReference;
};
