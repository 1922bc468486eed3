// The name searches that look past a name's exact words: its version or
// edition stem, a shortened name of a removed application's level, the
// helper words beside a product.
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

#include <algorithm>

namespace {

using Dictionary = NSMutableDictionarySeparator;

// Whether the word is an application's the user sees below the vendor's
// node: its name or its level, or either without the helpers' and
// platforms' words it ends in ("sablenote" of "Sable Note Menu"), alone or
// followed by such words ("sablenotehelper").
bool vendorHasInstalledNamed(const std::shared_ptr<BundleTreeNode>& vendor, const QString& word)
{
    std::vector<std::shared_ptr<BundleTreeNode>> nodes { vendor };
    while (!nodes.empty()) {
        const std::shared_ptr<BundleTreeNode> node = nodes.back();
        nodes.pop_back();
        for (const auto& child : node->getSubTrees())
            nodes.push_back(child);
        if (!node->hasVisibleApps())
            continue;
        QStringList names { NamePreparedForSeparators::alphanumericNameOf(node->getLevelName()) };
        for (const std::shared_ptr<BundleDepFileItem>& app : node->getAppInfos()) {
            for (const QString& written :
                { app->getBinaryName(), app->getDisplayName(), app->getBundleNameFromBundle() })
                names << NamePreparedForSeparators::alphanumericNameOf(written);
        }
        for (const QString& name : std::as_const(names)) {
            const QStringList stems = SeparatorByName::stemsOfApplicationName(name);
            if (std::any_of(stems.cbegin(), stems.cend(),
                    [&word](const QString& stem) { return SeparatorByName::isStemWithVariantWords(word, stem); }))
                return true;
        }
    }
    return false;
}

} // namespace

bool SeparatorByName::isGenericWord(const QString& lowercaseWord) const
{
    return m_genericWords.contains(lowercaseWord);
}

QString SeparatorByName::editionStem(const QString& alphanumericName, const QSet<QString>& genericWords)
{
    return editionStem(alphanumericName, genericWords, orderOfGenericWords(genericWords));
}

QString SeparatorByName::editionStem(const QString& alphanumericName) const
{
    return editionStem(alphanumericName, m_genericWords, m_genericWordsOrder);
}

SeparatorByName::GenericWordsOrder SeparatorByName::orderOfGenericWords(const QSet<QString>& genericWords)
{
    // The longer word first, then the alphabet: a set's own order differs
    // from process to process, and two scans of one Mac must cut alike
    // ("studio" of "toolstudio", never "io").
    QStringList words;
    for (const QString& word : genericWords) {
        if (word.size() >= 2)
            words << word;
    }
    std::sort(words.begin(), words.end(), [](const QString& left, const QString& right) {
        return left.size() != right.size() ? left.size() > right.size() : left < right;
    });
    GenericWordsOrder order;
    for (qsizetype place = 0; place < words.size(); ++place)
        order.insert(words.at(place), place);
    return order;
}

QString SeparatorByName::editionStem(
    const QString& alphanumericName, const QSet<QString>& genericWords, const GenericWordsOrder& order)
{
    constexpr qsizetype MinimumStem = 3;
    const QString lowercase = alphanumericName.toLower();
    QString stem = lowercase;
    for (bool changed = true; changed;) {
        changed = false;
        qsizetype end = stem.size();
        while (end > 0 && stem.at(end - 1).isDigit())
            --end;
        if (end < stem.size() && end >= MinimumStem && !genericWords.contains(stem.left(end))) {
            stem.truncate(end);
            changed = true;
        }
        // Of the generic words that end the stem and leave one that is no
        // generic word, the first in the set's order is cut. Every file's
        // name comes here: its endings are looked up, not every word
        // compared, and looked at in place.
        qsizetype cut = 0;
        qsizetype firstPlace = 0;
        for (qsizetype length = 2; stem.size() - length >= MinimumStem; ++length) {
            const qsizetype rest = stem.size() - length;
            const auto word = order.constFind(QString::fromRawData(stem.constData() + rest, length));
            if (word == order.cend() || (cut > 0 && *word >= firstPlace)
                || genericWords.contains(QString::fromRawData(stem.constData(), rest)))
                continue;
            cut = length;
            firstPlace = *word;
        }
        if (cut > 0) {
            stem.truncate(stem.size() - cut);
            changed = true;
        }
    }
    return stem == lowercase ? QString() : stem;
}

QString SeparatorByName::trailingVersion(const QString& name)
{
    // Digits and dots after a letter or a blank: "CodeLoom2025.1", "Text 3",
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
    // "Quire Text 3" beside the domain "com.quiretext.4": another
    // edition, which is the sibling "com.quiretext.3" when there is one.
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
    return findTreeNodeUsingEditionStemForName(NamePreparedForSeparators(fileName));
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingEditionStemForName(
    const NamePreparedForSeparators& name) const
{
    const QString& fileName = name.originalName();
    std::shared_ptr<BundleTreeNode> node;
    NodeSet sharingTheStem;
    {
        std::lock_guard lock(m_lock);
        // The whole name may be the stem already ("Beacon" for "Beacon 5"),
        // or have its own version or edition.
        QString stem = name.alphanumericName();
        const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrEditionStems, stem);
        if (!set) {
            stem = editionStem(name.alphanumericName());
            if (stem.isNull())
                return nullptr;
            set = Dictionary::setOfObjectsWithSeparatorKey(m_arrEditionStems, stem);
            if (!set)
                set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesOnlyLettersAndNumbers, stem);
            if (!set)
                set = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, stem);
        }
        const NodeSet withVendors = set ? withVendorsNamedBy(stem, *set) : NodeSet();
        const std::optional<NodeSet> found = singleOrTop(set ? &withVendors : nullptr);
        if (!found)
            return nullptr;
        node = *found->begin();
        if (const NodeSet* words = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNameAndDomainComponents, stem))
            sharingTheStem = *words;
    }
    // A stem that a name or level of another branch spells too names
    // neither: "EmberMacDesktop" is no folder of the "Ember Desktop" of
    // another vendor where a domain "….ember" is known.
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
    // "glassidea". A file's name of four letters begins long levels by
    // chance too ("mint" begins "mintandmortar"): it shortens one at most
    // five letters longer only ("toka" of "tokaweb", "nova" of
    // "novagames"), or followed by a generic word ("qorv" of
    // "qorvsoftware"); a level of four letters still begins a longer name.
    constexpr qsizetype MinimumBeginning = ShortestShortenedForm;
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

QStringList SeparatorByName::identifierWordsShortenedOrLengthenedBy(const QString& fileWord) const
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
        m_identifierWordsByFileWord.clear();
        m_identifierWordsInOrderValid = true;
    }
    // A product's folders in the Library's places share their names, and
    // refused files are searched again after the walks: the answer, which
    // rests on the identifier words alone, is kept until a word comes or
    // goes.
    if (const auto kept = m_identifierWordsByFileWord.constFind(fileWord); kept != m_identifierWordsByFileWord.cend())
        return kept.value();
    // Neither of two words shorter than that is a shortened form of the
    // other.
    if (fileWord.size() < ShortestShortenedForm)
        return {};
    QSet<QString> words;
    addWordsBeginningWith(m_identifierWordsInOrder, fileWord, false, words);
    addWordsBeginningWith(m_reversedIdentifierWordsInOrder, reversed(fileWord), true, words);
    // The word's beginnings and ends are looked up in place; only those
    // found are copied, as the set outlives the word.
    for (qsizetype length = ShortestShortenedForm; length < fileWord.size(); ++length) {
        for (const qsizetype from : { qsizetype(0), fileWord.size() - length }) {
            const QString part = QString::fromRawData(fileWord.constData() + from, length);
            if (m_arrIdentifierWords.contains(part))
                words.insert(QString(part.constData(), part.size()));
        }
    }
    // Only those it shortens or lengthens are kept: a short word begins
    // many, which every file of that word would go through again.
    QStringList forms;
    for (const QString& word : std::as_const(words)) {
        if (isShortenedForm(fileWord, word, m_genericWords))
            forms << word;
    }
    // Bounded, for a Library of many names.
    constexpr qsizetype MostKeptFileWords = 16384;
    if (m_identifierWordsByFileWord.size() >= MostKeptFileWords)
        m_identifierWordsByFileWord.clear();
    m_identifierWordsByFileWord.insert(fileWord, forms);
    return forms;
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingShortenedNameForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    const QString fileName = item ? item->getNameUsedToSeparateItem() : QString();
    if (fileName.isEmpty())
        return nullptr;
    return findTreeNodeUsingShortenedNameForName(NamePreparedForSeparators(fileName));
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingShortenedNameForName(
    const NamePreparedForSeparators& name) const
{
    QStringList fileWords { name.alphanumericName() };
    if (const QString stem = editionStem(name.alphanumericName()); !stem.isNull())
        fileWords << stem;
    // The name's first word, where more words follow it.
    QString firstOfMore;
    for (const QString& component : name.nameComponents()) {
        if (component.isEmpty())
            continue;
        if (isReliableComponent(component)) {
            fileWords << component;
            if (component != name.alphanumericName())
                firstOfMore = component;
        }
        break;
    }
    for (const QString& fileWord : fileWords) {
        NodeSet candidates;
        // The nodes found by a level joined with the level above that the
        // name's first word begins ("brinto" of "brintosablesync").
        std::vector<std::pair<std::shared_ptr<BundleTreeNode>, QString>> byBeginnings;
        {
            std::lock_guard lock(m_lock);
            if (m_userNameWords.contains(fileWord))
                continue;
            for (const QString& word : identifierWordsShortenedOrLengthenedBy(fileWord)) {
                const NodeSet& nodes = m_arrIdentifierWords.constFind(word).value();
                if (fileWord == firstOfMore && word.size() > fileWord.size() && word.startsWith(fileWord)) {
                    for (const std::shared_ptr<BundleTreeNode>& node : nodes)
                        byBeginnings.emplace_back(node, word);
                    continue;
                }
                candidates.insert(nodes.cbegin(), nodes.cend());
            }
        }
        // The nodes' own locks are taken outside the table's. A name's
        // first word that begins a level joined with the level above and
        // stops within the level above shortens that level (the vendor's)
        // only; where the name goes on after the vendor's level with an
        // installed application of that vendor, it is that application's,
        // never the removed
        // product's: "brinto.sablenote" beside the installed "Sable Note
        // Menu" is no file of the removed com.brinto.sablesync.
        for (const auto& [node, word] : byBeginnings) {
            if (candidates.contains(node))
                continue;
            const std::shared_ptr<BundleTreeNode> parent = node->getLevel() > 2 ? node->getParent() : nullptr;
            const QString above
                = parent ? NamePreparedForSeparators::alphanumericNameOf(parent->getLevelName()) : QString();
            if (!above.isEmpty() && fileWord.size() <= above.size()
                && word == above + NamePreparedForSeparators::alphanumericNameOf(node->getLevelName())
                && name.alphanumericName().size() > above.size() && name.alphanumericName().startsWith(above)
                && vendorHasInstalledNamed(parent, name.alphanumericName().mid(above.size())))
                continue;
            candidates.insert(node);
        }
        NodeSet named;
        for (const std::shared_ptr<BundleTreeNode>& node : candidates) {
            if (!isOnBranchOfVisibleApplication(node))
                named.insert(node);
        }
        if (const std::optional<NodeSet> found = singleOrTop(&named))
            return *found->begin();
        if (!named.empty())
            return nullptr;
    }
    return nullptr;
}

namespace {

const QStringList& helperWords()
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
    return words;
}

// The helper words, the platform a build is made for, a launch helper's
// first word: what follows a product's name in its builds' and helpers'.
// The settings file that programs from other platforms keep in the
// preferences ("<name>rc") takes its name too.
const QStringList& variantWords()
{
    static const QStringList words = [] {
        QStringList all = helperWords();
        all << QStringLiteral("mac") << QStringLiteral("macos") << QStringLiteral("osx") << QStringLiteral("pc")
            << QStringLiteral("desktop") << QStringLiteral("app") << QStringLiteral("launch") << QStringLiteral("rc");
        return all;
    }();
    return words;
}

// For each position of the word, whether the word from there on is a
// sequence of the words (and, with digits, of a version's digits).
std::vector<bool> endingsMadeOf(const QString& word, const QStringList& words, bool withDigits)
{
    std::vector<bool> rest(word.size() + 1, false);
    rest[word.size()] = true;
    for (qsizetype at = word.size() - 1; at >= 0; --at) {
        if (withDigits && word.at(at).isDigit()) {
            rest[at] = rest[at + 1];
            continue;
        }
        for (const QString& part : words) {
            if (at + part.size() > word.size() || !rest[at + part.size()])
                continue;
            if (QStringView(word).mid(at, part.size()) == part) {
                rest[at] = true;
                break;
            }
        }
    }
    return rest;
}

// Whether the digit at the position goes on with a number the word has
// before it: "app11" is no version of "app1".
bool continuesNumber(const QString& word, qsizetype at)
{
    return at > 0 && at < word.size() && word.at(at).isDigit() && word.at(at - 1).isDigit();
}

} // namespace

bool SeparatorByName::isMadeOfHelperWords(const QString& word)
{
    // Most words end in none of them: they are told apart at once.
    return endsInHelperWord(word) && endingsMadeOf(word, helperWords(), false).front();
}

bool SeparatorByName::endsInHelperWord(const QString& word)
{
    const QStringList& words = helperWords();
    return !word.isEmpty()
        && std::any_of(words.cbegin(), words.cend(), [&word](const QString& ending) { return word.endsWith(ending); });
}

bool SeparatorByName::isHelperOfLevel(const QString& word, const QString& ofWord)
{
    return ofWord.size() >= 3 && word.size() > ofWord.size() && word.startsWith(ofWord)
        && isMadeOfHelperWords(word.mid(ofWord.size()));
}

bool SeparatorByName::isProductWord(const QString& word) const
{
    if (word.size() < ShortestShortenedForm
        || std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    {
        std::lock_guard lock(m_lock);
        if (m_genericWords.contains(word) || m_userNameWords.contains(word))
            return false;
    }
    return !isMadeOfHelperWords(word);
}

SeparatorByName::NodeSet SeparatorByName::nodesOfNameOrLevel(const QString& word) const
{
    NodeSet nodes;
    std::lock_guard lock(m_lock);
    for (const NameTable* table : { &m_arrAppNamesOnlyLettersAndNumbers, &m_arrIdentifierWords }) {
        if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(*table, word))
            nodes.insert(set->cbegin(), set->cend());
    }
    return nodes;
}

SeparatorByName::NodeSet SeparatorByName::nodesOfEditionStem(const QString& stem) const
{
    std::lock_guard lock(m_lock);
    if (const NodeSet* set = Dictionary::setOfObjectsWithSeparatorKey(m_arrEditionStems, stem))
        return *set;
    return {};
}

std::shared_ptr<BundleTreeNode> SeparatorByName::findTreeNodeUsingVariantOfInstalledName(
    const NamePreparedForSeparators& name) const
{
    const QString& word = name.alphanumericName();
    if (word.size() <= ShortestShortenedForm)
        return nullptr;
    // Most names end in none of the words, or in digits only (a log's
    // number): they are told apart at once, without reading the name's
    // every ending.
    qsizetype digits = word.size();
    while (digits > 0 && word.at(digits - 1).isDigit())
        --digits;
    const QStringView beforeDigits = QStringView(word).left(digits);
    const bool endsInWord = std::any_of(variantWords().cbegin(), variantWords().cend(),
        [&beforeDigits](const QString& ending) { return beforeDigits.endsWith(ending); });
    if (!endsInWord && digits == word.size())
        return nullptr;
    std::vector<bool> endings;
    if (endsInWord) {
        endings = endingsMadeOf(word, variantWords(), true);
    } else {
        endings.assign(word.size() + 1, false);
        endings[digits] = true;
    }
    NodeSet answering;
    {
        std::lock_guard lock(m_lock);
        for (qsizetype length = word.size() - 1; length >= ShortestShortenedForm; --length) {
            if (!endings[length] || continuesNumber(word, length))
                continue;
            const QString beginning = word.left(length);
            const NodeSet* set
                = Dictionary::setOfObjectsWithSeparatorKey(m_arrAppNamesOnlyLettersAndNumbers, beginning);
            if (!set || m_genericWords.contains(beginning) || m_userNameWords.contains(beginning))
                continue;
            answering.insert(set->cbegin(), set->cend());
        }
    }
    // The nodes are asked outside the tables' lock, as everywhere.
    std::erase_if(answering, [](const std::shared_ptr<BundleTreeNode>& node) { return !node->hasVisibleApps(); });
    const std::optional<NodeSet> found = singleOrTop(&answering);
    return found ? *found->begin() : nullptr;
}

bool SeparatorByName::isVariantOfProduct(const QString& word, const QString& productWord)
{
    // The platform a build is made for, a launch helper's first word, and
    // a version's digits: "ToolMac", "ToolUpdaterLaunchHelper", "Tilecraft-1".
    return productWord.size() >= ShortestShortenedForm && word.size() > productWord.size()
        && word.startsWith(productWord) && !continuesNumber(word, productWord.size())
        && endingsMadeOf(word, variantWords(), true)[productWord.size()];
}

QStringList SeparatorByName::stemsOfApplicationName(const QString& applicationName)
{
    QStringList stems;
    if (applicationName.size() < ShortestShortenedForm)
        return stems;
    stems << applicationName;
    const std::vector<bool> endings = endingsMadeOf(applicationName, variantWords(), false);
    for (qsizetype length = ShortestShortenedForm; length < applicationName.size(); ++length) {
        if (endings[length])
            stems << applicationName.left(length);
    }
    return stems;
}

bool SeparatorByName::isStemWithVariantWords(const QString& word, const QString& stem)
{
    if (stem.size() < ShortestShortenedForm || !word.startsWith(stem))
        return false;
    return word.size() == stem.size() || endingsMadeOf(word.mid(stem.size()), variantWords(), false).front();
}

bool SeparatorByName::isMadeOfPlatformWords(const QString& word)
{
    static const QStringList words { QStringLiteral("mac"), QStringLiteral("macos"), QStringLiteral("osx"),
        QStringLiteral("desktop"), QStringLiteral("app") };
    return !word.isEmpty() && endingsMadeOf(word, words, false).front();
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
        for (const QString& other : identifierWordsShortenedOrLengthenedBy(word)) {
            const NodeSet& nodes = m_arrIdentifierWords.constFind(other).value();
            shortened.insert(nodes.cbegin(), nodes.cend());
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
