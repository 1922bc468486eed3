#pragma once

#include "Model/AppDependenciesSearch/BundleIdentityProvider.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform {
class Bundle;
} // namespace Platform

// Turns stored unique identifiers back into identifiers of the right kind,
// and gives the identifier of the application bundle at a path.
class DomainIdentifierBuilder {
public:
    // The kind prefixes that open every unique identifier. None is a prefix
    // of another ("c:" and "ch:" differ at their second character), so at
    // most one kind matches a text.
    enum class Prefix {
        BundleDomain, // "bi:"
        CustomDomain, // "c:"
        GroupDomain, // "g:"
        ChildDomain, // "ch:"
    };
    static QString prefixRawValue(Prefix prefix);
    // The case whose text is exactly `rawValue`; none for any other text,
    // an upper-case spelling included.
    static std::optional<Prefix> prefixFromRawValue(const QString& rawValue);

    // One restorable kind: its prefix and how it is rebuilt from the text
    // after that prefix.
    struct RestorableType {
        Prefix prefix;
        std::function<std::shared_ptr<DomainIdentifier>(const QString& value)> restoreFromValue;
    };

    static DomainIdentifierBuilder& shared();

    // The identifier whose unique identifier is the text; none for a null
    // text, a text of no known form or a malformed child.
    std::shared_ptr<DomainIdentifier> restoreDomainIdentifierByUniqueIdentifier(const QString& uniqueIdentifier) const;

    // The identifier of the application bundle at the path: its bundle
    // identifier when it has one, otherwise a custom identifier that stays
    // the same for this path string for the life of the process. None for a
    // null path or when no bundle with an Info dictionary is there.
    std::shared_ptr<DomainIdentifier> findIdentifierForBundleAt(const QString& path);
    // The same for a bundle already read from the path.
    std::shared_ptr<DomainIdentifier> findIdentifierForBundle(const Platform::Bundle& bundle, const QString& path);

    // Who names bundles without a bundle identifier (the knowledge base).
    // Held strongly; none means every such bundle gets a random identifier.
    void setBundleIdentityProvider(std::shared_ptr<BundleIdentityProvider> provider);

    // Forgets the identifiers made for paths so far, as a program just
    // started knows none: a test that counts the provider's questions
    // starts from there.
    void forgetCustomIdentifiersForTesting();

    // The kinds in the order restoring tries them.
    const std::vector<RestorableType>& domainIdentifierTypes() const { return m_domainIdentifierTypes; }

private:
    DomainIdentifierBuilder();
    std::shared_ptr<DomainIdentifier> customIdentifierForBundleAt(const QString& path);

    const std::vector<RestorableType> m_domainIdentifierTypes;
    // Guards the table and the provider: two threads asking at once for the
    // same path must get the same identifier.
    std::mutex m_lock;
    QHash<QString, std::shared_ptr<DomainIdentifier>> m_customIdentifiersTable;
    std::shared_ptr<BundleIdentityProvider> m_bundleIdentityProvider;
};
