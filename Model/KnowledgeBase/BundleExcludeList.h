#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/SystemDomainsProvider.h"

#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

// The bundles never offered for removal: this program and its helper always,
// the knowledge base's system domains unless the unsafe uninstall mode is on.
// Read from the related-file search's thread; only the provider may change.
class BundleExcludeList {
public:
    static BundleExcludeList& GetInstance();

    // The knowledge base registers itself here; none drops it. Held strongly:
    // losing it silently would stop protecting the system's own applications.
    void setSystemDomainsProvider(std::shared_ptr<SystemDomainsProvider> provider);

    // checkPreferences true: the unsafe uninstall mode lifts the knowledge
    // base's verdict. A null or empty identifier is never a system bundle.
    bool isSystemBundleID(const QString& bundleId) const;
    bool isSystemBundleID(const QString& bundleId, bool checkPreferences) const;

    // Always honours the unsafe uninstall mode, except for the own bundles.
    bool isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;

    BundleExcludeList(const BundleExcludeList&) = delete;
    BundleExcludeList& operator=(const BundleExcludeList&) = delete;

private:
    BundleExcludeList();

    bool isOwnDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    bool askKnowledgeBase(const std::shared_ptr<DomainIdentifier>& identifier) const;

    // Lower-cased bundle identifiers of the main program and the helper.
    const QSet<QString> m_pExcludeAppsList;

    mutable std::mutex m_providerLock;
    std::shared_ptr<SystemDomainsProvider> m_provider;
};
