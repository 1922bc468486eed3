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

// The node of the folder the file was found in, if that folder was placed:
// the file may only go below it.
std::shared_ptr<BundleTreeNode> nodeOfParentFolder(const std::shared_ptr<DepFileItem>& item)
{
    const std::shared_ptr<DepFileItem> parent = item ? item->getParentDepFileItem() : nullptr;
    return parent ? parent->getCurrentBundleTree() : nullptr;
}

// The nodes of the set below the folder's node, which alone a file found in
// that folder can take: "Toolbox" in the vendor folder "Acme" names
// that vendor's product, not another vendor's of that name.
SeparatorByName::NodeSet nodesBelow(const SeparatorByName::NodeSet& set, const std::shared_ptr<BundleTreeNode>& within)
{
    SeparatorByName::NodeSet kept;
    for (const std::shared_ptr<BundleTreeNode>& node : set) {
        if (within->isHasChildTreeNode(node))
            kept.insert(node);
    }
    return kept;
}

} // namespace

bool SeparatorByName::hasVisibleApplicationBelow(const std::shared_ptr<BundleTreeNode>& node)
{
    for (const auto& child : node->getSubTrees()) {
        if (child->hasVisibleApps() || hasVisibleApplicationBelow(child))
            return true;
    }
    return false;
}

bool SeparatorByName::isLevelOfManyVendors(const BundleTreeNode& node)
{
    if (node.getLevel() != 2)
        return false;
    static const QStringList kinds { QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("org"),
        QStringLiteral("net"), QStringLiteral("ac"), QStringLiteral("or"), QStringLiteral("ne"), QStringLiteral("gov"),
        QStringLiteral("edu") };
    static const QStringList hostingSites { QStringLiteral("github"), QStringLiteral("gitlab"),
        QStringLiteral("sourceforge"), QStringLiteral("bitbucket"), QStringLiteral("codeberg") };
    const QString top = node.getFullName().section(QLatin1Char('.'), 0, 0).toLower();
    const QString level = node.getLevelName().toLower();
    return (top.size() == 2 && top.at(0).isLetter() && top.at(1).isLetter() && kinds.contains(level))
        || hostingSites.contains(level);
}

std::shared_ptr<BundleTreeNode> SeparatorByName::applicationEndingInName(const NodeSet& nodes, const QString& fileName)
{
    // Two installed applications of one name on branches of their own (two
    // vendors' "Tool"): the Mac's identifiers end in the application's name
    // ("com.vendor.tool"), so the one whose identifier does names the
    // folders of that name where each other's identifier ends in the name
    // with more after it, another version or edition ("com.other.tool2",
    // "….toolrelease"). Within one branch, an edition below the other, the
    // name stays shared.
    std::vector<std::shared_ptr<BundleTreeNode>> visible;
    for (const std::shared_ptr<BundleTreeNode>& node : nodes) {
        if (node->hasVisibleApps())
            visible.push_back(node);
    }
    if (visible.size() < 2)
        return nullptr;
    const QString name = NamePreparedForSeparators(fileName).alphanumericName();
    if (name.isEmpty())
        return nullptr;
    std::shared_ptr<BundleTreeNode> named;
    for (const std::shared_ptr<BundleTreeNode>& node : visible) {
        const QString level = NamePreparedForSeparators(node->getLevelName()).alphanumericName();
        if (level == name) {
            if (named)
                return nullptr;
            named = node;
        } else if (level.size() <= name.size() || !level.startsWith(name)) {
            return nullptr;
        }
    }
    if (!named)
        return nullptr;
    for (const std::shared_ptr<BundleTreeNode>& node : nodes) {
        if (node != named && (node->isHasChildTreeNode(named) || named->isHasChildTreeNode(node)))
            return nullptr;
    }
    return named;
}

bool SeparatorByName::isOnBranchOfVisibleApplication(const std::shared_ptr<BundleTreeNode>& node)
{
    if (node->hasVisibleApps())
        return true;
    for (auto above = node->getParent(); above; above = above->getParent()) {
        if (above->hasVisibleApps())
            return true;
    }
    return hasVisibleApplicationBelow(node);
}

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
    for (const std::shared_ptr<KBSeparator>& table :
        { _separatorOriginalName, _separatorLowercaseName, _separatorAlphanumericName, _separatorNameComponent }) {
        if (!table)
            continue;
        for (auto it = table->excludedDomainsBySeparatorData().cbegin();
             it != table->excludedDomainsBySeparatorData().cend(); ++it)
            m_genericWords.insert(it.key().toLower());
    }
    m_genericWordsOrder = orderOfGenericWords(m_genericWords);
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
    // The words after "for" name what the application serves, another
    // product or a service ("Tool for Sheets"), not the application: its
    // folders are named by the words before.
    const QStringList& components = name.nameComponents();
    const qsizetype served = components.indexOf(QStringLiteral("for"), 1);
    for (qsizetype index = 0; index < (served < 0 ? components.size() : served); ++index) {
        if (isReliableComponent(components.at(index)))
            addBundleTree(node, components.at(index), m_arrAppNameAndDomainComponents, _separatorNameComponent);
    }
    addEditionStem(node, name.alphanumericName());
}

void SeparatorByName::addEditionStem(const std::shared_ptr<BundleTreeNode>& node, const QString& alphanumericName)
{
    const QString stem = editionStem(alphanumericName);
    if (!stem.isNull())
        Dictionary::addObject(m_arrEditionStems, node, stem);
}

SeparatorByName::NodeSet SeparatorByName::withVendorsNamedBy(const QString& word, const NodeSet& set) const
{
    // A vendor registers its identifier with its company's generic word
    // ("com.brellinsoftware") and names its folders, and its products, by
    // its name alone ("Brellin", "Brellin Sheets"): where the word names a
    // product of the vendor, it names the vendor first.
    const NodeSet* vendors = Dictionary::setOfObjectsWithSeparatorKey(m_arrVendorStems, word);
    if (!vendors)
        return set;
    NodeSet result = set;
    for (const std::shared_ptr<BundleTreeNode>& vendor : *vendors) {
        if (std::any_of(set.cbegin(), set.cend(),
                [&vendor](const auto& node) { return node != vendor && vendor->isHasChildTreeNode(node); }))
            result.insert(vendor);
    }
    return result;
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
    // A vendor's level loses no word: "velvetlabs" is no "velvet", unless
    // a name that the vendor's own products answer to says so
    // (withVendorsNamedBy).
    if (node->getLevel() > 2)
        addEditionStem(node, name.alphanumericName());
    else if (const QString stem = editionStem(name.alphanumericName());
             !stem.isNull() && stem != name.alphanumericName() && isReliableComponent(stem))
        Dictionary::addObject(m_arrVendorStems, node, stem);
    // What is kept of the identifier words goes only with a new word; most
    // new nodes bring none.
    const qsizetype identifierWords = m_arrIdentifierWords.size();
    if (isReliableComponent(name.alphanumericName()))
        Dictionary::addObject(m_arrIdentifierWords, node, name.alphanumericName());
    // A product's name written as one word joins the vendor's level and
    // its own; a two-level identifier read forwards is a site's name.
    if (const std::shared_ptr<BundleTreeNode> parent = node->getParent(); parent && parent->getLevel() >= 1) {
        const QString above = NamePreparedForSeparators(parent->getLevelName()).alphanumericName();
        if (!above.isEmpty() && !name.alphanumericName().isEmpty())
            Dictionary::addObject(m_arrIdentifierWords, node,
                node->getLevel() == 2 ? name.alphanumericName() + above : above + name.alphanumericName());
    }
    if (m_arrIdentifierWords.size() != identifierWords)
        m_identifierWordsInOrderValid = false;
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
    m_arrEditionStems.remove(name.alphanumericName());
    m_arrIdentifierWords.remove(name.alphanumericName());
    m_identifierWordsInOrderValid = false;
    m_userNameWords.insert(name.alphanumericName());
    for (const QString& component : name.nameComponents())
        m_userNameWords.insert(component);
    if (const QString stem = editionStem(name.alphanumericName()); !stem.isNull())
        m_arrEditionStems.remove(stem);
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::findTreeNodeUsingFullNameSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString name = item ? item->getNameUsedToSeparateItem() : QString();
    if (name.isEmpty())
        return std::nullopt;
    std::optional<NodeSet> found;
    {
        std::lock_guard lock(m_lock);
        if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesWithoutChanges, name))
            found = *set;
        else if (const NodeSet* lower
            = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesLowerCase, name.toLower()))
            found = *lower;
    }
    // The nodes lock themselves: looked at outside the table's lock.
    if (found && found->size() == 1) {
        if (const std::shared_ptr<BundleTreeNode> removed
            = removedSiblingSpellingName(NamePreparedForSeparators(name), *found->begin()))
            return NodeSet { removed };
    }
    return found;
}

QSet<QString> SeparatorByName::wordsOfLevels(const std::shared_ptr<BundleTreeNode>& node)
{
    QSet<QString> levels;
    for (std::shared_ptr<BundleTreeNode> at = node; at && at->getLevel() >= 2; at = at->getParent()) {
        const NamePreparedForSeparators level(at->getLevelName());
        levels.insert(level.alphanumericName());
        for (const QString& component : level.nameComponents())
            levels.insert(component);
    }
    return levels;
}

qsizetype SeparatorByName::wordsSpelledBy(const QStringList& words, const QSet<QString>& levels)
{
    QSet<qsizetype> spelled;
    for (qsizetype index = 0; index < words.size(); ++index) {
        if (levels.contains(words.at(index)))
            spelled << index;
        if (index + 1 < words.size() && levels.contains(words.at(index) + words.at(index + 1)))
            spelled << index << index + 1;
    }
    return spelled.size();
}

QSet<QString> SeparatorByName::keptWordsOfLevels(const std::shared_ptr<BundleTreeNode>& node) const
{
    // Asked for the installed node and each of its vendor's products with
    // every file named like an application.
    std::lock_guard lock(m_levelWordsLock);
    auto kept = m_levelWords.find(node);
    if (kept == m_levelWords.end())
        kept = m_levelWords.emplace(node, wordsOfLevels(node)).first;
    return kept->second;
}

std::shared_ptr<BundleTreeNode> SeparatorByName::removedSiblingSpellingName(
    const NamePreparedForSeparators& name, const std::shared_ptr<BundleTreeNode>& installed) const
{
    // "Nimbus Rooms", the name the installed com.nimbus.rooms2 shows,
    // is spelled by the levels of the removed com.nimbus.rooms: the
    // product line took a new identifier and kept its name, and a folder so
    // named is the removed product's, whose identifier spells all of it.
    if (!installed || !installed->hasVisibleApps() || installed->getLevel() < 3)
        return nullptr;
    QStringList words;
    for (const QString& component : name.nameComponents()) {
        if (isReliableComponent(component))
            words << component;
    }
    if (words.isEmpty() || wordsSpelledBy(words, keptWordsOfLevels(installed)) >= words.size())
        return nullptr;
    // Only a node above the installed one can hold it: the vendor's products
    // are asked that only when they are one of those.
    std::vector<const BundleTreeNode*> above;
    std::shared_ptr<BundleTreeNode> vendor = installed->getParent();
    for (std::shared_ptr<BundleTreeNode> at = vendor; at; at = at->getParent())
        above.push_back(at.get());
    while (vendor && vendor->getLevel() > 2)
        vendor = vendor->getParent();
    if (!vendor || vendor->getLevel() != 2)
        return nullptr;
    std::shared_ptr<BundleTreeNode> removed;
    for (const std::shared_ptr<BundleTreeNode>& sibling : vendor->getSubTrees()) {
        // A helper tied to an application is no product of its own. The
        // questions only read the tree, cheapest first: a walk through the
        // whole product comes last.
        if (sibling == installed || sibling->hasVisibleApps() || sibling->containsInDomains())
            continue;
        if (std::find(above.cbegin(), above.cend(), sibling.get()) != above.cend()
            && sibling->isHasChildTreeNode(installed))
            continue;
        if (wordsSpelledBy(words, keptWordsOfLevels(sibling)) < words.size() || hasVisibleApplicationBelow(sibling))
            continue;
        if (removed)
            return nullptr;
        removed = sibling;
    }
    return removed;
}

std::shared_ptr<BundleTreeNode> SeparatorByName::removedProductOfItsName(const NodeSet& nodes, const QString& fileName)
{
    // A product whose identifier changed with its vendor or its site keeps
    // its name ("org.oldvendor.tool" and "org.newvendor.tool", both removed,
    // and "Application Support/Tool"): where every node the name finds is
    // a removed product whose own level is the name, with no application
    // the user sees on its branch, the file is a removed product's
    // whichever, and goes to the one with a container, else to the first
    // in the order of their identifiers. A node above another found one
    // gives way to it, and a vendor's node with products below to a
    // product's.
    const QString word = NamePreparedForSeparators(fileName).alphanumericName();
    if (word.size() < 4 || !isReliableComponent(word))
        return nullptr;
    std::vector<std::shared_ptr<BundleTreeNode>> products;
    for (const std::shared_ptr<BundleTreeNode>& node : nodes) {
        if (!node || node->getLevel() < 2 || node->isSystemBundleID() || isOnBranchOfVisibleApplication(node)
            || NamePreparedForSeparators(node->getLevelName()).alphanumericName() != word)
            return nullptr;
        if (std::any_of(nodes.cbegin(), nodes.cend(),
                [&node](const auto& other) { return other != node && node->isHasChildTreeNode(other); }))
            continue;
        products.push_back(node);
    }
    if (products.size() < 2)
        return nullptr;
    // A product's node before a vendor's, which has products of its own
    // below: of vendors alone, none.
    std::erase_if(products, [](const auto& node) { return node->hasSubTrees(); });
    if (products.empty())
        return nullptr;
    std::sort(products.begin(), products.end(),
        [](const auto& left, const auto& right) { return left->getFullName() < right->getFullName(); });
    const auto contained = std::find_if(
        products.cbegin(), products.cend(), [](const auto& node) { return node->isStrongAppReference(); });
    return contained != products.cend() ? *contained : products.front();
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

bool SeparatorByName::isNamedByWordOfRemovedSibling(
    const NamePreparedForSeparators& name, const std::shared_ptr<BundleTreeNode>& node) const
{
    // "Plover", a word of the installed "Plover Hub", beside a removed
    // product of the vendor whose level it begins ("PloverEditor5.x"): the
    // word names the removed product as much as the installed one, and a
    // wrong owner is worse than none. The shortened-name search, which
    // never answers with an installed application, decides.
    const QString word = name.alphanumericName();
    if (!node->hasVisibleApps() || name.nameComponents().size() != 1 || !isReliableComponent(word)
        || NamePreparedForSeparators(node->getLevelName()).alphanumericName() == word)
        return false;
    const std::shared_ptr<BundleTreeNode> parent = node->getParent();
    if (!parent || parent->getLevel() < 2)
        return false;
    const auto siblings = parent->getSubTrees();
    return std::any_of(siblings.cbegin(), siblings.cend(), [&](const std::shared_ptr<BundleTreeNode>& sibling) {
        if (sibling == node || sibling->hasVisibleApps() || hasVisibleApplicationBelow(sibling))
            return false;
        const QString level = NamePreparedForSeparators(sibling->getLevelName()).alphanumericName();
        return level.size() > word.size() && level.startsWith(word) && isShortenedForm(word, level, m_genericWords);
    });
}

std::shared_ptr<BundleTreeNode> SeparatorByName::spellingTheMostWords(const WordsOfNodes& spelled)
{
    // A node's branch spells the words of the node and of the levels above
    // it (the vendor's): "Kestrel Sync" is the removed com.kestrel.sync
    // beside the installed "Kestrel", whose name spells one word of the
    // two only; and "Osprey Notes Beta" the removed com.osprey.notesbeta
    // beside the installed "Osprey Notes". A branch that spells more than
    // any other names the file; a tie of two branches names nothing here.
    // Nodes of one branch that spell as much are one answer, the deepest:
    // an application below its product's level ("com.acme.skyvault.mac")
    // whose name repeats the vendor's word spells no less than the level
    // above it ("Acme Sky Vault"). Where the level above holds another
    // installed application beside it (a vendor of two installed products),
    // the level above answers: "Acme Software" spells the vendor's word,
    // which the name of its product "Acme Sheets" repeats, and is the
    // vendor's folder, no folder of that product.
    const auto deeperAnswers = [](const std::shared_ptr<BundleTreeNode>& upper,
                                   const std::shared_ptr<BundleTreeNode>& deeper) {
        for (std::shared_ptr<BundleTreeNode> below = deeper, above = deeper->getParent(); above;
             below = above, above = above->getParent()) {
            for (const auto& child : above->getSubTrees()) {
                if (child != below && (child->hasVisibleApps() || hasVisibleApplicationBelow(child)))
                    return false;
            }
            if (above == upper)
                break;
        }
        return true;
    };
    std::shared_ptr<BundleTreeNode> most;
    qsizetype mostWords = 0;
    bool tie = false;
    for (const auto& [node, words] : spelled) {
        QSet<qsizetype> branch = words;
        for (std::shared_ptr<BundleTreeNode> above = node->getParent(); above && above->getLevel() >= 2;
             above = above->getParent()) {
            if (const auto found = spelled.find(above); found != spelled.end())
                branch.unite(found->second);
        }
        if (branch.size() > mostWords) {
            most = node;
            mostWords = branch.size();
            tie = false;
        } else if (branch.size() == mostWords) {
            if (most->isHasChildTreeNode(node)) {
                if (deeperAnswers(most, node))
                    most = node;
            } else if (node->isHasChildTreeNode(most)) {
                if (!deeperAnswers(node, most))
                    most = node;
            } else {
                tie = true;
            }
        }
    }
    return tie ? nullptr : most;
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::findTreeNodesUsingPartNameSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    if (fileName.isEmpty())
        return std::nullopt;
    return findTreeNodesUsingPartNameSearchForItem(item, NamePreparedForSeparators(fileName));
}

std::optional<SeparatorByName::NodeSet> SeparatorByName::findTreeNodesUsingPartNameSearchForItem(
    const std::shared_ptr<DepFileItem>& item, const NamePreparedForSeparators& name) const
{
    const std::shared_ptr<BundleTreeNode> within = nodeOfParentFolder(item);
    std::unordered_map<std::shared_ptr<BundleTreeNode>, int> counts;
    int unknownWords = 0;
    qsizetype firstUnknownWord = -1;
    // The whole name's nodes are looked at outside the table's lock (the
    // nodes' own locks are taken then).
    std::vector<NodeSet> wholeNameNodes;
    bool isApplicationName = false;
    {
        std::lock_guard lock(m_lock);
        for (const NameTable* table : { &m_arrAppNamesOnlyLettersAndNumbers, &m_arrAppNameAndDomainComponents }) {
            if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(*table, name.alphanumericName())) {
                isApplicationName = isApplicationName || table == &m_arrAppNamesOnlyLettersAndNumbers;
                wholeNameNodes.push_back(withVendorsNamedBy(name.alphanumericName(), *set));
            }
        }
    }
    for (const NodeSet& set : wholeNameNodes) {
        const NodeSet kept = within ? nodesBelow(set, within) : set;
        const bool isWholeApplicationName = &set == &wholeNameNodes.front() && isApplicationName;
        // An application's name that two installed applications share names
        // neither ("codeloom" of an edition below the other): the caller sees
        // both. A word of names or levels ("stride") names the top one.
        if (isWholeApplicationName
            && std::count_if(kept.cbegin(), kept.cend(), [](const auto& node) { return node->hasVisibleApps(); }) > 1)
            return kept;
        if (auto found = singleOrTop(&kept)) {
            if (!isWholeApplicationName && isNamedByWordOfRemovedSibling(name, *found->begin()))
                return std::nullopt;
            if (isWholeApplicationName) {
                if (const std::shared_ptr<BundleTreeNode> removed = removedSiblingSpellingName(name, *found->begin()))
                    return NodeSet { removed };
            }
            return found;
        }
    }
    // The positions of the name's words each node spells, a word on its own
    // or two neighbours written as one ("notes" "beta" for a level
    // "notesbeta").
    WordsOfNodes spelled;
    {
        std::lock_guard lock(m_lock);
        const QStringList& components = name.nameComponents();
        for (qsizetype index = 0; index < components.size(); ++index) {
            const QString& component = components.at(index);
            if (!isReliableComponent(component))
                continue;
            if (const NodeSet* set
                = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, component)) {
                for (const std::shared_ptr<BundleTreeNode>& node : withVendorsNamedBy(component, *set)) {
                    ++counts[node];
                    spelled[node].insert(index);
                }
            } else if (isGenericWord(component)) {
                // A generic word names nothing by itself, but an edition's
                // level it is ("lite" of io.harrier.lite beside the
                // installed io.harrier.app) spells it.
                if (const auto level = m_arrIdentifierWords.constFind(component);
                    level != m_arrIdentifierWords.cend()) {
                    for (const std::shared_ptr<BundleTreeNode>& node : level.value())
                        spelled[node] << index;
                }
            } else if (std::none_of(component.cbegin(), component.cend(), [](QChar c) { return c.isDigit(); })) {
                if (unknownWords++ == 0)
                    firstUnknownWord = index;
            }
            if (index + 1 < components.size() && !components.at(index + 1).isEmpty()) {
                if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(
                        m_arrAppNameAndDomainComponents, component + components.at(index + 1))) {
                    for (const std::shared_ptr<BundleTreeNode>& node : *set)
                        spelled[node] << index << index + 1;
                }
            }
        }
    }
    if (within) {
        std::erase_if(counts, [&within](const auto& entry) { return !within->isHasChildTreeNode(entry.first); });
        std::erase_if(spelled, [&within](const auto& entry) { return !within->isHasChildTreeNode(entry.first); });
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
    if (const std::shared_ptr<BundleTreeNode> node = spellingTheMostWords(spelled))
        best = NodeSet { node };
    if (best.size() > 1)
        best = withContainingDomains(best);
    // A helper's identifier beside its product ("Beacon-Preferences" beside
    // "Beacon") shares the product's words but is never named by them.
    if (best.size() > 1) {
        NodeSet helpers;
        for (const std::shared_ptr<BundleTreeNode>& node : best) {
            const QString word = NamePreparedForSeparators(node->getLevelName()).alphanumericName();
            if (std::any_of(best.cbegin(), best.cend(), [&](const std::shared_ptr<BundleTreeNode>& other) {
                    return other != node && other->getParent() == node->getParent()
                        && isHelperOfLevel(word, NamePreparedForSeparators(other->getLevelName()).alphanumericName());
                }))
                helpers.insert(node);
        }
        for (const std::shared_ptr<BundleTreeNode>& helper : helpers)
            best.erase(helper);
    }
    // A vendor's name names the vendor's folder, and a product's folder
    // only with the product's name: "Acme Globe" is no folder of the
    // vendor whose product "Acme Stride" is installed.
    if (unknownWords > 0 && std::all_of(best.cbegin(), best.cend(), [](const auto& node) {
            return node->getAppInfos().empty() && node->hasSubTrees() && hasVisibleApplicationBelow(node);
        }))
        return std::nullopt;
    // A name of two words, the first of which nothing on the Mac spells,
    // whose second names an installed application, is another maker's
    // product ("Quarry Bridge" of a vendor "Quarry" beside the installed
    // "Bridge" of another vendor): folders take the maker's name first, so
    // the installed application is no owner of it.
    if (firstUnknownWord == 0 && !name.originalName().contains(QLatin1Char('.'))
        && name.nameComponents().size() - name.nameComponents().count(QString()) == 2
        && std::all_of(best.cbegin(), best.cend(), [&](const auto& node) {
               const auto words = spelled.find(node);
               return isOnBranchOfVisibleApplication(node) && words != spelled.end() && !words->second.isEmpty()
                   && !words->second.contains(firstUnknownWord);
           }))
        return std::nullopt;
    if (best.size() == 1)
        return best;
    if (const std::shared_ptr<BundleTreeNode> chosen = tryToGetOnlyOneTreeNodeForDepItem(item, best))
        return NodeSet { chosen };
    return best;
}

SeparatorByName::NodeSet SeparatorByName::withContainingDomains(const NodeSet& set) const
{
    // A chain of such domains is short; a loop ends the walk.
    constexpr int LongestChain = 8;
    NodeSet result;
    for (std::shared_ptr<BundleTreeNode> node : set) {
        // An application installed on its own keeps its name, even where a
        // copy of it lies inside another. A node below a tied domain goes
        // with that domain's files.
        for (int step = 0; step < LongestChain && !node->hasVisibleApps(); ++step) {
            std::optional<BundleTreeNode::ParentDomains> parents;
            for (std::shared_ptr<BundleTreeNode> at = node; at && at->getLevel() > 1 && !parents;
                 at = at->getParent()) {
                if (at != node && at->hasVisibleApps())
                    break;
                parents = at->containsInDomains();
            }
            if (!parents || parents->size() != 1)
                break;
            const std::shared_ptr<BundleTreeNode> container
                = BundleTreeNode::GetTreeWithDomainIdentifier(parents->cbegin().value(), m_pRootTree, false);
            if (!container || container == node)
                break;
            node = container;
        }
        result.insert(node);
    }
    return result;
}

SeparatorByName::NodeSet SeparatorByName::withVendorsSpelledAlike(const NodeSet& set) const
{
    NodeSet result = set;
    for (const std::shared_ptr<BundleTreeNode>& node : set) {
        const std::shared_ptr<BundleTreeNode> parent = node->getParent();
        if (!parent || !node->getAppInfos().empty()
            || !(node->getLevel() == 2 ? !isLevelOfManyVendors(*node) : isLevelOfManyVendors(*parent)))
            continue;
        const QString level = NamePreparedForSeparators::alphanumericNameOf(node->getLevelName());
        for (const std::shared_ptr<BundleTreeNode>& other : nodesOfNameOrLevel(level)) {
            if (other != node && other->getParent() == parent
                && (other->hasVisibleApps() || hasVisibleApplicationBelow(other))
                && NamePreparedForSeparators::alphanumericNameOf(other->getLevelName()) == level)
                result.insert(other);
        }
    }
    return result;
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
    PlacingRule rule = PlacingRule::FullName;
    if (usingType == SEPARATOR_TYPE_FULL_NAME) {
        found = findTreeNodeUsingFullNameSearchForItem(item);
    } else if (usingType == SEPARATOR_TYPE_PART_NAME) {
        rule = PlacingRule::PartName;
        // The three searches read the same forms of the name, made once;
        // none of them places a file without a name.
        const QString fileName = item->getNameUsedToSeparateItem();
        if (fileName.isEmpty())
            return;
        const NamePreparedForSeparators name(fileName);
        found = findTreeNodesUsingPartNameSearchForItem(item, name);
        if (!found || found->empty()) {
            if (const std::shared_ptr<BundleTreeNode> node = findTreeNodeUsingEditionStemForName(name)) {
                found = NodeSet { node };
                rule = PlacingRule::EditionStem;
            } else if (const std::shared_ptr<BundleTreeNode> variant = findTreeNodeUsingVariantOfInstalledName(name)) {
                found = NodeSet { variant };
                rule = PlacingRule::VariantName;
            } else if (const std::shared_ptr<BundleTreeNode> shortened = findTreeNodeUsingShortenedNameForName(name)) {
                found = NodeSet { shortened };
                rule = PlacingRule::ShortenedName;
            }
        }
    } else {
        return;
    }
    if (found && !found->empty()) {
        found = withVendorsSpelledAlike(withContainingDomains(*found));
        if (const std::shared_ptr<BundleTreeNode> within = nodeOfParentFolder(item))
            found = nodesBelow(*found, within);
    }
    if (!found || found->empty())
        return;
    if (found->size() > 1) {
        if (const std::shared_ptr<BundleTreeNode> named = applicationEndingInName(*found, item->getNameUsedToSeparateItem()))
            found = NodeSet { named };
    }
    const std::vector<std::shared_ptr<BundleTreeNode>> chain = sortedByLevel(*found);
    // Several nodes name the file only when they lie on one branch; the
    // deepest is then the most specific owner.
    for (size_t index = 1; index < chain.size(); ++index) {
        if (!chain[index - 1]->isHasChildTreeNode(chain[index])) {
            if (const std::shared_ptr<BundleTreeNode> node
                = removedProductOfItsName(*found, item->getNameUsedToSeparateItem()))
                item->addToBundleTreeNode(node, usingType, rule);
            return;
        }
    }
    // Unless two of them are applications the user sees: their name is
    // shared ("codeloom" for com.vendor.codeloom and
    // com.vendor.codeloom.ce) and decides nothing.
    if (std::count_if(chain.cbegin(), chain.cend(), [](const auto& node) { return node->hasVisibleApps(); }) > 1)
        return;
    if (const std::shared_ptr<BundleTreeNode> node = editionOfNode(item->getNameUsedToSeparateItem(), chain.back()))
        item->addToBundleTreeNode(node, usingType, rule);
}

QList<SeparatorByName::NameTable> SeparatorByName::getInnerData() const
{
    std::lock_guard lock(m_lock);
    return { m_arrAppNamesWithoutChanges, m_arrAppNamesLowerCase, m_arrAppNamesOnlyLettersAndNumbers,
        m_arrAppNameAndDomainComponents };
}
