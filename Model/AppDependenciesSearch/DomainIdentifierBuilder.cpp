/*
 * Finds the identity of an application bundle and turns unique identifiers back into identities.
 * Restoring matches the prefix of the text against the registered kinds and hands the rest to that
 * kind; a child comes back here for each of its two pieces. A bundle's own identifier is
 * preferred. Without one, its path is looked up in a table, then put to the provider, and at last
 * given a random identity. One lock guards both the table and the provider.
 */
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include "Core/NSBundleApplicationBundle.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/RestorableDomainIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"

#include <QUuid>

#include <array>
#include <utility>

namespace {

// No text here begins another ("c:" and "ch:" differ at the second character), so a unique
// identifier matches one kind at most, whatever the order. Each registered kind needs a row:
// without one its prefix would be empty, and every text starts with that.
const std::array<std::pair<DomainIdentifierBuilder::Prefix, const char*>, 4> kPrefixTexts { {
    { DomainIdentifierBuilder::Prefix::BundleDomain, "bi:" },
    { DomainIdentifierBuilder::Prefix::CustomDomain, "c:" },
    { DomainIdentifierBuilder::Prefix::GroupDomain, "g:" },
    { DomainIdentifierBuilder::Prefix::ChildDomain, "ch:" },
} };

template <RestorableDomainIdentifier Kind> DomainIdentifierBuilder::RestorableType restorableType()
{
    return { Kind::prefix(),
        [](const QString& value) -> std::shared_ptr<DomainIdentifier> { return Kind::restoreFromValue(value); } };
}

} // namespace

QString DomainIdentifierBuilder::prefixRawValue(Prefix prefix)
{
    for (const auto& [kind, text] : kPrefixTexts) {
        if (kind == prefix) {
            return QString::fromLatin1(text);
        }
    }
    return QString();
}

std::optional<DomainIdentifierBuilder::Prefix> DomainIdentifierBuilder::prefixFromRawValue(const QString& rawValue)
{
    for (const auto& [kind, text] : kPrefixTexts) {
        if (rawValue == QLatin1String(text)) {
            return kind;
        }
    }
    return std::nullopt;
}

DomainIdentifierBuilder& DomainIdentifierBuilder::shared()
{
    static DomainIdentifierBuilder builder;
    return builder;
}

DomainIdentifierBuilder::DomainIdentifierBuilder()
    : m_domainIdentifierTypes { restorableType<DomainBundleIdentifier>(), restorableType<DomainCustomIdentifier>(),
        restorableType<DomainGroupIdentifier>(), restorableType<DomainChildIdentifier>() }
{
}

// For example, "ch:bi:com.example<<<g:tools" reaches the child kind as "bi:com.example<<<g:tools",
// and both pieces are restored through this method again. "bi:" alone gives none, because the
// bundle kind refuses an empty value.
std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::restoreDomainIdentifierByUniqueIdentifier(
    const QString& uniqueIdentifier) const
{
    if (uniqueIdentifier.isNull()) {
        return nullptr;
    }
    for (const RestorableType& type : m_domainIdentifierTypes) {
        const QString prefix = prefixRawValue(type.prefix);
        if (!uniqueIdentifier.startsWith(prefix)) {
            continue;
        }
        if (auto identifier = type.restoreFromValue(uniqueIdentifier.mid(prefix.size()))) {
            return identifier;
        }
    }
    return nullptr;
}

std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::findIdentifierForBundleAt(const QString& path)
{
    if (path.isNull()) {
        return nullptr;
    }
    const auto bundle = NSBundleApplicationBundle::applicationBundleAtPath(path);
    // Only a path where no bundle is found ends here; a bundle that merely lacks an identifier
    // still gets a custom identity below.
    if (!bundle) {
        return nullptr;
    }
    return findIdentifierForBundle(*bundle, path);
}

std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::findIdentifierForBundle(
    const Platform::Bundle& bundle, const QString& path)
{
    // An empty bundle identifier is no identifier.
    if (auto identifier = DomainBundleIdentifier::initWithBundleId(bundle.bundleIdentifier())) {
        return identifier;
    }
    return customIdentifierForBundleAt(path);
}

std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::customIdentifierForBundleAt(const QString& path)
{
    // The knowledge base registers itself once it is read: an identity
    // made before would be a random one for good.
    KnowledgeBaseReadAhead::waitUntilRead();
    // Taken after the wait, because setBundleIdentityProvider needs this lock too and could not
    // register a provider while a waiting thread held it. It is kept until the insert, so two
    // threads asking for the same path get the same identity.
    const std::lock_guard<std::mutex> guard(m_lock);
    if (auto known = m_customIdentifiersTable.value(path)) {
        return known;
    }
    std::shared_ptr<DomainIdentifier> identifier;
    if (m_bundleIdentityProvider) {
        // Called with the lock held, and the mutex is not recursive: a provider must not call back
        // into this method or setBundleIdentityProvider.
        identifier = m_bundleIdentityProvider->idForBundleWithoutIdAtPath(path);
    }
    if (!identifier) {
        // Unknown to the knowledge base: a random identity, stable for this
        // path until the process ends.
        identifier = DomainCustomIdentifier::initWithAppId(
            QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')));
    }
    m_customIdentifiersTable.insert(path, identifier);
    return identifier;
}

// Paths already in the table keep their identity; a new provider is asked only about paths not in
// it.
void DomainIdentifierBuilder::setBundleIdentityProvider(std::shared_ptr<BundleIdentityProvider> provider)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_bundleIdentityProvider = std::move(provider);
}

// Afterwards a path unknown to the provider gets a new random identity, different from the one
// handed out before.
void DomainIdentifierBuilder::forgetCustomIdentifiersForTesting()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_customIdentifiersTable.clear();
}
