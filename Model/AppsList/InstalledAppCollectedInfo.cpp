/*
 * Builds the statistics record of one scanned application and turns it into JSON. The checks that
 * can refuse a record come first, so a returned record has passed them all.
 */
#include "Model/AppsList/InstalledAppCollectedInfo.h"

#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Security/CodeSignature.h"

std::shared_ptr<InstalledAppCollectedInfo> InstalledAppCollectedInfo::createInfoForSeparatedBundle(
    const SeparatedBundleItem& item)
{
    const auto knowledgeBase = KnowledgeBase::sharedInstance();
    // An item without a domain identifier, or a missing knowledge base, does not rule the
    // application out.
    if (knowledgeBase && item.domainIdentifier() && knowledgeBase->groupByDomainIdentifier(item.domainIdentifier()))
        return nullptr;
    const std::shared_ptr<BundleDepFileItem>& bundle = item.bundle();
    if (!bundle)
        return nullptr;
    // A bundle that cannot be opened skips the sandbox check and still gets a record.
    if (const auto opened = bundle->getBundle(); opened && Platform::CodeSignature::isSandboxed(opened->bundlePath()))
        return nullptr;
    auto info = std::make_shared<InstalledAppCollectedInfo>();
    info->bundleId = bundle->getBundleID();
    info->name = bundle->getDisplayName();
    info->version = bundle->getVersion();
    // The item's identity, as every record of the statistics names its source.
    info->sourceKey = QString::number(reinterpret_cast<quintptr>(bundle.get()));
    return info;
}

// Only null values are left out; an empty string is still written. sourceKey is not part of the
// JSON.
QJsonObject InstalledAppCollectedInfo::toJSON() const
{
    QJsonObject object;
    if (!bundleId.isNull())
        object.insert(QStringLiteral("bundleId"), bundleId);
    if (!name.isNull())
        object.insert(QStringLiteral("name"), name);
    if (!version.isNull())
        object.insert(QStringLiteral("version"), version);
    return object;
}
