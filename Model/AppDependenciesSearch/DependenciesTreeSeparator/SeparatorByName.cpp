#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/KnowledgeBase/KBSeparatorRecord.h"
#include "Model/KnowledgeBase/KBSeparators.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using Dictionary = NSMutableDictionarySeparator;

std::shared_ptr<KBSeparators> sharedSeparators()
{
    const std::shared_ptr<KnowledgeBase> knowledgeBase = KnowledgeBase::sharedInstance();
    return knowledgeBase ? knowledgeBase->separators() : nullptr;
}

// The order in which nodes of one branch lie: shallower first.
std::vector<std::shared_ptr<BundleTreeNode>> sortedByLevel(const SeparatorByName::NodeSet& set)
{
    std::vector<std::shared_ptr<BundleTreeNode>> nodes(set.begin(), set.end());
    std::sort(nodes.begin(), nodes.end(), [](const auto& left, const auto& right) {
        if (left->getLevel() != right->getLevel())
            return left->getLevel() < right->getLevel();
        return left->getFullName() < right->getFullName();
    });
    return nodes;
}

} // namespace

std::shared_ptr<SeparatorByName> SeparatorByName::initWithRootTreeNode(const std::shared_ptr<RootTreeNode>& root)
{
    return initWithRootTreeNode(root, sharedSeparators());
}

std::shared_ptr<SeparatorByName> SeparatorByName::initWithRootTreeNode(
    const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators)
{
    return std::make_shared<SeparatorByName>(root, separators);
}

SeparatorByName::SeparatorByName(
    const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators)
    : m_pRootTree(root)
{
    const std::shared_ptr<KBSeparators> tables = separators ? separators : std::make_shared<KBSeparators>();
    _separatorOriginalName = tables->originalNameSeparator();
    _separatorLowercaseName = tables->lowercaseNameSeparator();
    _separatorAlphanumericName = tables->alphanumericNameSeparator();
    _separatorNameComponent = tables->nameComponentSeparator();
}

void SeparatorByName::doInitContent()
{
    addSeparatorsData();
}

void SeparatorByName::addSeparatorsData()
{
    applyKBSeparator(_separatorOriginalName, m_arrAppNamesWithoutChanges);
    applyKBSeparator(_separatorLowercaseName, m_arrAppNamesLowerCase);
    applyKBSeparator(_separatorAlphanumericName, m_arrAppNamesOnlyLettersAndNumbers);
    applyKBSeparator(_separatorNameComponent, m_arrAppNameAndDomainComponents);
}

void SeparatorByName::applyKBSeparator(const std::shared_ptr<KBSeparator>& separator, NameTable& toData)
{
    if (!separator || !m_pRootTree)
        return;
    for (const std::shared_ptr<DomainIdentifier>& domain : separator->domainIdentifiers()) {
        // Unlocked: creating the node raises events that register its levels here.
        const std::shared_ptr<BundleTreeNode> node
            = BundleTreeNode::GetTreeWithDomainIdentifier(domain, m_pRootTree, true);
        const std::optional<KBSeparator::RecordSet> records = separator->setOfRecordsForDomainIdentifier(domain);
        if (!node || !records)
            continue;
        std::lock_guard lock(m_lock);
        applyKBSeparatorRecords(*records, node, toData);
    }
}

void SeparatorByName::applyKBSeparatorRecords(
    const KBSeparator::RecordSet& records, const std::shared_ptr<BundleTreeNode>& withBundleTree, NameTable& toData)
{
    for (const std::shared_ptr<KBSeparatorRecord>& record : records) {
        if (record)
            Dictionary::addObject(toData, withBundleTree, record->separatorData());
    }
}

void SeparatorByName::addBundleTree(const std::shared_ptr<BundleTreeNode>& node, const QString& withSeparatorData,
    NameTable& toDictionary, const std::shared_ptr<KBSeparator>& withSeparator)
{
    if (withSeparator
        && (withSeparator->isExcludedSeparatorData(withSeparatorData)
            || withSeparator->domainIdentifierForSeparatorData(withSeparatorData)))
        return;
    Dictionary::addObject(toDictionary, node, withSeparatorData);
}

void SeparatorByName::registerRelationBetweenBundleTree(
    const std::shared_ptr<BundleTreeNode>& node, const QString& andAppName)
{
    if (!node || andAppName.isEmpty())
        return;
    const NamePreparedForSeparators name(andAppName);
    std::lock_guard lock(m_lock);
    addBundleTree(node, name.originalName(), m_arrAppNamesWithoutChanges, _separatorOriginalName);
    addBundleTree(node, name.lowercaseName(), m_arrAppNamesLowerCase, _separatorLowercaseName);
    addBundleTree(node, name.alphanumericName(), m_arrAppNamesOnlyLettersAndNumbers, _separatorAlphanumericName);
    for (const QString& component : name.nameComponents()) {
        if (isReliableComponent(component))
            addBundleTree(node, component, m_arrAppNameAndDomainComponents, _separatorNameComponent);
    }
}

void SeparatorByName::registerRelationWithBundleTree(const std::shared_ptr<BundleTreeNode>& node)
{
    // The first component of a bundle identifier ("com") and the single
    // level of other identifiers say nothing about an owner.
    if (!node || node->getLevel() < 2)
        return;
    const NamePreparedForSeparators name(node->getLevelName());
    std::lock_guard lock(m_lock);
    if (isReliableComponent(name.lowercaseName()))
        addBundleTree(node, name.lowercaseName(), m_arrAppNameAndDomainComponents, _separatorNameComponent);
    if (isReliableComponent(name.alphanumericName()))
        addBundleTree(node, name.alphanumericName(), m_arrAppNameAndDomainComponents, _separatorNameComponent);
    for (const QString& component : name.nameComponents()) {
        if (isReliableComponent(component))
            addBundleTree(node, component, m_arrAppNameAndDomainComponents, _separatorNameComponent);
    }
}

void SeparatorByName::prepareForStartFindAllDependenciesFiles()
{
    removeDomainsThatAreFirstLevelSubTreesOf(m_pRootTree);
    removeUserName();
}

void SeparatorByName::removeDomainsThatAreFirstLevelSubTreesOf(const std::shared_ptr<BundleTreeNode>& node)
{
    if (!node)
        return;
    for (const std::shared_ptr<BundleTreeNode>& child : node->getSubTrees()) {
        if (child->getLevel() == 0)
            removeDomainsThatAreFirstLevelSubTreesOf(child);
        else if (child->getLevel() == 1)
            removeComponentsOfLevelOne(child);
    }
}

void SeparatorByName::removeComponentsOfLevelOne(const std::shared_ptr<BundleTreeNode>& node)
{
    std::lock_guard lock(m_lock);
    m_arrAppNameAndDomainComponents.remove(node->getLevelName());
}

void SeparatorByName::removeUserName()
{
    removeUserName(PathsGenerator::GetInstance().userName());
}

void SeparatorByName::removeUserName(const QString& userName)
{
    if (userName.isNull())
        return;
    const NamePreparedForSeparators name(userName);
    std::lock_guard lock(m_lock);
    m_arrAppNamesWithoutChanges.remove(name.originalName());
    m_arrAppNamesLowerCase.remove(name.lowercaseName());
    m_arrAppNamesOnlyLettersAndNumbers.remove(name.alphanumericName());
    for (const QString& component : name.nameComponents())
        m_arrAppNameAndDomainComponents.remove(component);
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::findTreeNodeUsingFullNameSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString name = item ? item->getNameUsedToSeparateItem() : QString();
    if (name.isEmpty())
        return std::nullopt;
    std::lock_guard lock(m_lock);
    if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesWithoutChanges, name))
        return *set;
    if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesLowerCase, name.toLower()))
        return *set;
    return std::nullopt;
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::singleOrTop(const NodeSet* set)
{
    if (!set || set->empty())
        return std::nullopt;
    if (set->size() == 1)
        return *set;
    if (const std::shared_ptr<BundleTreeNode> top = tryGetTopBundleTreeFromSet(*set))
        return NodeSet { top };
    return std::nullopt;
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::findTreeNodesUsingPartNameSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    if (fileName.isEmpty())
        return std::nullopt;
    const NamePreparedForSeparators name(fileName);
    std::unordered_map<std::shared_ptr<BundleTreeNode>, int> counts;
    {
        std::lock_guard lock(m_lock);
        if (auto found = singleOrTop(
                Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesOnlyLettersAndNumbers, name.alphanumericName())))
            return found;
        if (auto found = singleOrTop(
                Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, name.alphanumericName())))
            return found;
        for (const QString& component : name.nameComponents()) {
            if (!isReliableComponent(component))
                continue;
            if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, component)) {
                for (const std::shared_ptr<BundleTreeNode>& node : *set)
                    ++counts[node];
            }
        }
    }
    if (counts.empty())
        return std::nullopt;
    int highest = 0;
    for (const auto& [node, count] : counts)
        highest = std::max(highest, count);
    NodeSet best;
    for (const auto& [node, count] : counts) {
        if (count == highest)
            best.insert(node);
    }
    if (best.size() == 1)
        return best;
    if (const std::shared_ptr<BundleTreeNode> chosen = tryToGetOnlyOneTreeNodeForDepItem(item, best))
        return NodeSet { chosen };
    return best;
}

bool SeparatorByName::isReliableComponent(const QString& component)
{
    if (component.size() < 3)
        return false;
    return std::any_of(component.cbegin(), component.cend(), [](QChar character) { return !character.isDigit(); });
}

std::shared_ptr<BundleTreeNode> SeparatorByName::tryGetTopBundleTreeFromSet(const NodeSet& set)
{
    std::shared_ptr<BundleTreeNode> top;
    bool shared = false;
    for (const std::shared_ptr<BundleTreeNode>& node : set) {
        if (!node)
            continue;
        if (!top || node->getLevel() < top->getLevel()) {
            top = node;
            shared = false;
        } else if (node->getLevel() == top->getLevel()) {
            shared = true;
        }
    }
    if (!top || shared)
        return nullptr;
    for (const std::shared_ptr<BundleTreeNode>& node : set) {
        if (node && node != top && !top->isHasChildTreeNode(node))
            return nullptr;
    }
    return top;
}

std::shared_ptr<BundleTreeNode> SeparatorByName::tryToGetOnlyOneTreeNodeForDepItem(
    const std::shared_ptr<DepFileItem>& item, const NodeSet& fromSet)
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    std::shared_ptr<BundleTreeNode> matching;
    for (const std::shared_ptr<BundleTreeNode>& node : fromSet) {
        if (!node)
            continue;
        bool matches = false;
        for (const std::shared_ptr<BundleDepFileItem>& app : node->getAppInfos()) {
            const QString& binaryName = app->getBinaryName();
            if (!binaryName.isEmpty() && fileName.contains(binaryName, Qt::CaseSensitive)) {
                matches = true;
                break;
            }
        }
        if (!matches)
            continue;
        if (matching)
            return nullptr;
        matching = node;
    }
    return matching;
}

void SeparatorByName::separateItem(const std::shared_ptr<DepFileItem>& item, int32_t usingType)
{
    if (!item || item->getCurrentSeparatorType() != SEPARATOR_TYPE_NONE)
        return;
    std::optional<NodeSet> found;
    if (usingType == SEPARATOR_TYPE_FULL_NAME)
        found = findTreeNodeUsingFullNameSearchForItem(item);
    else if (usingType == SEPARATOR_TYPE_PART_NAME)
        found = findTreeNodesUsingPartNameSearchForItem(item);
    else
        return;
    if (!found || found->empty())
        return;
    const std::vector<std::shared_ptr<BundleTreeNode>> chain = sortedByLevel(*found);
    // Several nodes name the file only when they lie on one branch; the
    // deepest is then the most specific owner.
    for (size_t index = 1; index < chain.size(); ++index) {
        if (!chain[index - 1]->isHasChildTreeNode(chain[index]))
            return;
    }
    item->addToBundleTreeNode(chain.back(), usingType);
}

QList<SeparatorByName::NameTable> SeparatorByName::getInnerData() const
{
    std::lock_guard lock(m_lock);
    return { m_arrAppNamesWithoutChanges, m_arrAppNamesLowerCase, m_arrAppNamesOnlyLettersAndNumbers,
        m_arrAppNameAndDomainComponents };
}
