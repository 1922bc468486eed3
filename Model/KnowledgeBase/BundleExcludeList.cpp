/*
 * Answers whether an identifier belongs to the system or to this program. A question first meets
 * the program's own two identifiers, then the unsafe uninstall setting, then the registered
 * provider. The own identifiers come before the setting, so the program stays excluded in unsafe
 * mode too. The provider may be replaced from another thread and is read and written under
 * m_providerLock; the own identifiers are filled in by the constructor.
 */
#include "Model/KnowledgeBase/BundleExcludeList.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Core/WatcherSettings.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"

namespace {

QSet<QString> ownBundleIds()
{
    // Kept in lower case; each lookup lowers its side too, so "Com.A.B" and "com.a.b" are the
    // same.
    const WatcherSettings& settings = WatcherSettings::GetInstance();
    return { settings.getMainAppBundleID().toLower(), settings.getHelperAppBundleID().toLower() };
}

} // namespace

BundleExcludeList& BundleExcludeList::GetInstance()
{
    static BundleExcludeList instance;
    return instance;
}

BundleExcludeList::BundleExcludeList()
    : m_pExcludeAppsList(ownBundleIds())
{
}

void BundleExcludeList::setSystemDomainsProvider(std::shared_ptr<SystemDomainsProvider> provider)
{
    std::lock_guard lock(m_providerLock);
    m_provider = std::move(provider);
}

bool BundleExcludeList::isSystemBundleID(const QString& bundleId) const
{
    return isSystemBundleID(bundleId, true);
}

bool BundleExcludeList::isSystemBundleID(const QString& bundleId, bool checkPreferences) const
{
    if (bundleId.isNull())
        return false;
    const QString lowered = bundleId.toLower();
    if (m_pExcludeAppsList.contains(lowered))
        return true;
    // With checkPreferences false the knowledge base is asked even in unsafe uninstall mode.
    if (checkPreferences && NSUserDefaultsSettings::unsafeUninstallMode())
        return false;
    // None for an empty identifier, which the knowledge base answers false.
    return askKnowledgeBase(DomainBundleIdentifier::initWithBundleId(lowered));
}

bool BundleExcludeList::isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    if (!identifier)
        return false;
    if (isOwnDomainIdentifier(identifier))
        return true;
    if (!NSUserDefaultsSettings::unsafeUninstallMode())
        return askKnowledgeBase(identifier);
    return false;
}

bool BundleExcludeList::isOwnDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    // The program inside an application group still is the program: look
    // through the group membership at its own identity.
    std::shared_ptr<DomainIdentifier> own = identifier;
    // Memberships may be nested, so the loop goes on until what is left is no child. A null inner
    // identifier ends it as well, and the answer is then false.
    while (const auto child = std::dynamic_pointer_cast<DomainChildIdentifier>(own))
        own = child->independentDomainIdentifier();
    const auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(own);
    return bundle && m_pExcludeAppsList.contains(bundle->bundleIdentifier().toLower());
}

bool BundleExcludeList::askKnowledgeBase(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    if (!identifier)
        return false;
    // The knowledge base registers itself once it is read.
    KnowledgeBaseReadAhead::waitUntilRead();
    // The copy keeps the provider alive through the call even if setSystemDomainsProvider replaces
    // it meanwhile. Without a provider the answer is false.
    std::shared_ptr<SystemDomainsProvider> provider;
    {
        std::lock_guard lock(m_providerLock);
        provider = m_provider;
    }
    // Asked outside the lock: the knowledge base takes locks of its own.
    return provider && provider->isSystemDomainIdentifier(identifier);
}
