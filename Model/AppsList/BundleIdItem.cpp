#include "Model/AppsList/BundleIdItem.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"

namespace {

const QString kSystemIdentifierPrefix = QStringLiteral("com.apple.");

// The knowledge base may say that a domain is no application of its own (a
// component of another program); its traces then prove no installation.
bool isKnownAsNotSeparateApp(const QString& bundleId)
{
    const std::shared_ptr<KnowledgeBase> knowledgeBase = KnowledgeBase::sharedInstance();
    if (!knowledgeBase)
        return false;
    const std::shared_ptr<KnowledgeRecordGroup> group
        = knowledgeBase->groupByDomainIdentifier(DomainBundleIdentifier::initWithBundleId(bundleId));
    return group && group->isSeparateApp() == KnowledgeRecordGroup::kNo;
}

} // namespace

std::shared_ptr<BundleIdItem> BundleIdItem::bundleId(const QString& str, bool withStrongAppReference)
{
    if (str.isEmpty())
        return nullptr;
    const bool strong
        = withStrongAppReference && !str.startsWith(kSystemIdentifierPrefix) && !isKnownAsNotSeparateApp(str);
    return std::make_shared<BundleIdItem>(str, strong);
}
