/*
 * Keeps the skipped leftovers in a hash by unique identifier and converts them from and to a list
 * of JSON texts. shared() makes one manager bound to the user defaults, while initWithData makes
 * one around whatever data and save operation it is given. Changes touch only the hash until
 * synchronize passes the whole list on. m_lock guards the hash, and g_sharedMutex guards only the
 * pointer to the shared manager.
 */
#include "Model/Leftovers/SkipLeftoversManager.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/Leftovers/SkipLeftoverItem.h"
#include "Platform/Foundation/UserDefaults.h"

#include <mutex>

namespace {

std::mutex g_sharedMutex;
std::shared_ptr<SkipLeftoversManager> g_shared; // under g_sharedMutex

} // namespace

std::shared_ptr<SkipLeftoversManager> SkipLeftoversManager::shared()
{
    // Held while the store is read too, so two threads asking first at the same time get the same
    // manager.
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        g_shared = initWithData(NSUserDefaultsSettings::skipLeftoversData(), [](const QVariantList& data) {
            NSUserDefaultsSettings::setSkipLeftoversData(data);
            Platform::UserDefaults::standardUserDefaults().synchronize();
        });
    }
    return g_shared;
}

void SkipLeftoversManager::forgetSharedForTesting()
{
    // Declared outside the inner scope, so that if this was the last reference the manager is
    // destroyed after the mutex is released. Whoever still holds the old manager keeps it working.
    std::shared_ptr<SkipLeftoversManager> old;
    {
        std::lock_guard lock(g_sharedMutex);
        old = std::move(g_shared);
    }
}

std::shared_ptr<SkipLeftoversManager> SkipLeftoversManager::initWithData(
    const std::optional<QVariantList>& data, SaveOperation saveOperation)
{
    auto manager = std::make_shared<SkipLeftoversManager>(PassKey {}, std::move(saveOperation));
    for (const QVariant& element : data.value_or(QVariantList {})) {
        // The type is checked first because toString would also turn a number into a text.
        if (element.typeId() != QMetaType::QString)
            continue;
        if (auto item = SkipLeftoverItem::initFromJSONString(element.toString())) {
            const QString key = item->identifier();
            // No lock is needed, as nobody else has the manager yet. With two items of id "bi:a",
            // named X and then Y, the insert leaves Y.
            manager->m_items.insert(key, std::move(item));
        }
    }
    return manager;
}

SkipLeftoversManager::SkipLeftoversManager(PassKey, SaveOperation saveOperation)
    : m_saveOperation(std::move(saveOperation))
{
}

void SkipLeftoversManager::addDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier, const QString& name)
{
    if (!identifier)
        return;
    auto item = SkipLeftoverItem::initWithName(name, identifier->uniqueIdentifier());
    std::lock_guard lock(m_lock);
    const QString key = item->identifier();
    m_items.insert(key, std::move(item));
}

void SkipLeftoversManager::removeItem(const std::shared_ptr<SkipLeftoverItem>& item)
{
    if (!item)
        return;
    std::lock_guard lock(m_lock);
    m_items.remove(item->identifier());
}

std::vector<std::shared_ptr<SkipLeftoverItem>> SkipLeftoversManager::skipItems() const
{
    std::lock_guard lock(m_lock);
    // The copy shares the items, which cannot change, so the caller can walk it without the lock.
    return { m_items.cbegin(), m_items.cend() };
}

QStringList SkipLeftoversManager::buildListOfSkipUniqueIdentifiers() const
{
    std::lock_guard lock(m_lock);
    return m_items.keys();
}

std::vector<std::shared_ptr<DomainIdentifier>> SkipLeftoversManager::buildListOfSkipDomainIdenfiers() const
{
    std::vector<std::shared_ptr<DomainIdentifier>> identifiers;
    // Only the copying of the keys is locked; the domain builder is called with the lock released.
    for (const QString& unique : buildListOfSkipUniqueIdentifiers()) {
        if (auto identifier = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(unique))
            identifiers.push_back(std::move(identifier));
    }
    return identifiers;
}

void SkipLeftoversManager::synchronize() const
{
    QVariantList data;
    // skipItems releases the lock before the save operation runs. The mutex is not recursive, so a
    // save operation that called back into this manager under the lock would hang.
    for (const auto& item : skipItems()) {
        if (const std::optional<QString> text = item->toJSONString())
            data << *text;
    }
    if (m_saveOperation)
        m_saveOperation(data);
}
