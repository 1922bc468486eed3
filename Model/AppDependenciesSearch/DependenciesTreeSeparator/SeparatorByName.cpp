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

// Whether an application the user sees lies below the node: a vendor with
// an installed product.
bool hasVisibleApplicationBelow(const std::shared_ptr<BundleTreeNode>& node)
{
    for (const auto& child : node->getSubTrees()) {
        if (child->hasVisibleApps() || hasVisibleApplicationBelow(child))
            return true;
    }
    return false;
}

// The node of the folder the file was found in, if that folder was placed:
// the file may only go below it.
std::shared_ptr<BundleTreeNode> nodeOfParentFolder(const std::shared_ptr<DepFileItem>& item)
{
    const std::shared_ptr<DepFileItem> parent = item ? item->getParentDepFileItem() : nullptr;
    return parent ? parent->getCurrentBundleTree() : nullptr;
}

// The nodes of the set below the folder's node, which alone a file found in
// that folder can take: "Toolbox" in the vendor folder "JetBrains" names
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
    addEditionStem(node, name.alphanumericName());
}

void SeparatorByName::addEditionStem(const std::shared_ptr<BundleTreeNode>& node, const QString& alphanumericName)
{
    const QString stem = editionStem(alphanumericName, m_genericWords);
    if (!stem.isNull())
        Dictionary::addObject(m_arrEditionStems, node, stem);
}

bool SeparatorByName::isGenericWord(const QString& lowercaseWord) const
{
    return m_genericWords.contains(lowercaseWord);
}

QString SeparatorByName::editionStem(const QString& alphanumericName, const QSet<QString>& genericWords)
{
    constexpr qsizetype MinimumStem = 3;
    QString stem = alphanumericName.toLower();
    for (bool changed = true; changed;) {
        changed = false;
        qsizetype end = stem.size();
        while (end > 0 && stem.at(end - 1).isDigit())
            --end;
        if (end < stem.size() && end >= MinimumStem && !genericWords.contains(stem.left(end))) {
            stem.truncate(end);
            changed = true;
        }
        for (const QString& word : genericWords) {
            if (word.size() < 2 || !stem.endsWith(word))
                continue;
            const qsizetype rest = stem.size() - word.size();
            if (rest >= MinimumStem && !genericWords.contains(stem.left(rest))) {
                stem.truncate(rest);
                changed = true;
                break;
            }
        }
    }
    return stem == alphanumericName.toLower() ? QString() : stem;
}

QString SeparatorByName::trailingVersion(const QString& name)
{
    // Digits and dots after a letter or a blank: "PyCharm2025.1", "Text 3",
    // a level "4"; a date stamp ("-2025-03-14-101530") is none.
    qsizetype start = name.size();
    while (start > 0 && (name.at(start - 1).isDigit() || name.at(start - 1) == QLatin1Char('.')))
        --start;
    if (start > 0 && !name.at(start - 1).isLetter() && name.at(start - 1) != QLatin1Char(' '))
        return {};
    while (start < name.size() && name.at(start) == QLatin1Char('.'))
        ++start;
    qsizetype last = start;
    while (last < name.size() && name.at(last).isDigit())
        ++last;
    constexpr qsizetype LongestVersion = 4;
    if (last == start || last - start > LongestVersion)
        return {};
    return name.mid(start, last - start);
}

std::shared_ptr<BundleTreeNode> SeparatorByName::editionOfNode(
    const QString& fileName, const std::shared_ptr<BundleTreeNode>& node)
{
    // "Sublime Text 3" beside the domain "com.sublimetext.4": another
    // edition, which is the sibling "com.sublimetext.3" when there is one.
    const QString version = trailingVersion(fileName);
    const QString own = node ? trailingVersion(node->getLevelName()) : QString();
    if (version.isNull() || own.isNull() || version == own)
        return node;
    const std::shared_ptr<BundleTreeNode> parent = node->getParent();
    if (!parent)
        return nullptr;
    if (const std::shared_ptr<BundleTreeNode> sibling
        = parent->getSubLevelWithLowecaseName(node->getLevelName().chopped(own.size()) + version))
        return sibling;
    return parent->getSubLevelWithLowecaseName(version);
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingEditionStemForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    if (fileName.isEmpty())
        return nullptr;
    const NamePreparedForSeparators name(fileName);
    std::shared_ptr<BundleTreeNode> node;
    NodeSet sharingTheStem;
    {
        std::lock_guard lock(m_lock);
        // The whole name may be the stem already ("Alfred" for "Alfred 5"),
        // or have its own version or edition.
        QString stem = name.alphanumericName();
        const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrEditionStems, stem);
        if (!set) {
            stem = editionStem(name.alphanumericName(), m_genericWords);
            if (stem.isNull())
                return nullptr;
            set = Dictionary::setOfObjectsWithSeparatorKey(m_arrEditionStems, stem);
            if (!set)
                set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesOnlyLettersAndNumbers, stem);
            if (!set)
                set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, stem);
        }
        const std::optional<NodeSet> found = singleOrTop(set);
        if (!found)
            return nullptr;
        node = *found->begin();
        if (const NodeSet* words = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, stem))
            sharingTheStem = *words;
    }
    // A stem that a name or level of another branch spells too names
    // neither: "SparkMacDesktop" is no folder of the "Spark Desktop" of
    // another vendor where a domain "….spark" is known.
    if (std::any_of(sharingTheStem.cbegin(), sharingTheStem.cend(), [&node](const auto& other) {
            return other != node && !other->isHasChildTreeNode(node) && !node->isHasChildTreeNode(other);
        }))
        return nullptr;
    return editionOfNode(fileName, node);
}

bool SeparatorByName::isShortenedForm(
    const QString& fileWord, const QString& identifierWord, const QSet<QString>& genericWords)
{
    // A word ends more names by chance than it begins: "idea" ends
    // "crystalidea". A file's name of four letters begins long levels by
    // chance too ("sage" begins "sageandcanvas"): it shortens one at most
    // five letters longer only ("anki" of "ankiweb", "epic" of
    // "epicgames"), or followed by a generic word ("jamf" of
    // "jamfsoftware"); a level of four letters still begins a longer name.
    constexpr qsizetype MinimumBeginning = 4;
    constexpr qsizetype MinimumEnd = 5;
    constexpr qsizetype MostAddedToFourLetters = 5;
    const bool fileIsShorter = fileWord.size() <= identifierWord.size();
    const QString& shorter = fileIsShorter ? fileWord : identifierWord;
    const QString& longer = fileIsShorter ? identifierWord : fileWord;
    if (shorter.size() < MinimumBeginning || genericWords.contains(shorter)
        || std::all_of(shorter.cbegin(), shorter.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    if (shorter.size() >= MinimumEnd && longer.endsWith(shorter))
        return true;
    return longer.startsWith(shorter)
        && (!fileIsShorter || shorter.size() > MinimumBeginning
            || longer.size() - shorter.size() <= MostAddedToFourLetters
            || genericWords.contains(longer.mid(shorter.size())));
}

namespace {

QString reversed(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    std::reverse_copy(text.cbegin(), text.cend(), result.begin());
    return result;
}

// The words of the sorted list that begin with the prefix.
void addWordsBeginningWith(const QStringList& sorted, const QString& prefix, bool reverse, QSet<QString>& into)
{
    for (auto word = std::lower_bound(sorted.cbegin(), sorted.cend(), prefix);
         word != sorted.cend() && word->startsWith(prefix); ++word)
        into.insert(reverse ? reversed(*word) : *word);
}

} // namespace

QSet<QString> SeparatorByName::identifierWordsBeginningOrEnding(const QString& fileWord) const
{
    // Every file name that reaches the last search comes here: the words
    // are looked up in order, not compared one by one.
    if (!m_identifierWordsInOrderValid) {
        m_identifierWordsInOrder = m_arrIdentifierWords.keys();
        m_reversedIdentifierWordsInOrder.clear();
        for (const QString& word : std::as_const(m_identifierWordsInOrder))
            m_reversedIdentifierWordsInOrder << reversed(word);
        std::sort(m_identifierWordsInOrder.begin(), m_identifierWordsInOrder.end());
        std::sort(m_reversedIdentifierWordsInOrder.begin(), m_reversedIdentifierWordsInOrder.end());
        m_identifierWordsInOrderValid = true;
    }
    QSet<QString> words;
    addWordsBeginningWith(m_identifierWordsInOrder, fileWord, false, words);
    addWordsBeginningWith(m_reversedIdentifierWordsInOrder, reversed(fileWord), true, words);
    for (qsizetype length = 1; length < fileWord.size(); ++length) {
        for (const QString& part : { fileWord.left(length), fileWord.right(length) }) {
            if (m_arrIdentifierWords.contains(part))
                words.insert(part);
        }
    }
    return words;
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingShortenedNameForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    if (fileName.isEmpty())
        return nullptr;
    const NamePreparedForSeparators name(fileName);
    QStringList fileWords { name.alphanumericName() };
    if (const QString stem = editionStem(name.alphanumericName(), m_genericWords); !stem.isNull())
        fileWords << stem;
    for (const QString& component : name.nameComponents()) {
        if (component.isEmpty())
            continue;
        if (isReliableComponent(component))
            fileWords << component;
        break;
    }
    for (const QString& fileWord : fileWords) {
        NodeSet candidates;
        {
            std::lock_guard lock(m_lock);
            if (m_userNameWords.contains(fileWord))
                continue;
            for (const QString& word : identifierWordsBeginningOrEnding(fileWord)) {
                if (!isShortenedForm(fileWord, word, m_genericWords))
                    continue;
                const NodeSet& nodes = m_arrIdentifierWords.constFind(word).value();
                candidates.insert(nodes.cbegin(), nodes.cend());
            }
        }
        // The nodes' own locks are taken outside the table's.
        NodeSet named;
        for (const std::shared_ptr<BundleTreeNode>& node : candidates) {
            if (!node->hasVisibleApps() && !hasVisibleApplicationBelow(node))
                named.insert(node);
        }
        if (const std::optional<NodeSet> found = singleOrTop(&named))
            return *found->begin();
        if (!named.empty())
            return nullptr;
    }
    return nullptr;
}

bool SeparatorByName::isMadeOfHelperWords(const QString& word)
{
    static const QStringList words { QStringLiteral("helper"), QStringLiteral("helpers"), QStringLiteral("agent"),
        QStringLiteral("daemon"), QStringLiteral("launcher"), QStringLiteral("launchatlogin"), QStringLiteral("login"),
        QStringLiteral("loginitem"), QStringLiteral("loginitems"), QStringLiteral("startup"),
        QStringLiteral("autostart"), QStringLiteral("updater"), QStringLiteral("update"), QStringLiteral("updates"),
        QStringLiteral("autoupdate"), QStringLiteral("macupdate"), QStringLiteral("installer"),
        QStringLiteral("uninstaller"), QStringLiteral("preferences"), QStringLiteral("prefs"),
        QStringLiteral("browser"), QStringLiteral("support"), QStringLiteral("extension"), QStringLiteral("menu"),
        QStringLiteral("menubar"), QStringLiteral("notifications"), QStringLiteral("service"),
        QStringLiteral("services"), QStringLiteral("server"), QStringLiteral("scheduler"), QStringLiteral("monitor"),
        QStringLiteral("watchdog"), QStringLiteral("proxy"), QStringLiteral("xpc") };
    if (word.isEmpty())
        return false;
    // Whether the word from each position on is a sequence of the words.
    std::vector<bool> rest(word.size() + 1, false);
    rest[word.size()] = true;
    for (qsizetype at = word.size() - 1; at >= 0; --at) {
        for (const QString& part : words) {
            if (at + part.size() > word.size() || !rest[at + part.size()])
                continue;
            if (QStringView(word).mid(at, part.size()) == part) {
                rest[at] = true;
                break;
            }
        }
    }
    return rest[0];
}

bool SeparatorByName::isHelperOfLevel(const QString& word, const QString& ofWord)
{
    return ofWord.size() >= 3 && word.size() > ofWord.size() && word.startsWith(ofWord)
        && isMadeOfHelperWords(word.mid(ofWord.size()));
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeNamedByWord(
    const QString& alphanumericWord, const std::shared_ptr<BundleTreeNode>& excluding) const
{
    const QString word = alphanumericWord.toLower();
    if (!isReliableComponent(word))
        return nullptr;
    NodeSet applications;
    NodeSet levels;
    NodeSet shortened;
    {
        std::lock_guard lock(m_lock);
        if (m_userNameWords.contains(word) || m_genericWords.contains(word))
            return nullptr;
        if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesOnlyLettersAndNumbers, word))
            applications = *set;
        if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrIdentifierWords, word))
            levels = *set;
        for (const QString& other : identifierWordsBeginningOrEnding(word)) {
            if (isShortenedForm(word, other, m_genericWords)) {
                const NodeSet& nodes = m_arrIdentifierWords.constFind(other).value();
                shortened.insert(nodes.cbegin(), nodes.cend());
            }
        }
    }
    const auto outside = [&excluding](NodeSet set) {
        std::erase_if(set, [&excluding](const std::shared_ptr<BundleTreeNode>& node) {
            return excluding && (node == excluding || excluding->isHasChildTreeNode(node));
        });
        return set;
    };
    std::erase_if(shortened, [](const std::shared_ptr<BundleTreeNode>& node) {
        return node->hasVisibleApps() || hasVisibleApplicationBelow(node);
    });
    for (const NodeSet& set : { outside(applications), outside(levels), outside(shortened) }) {
        if (const std::optional<NodeSet> found = singleOrTop(&set))
            return *found->begin();
        if (!set.empty())
            return nullptr;
    }
    return nullptr;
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
    // A vendor's level loses no word: "elementlabs" is no "element".
    if (node->getLevel() > 2)
        addEditionStem(node, name.alphanumericName());
    m_identifierWordsInOrderValid = false;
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
    if (const QString stem = editionStem(name.alphanumericName(), m_genericWords); !stem.isNull())
        m_arrEditionStems.remove(stem);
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
    const std::shared_ptr<BundleTreeNode> within = nodeOfParentFolder(item);
    std::unordered_map<std::shared_ptr<BundleTreeNode>, int> counts;
    int unknownWords = 0;
    // The whole name's nodes are looked at outside the table's lock (the
    // nodes' own locks are taken then).
    std::vector<NodeSet> wholeNameNodes;
    bool isApplicationName = false;
    {
        std::lock_guard lock(m_lock);
        for (const NameTable* table : { &m_arrAppNamesOnlyLettersAndNumbers, &m_arrAppNameAndDomainComponents }) {
            if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(*table, name.alphanumericName())) {
                isApplicationName = isApplicationName || table == &m_arrAppNamesOnlyLettersAndNumbers;
                wholeNameNodes.push_back(*set);
            }
        }
    }
    for (const NodeSet& set : wholeNameNodes) {
        const NodeSet kept = within ? nodesBelow(set, within) : set;
        // An application's name that two installed applications share names
        // neither ("pycharm" of an edition below the other): the caller sees
        // both. A word of names or levels ("chrome") names the top one.
        if (&set == &wholeNameNodes.front() && isApplicationName
            && std::count_if(kept.cbegin(), kept.cend(), [](const auto& node) { return node->hasVisibleApps(); }) > 1)
            return kept;
        if (auto found = singleOrTop(&kept))
            return found;
    }
    {
        std::lock_guard lock(m_lock);
        for (const QString& component : name.nameComponents()) {
            if (!isReliableComponent(component))
                continue;
            if (const NodeSet* set
                = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, component)) {
                for (const std::shared_ptr<BundleTreeNode>& node : *set)
                    ++counts[node];
            } else if (!isGenericWord(component)
                && std::none_of(component.cbegin(), component.cend(), [](QChar c) { return c.isDigit(); })) {
                ++unknownWords;
            }
        }
    }
    if (within)
        std::erase_if(counts, [&within](const auto& entry) { return !within->isHasChildTreeNode(entry.first); });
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
    if (best.size() > 1)
        best = withContainingDomains(best);
    // A helper's identifier beside its product ("Alfred-Preferences" beside
    // "Alfred") shares the product's words but is never named by them.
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
    // only with the product's name: "Google Earth" is no folder of the
    // vendor whose product "Google Chrome" is installed.
    if (unknownWords > 0 && std::all_of(best.cbegin(), best.cend(), [](const auto& node) {
            return node->getAppInfos().empty() && node->hasSubTrees() && hasVisibleApplicationBelow(node);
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
    if (usingType == SEPARATOR_TYPE_FULL_NAME) {
        found = findTreeNodeUsingFullNameSearchForItem(item);
    } else if (usingType == SEPARATOR_TYPE_PART_NAME) {
        found = findTreeNodesUsingPartNameSearchForItem(item);
        if (!found || found->empty()) {
            if (const std::shared_ptr<BundleTreeNode> node = findTreeNodeUsingEditionStemForItem(item))
                found = NodeSet { node };
            else if (const std::shared_ptr<BundleTreeNode> shortened = findTreeNodeUsingShortenedNameForItem(item))
                found = NodeSet { shortened };
        }
    } else {
        return;
    }
    if (found && !found->empty()) {
        found = withContainingDomains(*found);
        if (const std::shared_ptr<BundleTreeNode> within = nodeOfParentFolder(item))
            found = nodesBelow(*found, within);
    }
    if (!found || found->empty())
        return;
    const std::vector<std::shared_ptr<BundleTreeNode>> chain = sortedByLevel(*found);
    // Several nodes name the file only when they lie on one branch; the
    // deepest is then the most specific owner.
    for (size_t index = 1; index < chain.size(); ++index) {
        if (!chain[index - 1]->isHasChildTreeNode(chain[index]))
            return;
    }
    // Unless two of them are applications the user sees: their name is
    // shared ("pycharm" for com.jetbrains.pycharm and
    // com.jetbrains.pycharm.ce) and decides nothing.
    if (std::count_if(chain.cbegin(), chain.cend(), [](const auto& node) { return node->hasVisibleApps(); }) > 1)
        return;
    if (const std::shared_ptr<BundleTreeNode> node = editionOfNode(item->getNameUsedToSeparateItem(), chain.back()))
        item->addToBundleTreeNode(node, usingType);
}

QList<SeparatorByName::NameTable> SeparatorByName::getInnerData() const
{
    std::lock_guard lock(m_lock);
    return { m_arrAppNamesWithoutChanges, m_arrAppNamesLowerCase, m_arrAppNamesOnlyLettersAndNumbers,
        m_arrAppNameAndDomainComponents };
}
