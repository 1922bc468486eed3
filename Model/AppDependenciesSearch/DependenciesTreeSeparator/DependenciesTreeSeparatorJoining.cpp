// Joining, after the file search and before the settling, the domains and
// files that belong to another domain's application by how they are named:
// a product's helpers and updaters under sibling identifiers of its vendor,
// and containers of one signing team named for an older domain or a short
// word.

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Node = std::shared_ptr<BundleTreeNode>;

QString lettersAndDigits(const QString& name)
{
    return NamePreparedForSeparators::alphanumericNameOf(name);
}

// The name's letters and digits in lower case, without the rest of what a
// prepared name holds.
QString foldedWord(const QString& name)
{
    QString word;
    word.reserve(name.size());
    for (const QChar character : name) {
        if (character.isLetterOrNumber())
            word.append(character.toLower());
    }
    return word;
}

// The names of the applications in a product, as they are written.
QStringList writtenNamesOfApplications(const Node& node)
{
    QStringList names;
    std::vector<Node> nodes { node };
    while (!nodes.empty()) {
        const Node current = nodes.back();
        nodes.pop_back();
        for (const auto& app : current->getAppInfos()) {
            names << app->getBinaryName() << app->getDisplayName() << app->getBundleNameFromBundle()
                  << QFileInfo(app->getBundlePath()).completeBaseName();
        }
        for (const Node& child : current->getSubTrees())
            nodes.push_back(child);
    }
    return names;
}

// The names of the applications in a product, in letters and digits.
QStringList namesOfApplications(const Node& node)
{
    QStringList names;
    for (const QString& name : writtenNamesOfApplications(node))
        names << lettersAndDigits(name);
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

// The initials of an application's name: the first letter of each of its
// words in capitals, a run of capitals being one word, and its numbers
// whole ("GF" of "GlyphForge", "PE" of "PDFEtcher", "TK3" of "Tally Keeper
// 3"); empty with fewer than two letters.
QString initialsOf(const QString& name)
{
    QString initials;
    int letters = 0;
    for (qsizetype index = 0; index < name.size(); ++index) {
        const QChar character = name.at(index);
        const QChar previous = index > 0 ? name.at(index - 1) : QChar();
        if (character.isDigit()) {
            initials.append(character);
            continue;
        }
        if (!character.isLetter())
            continue;
        const bool beginsWord = !previous.isLetter()
            || (character.isUpper()
                && (previous.isLower()
                    || (previous.isUpper() && index + 1 < name.size() && name.at(index + 1).isLower())));
        if (beginsWord) {
            initials.append(character.toUpper());
            ++letters;
        }
    }
    return letters >= 2 ? initials : QString();
}

// The ways the node's own files spell its level ("GFViewer" of
// "com.runeworks.GFViewer.plist"): the tree keeps levels in small letters.
QStringList spellingsOfLevel(const Node& node)
{
    QStringList spellings;
    const QString fullName = node->getFullName();
    const qsizetype levelSize = node->getLevelName().size();
    for (const auto& file : node->getDependencies()) {
        const QString name = file->getPath().section(QLatin1Char('/'), -1);
        const qsizetype at = name.indexOf(fullName, 0, Qt::CaseInsensitive);
        if (at >= 0)
            spellings << name.mid(at + fullName.size() - levelSize, levelSize);
    }
    spellings.removeDuplicates();
    return spellings;
}

// Whether a level is an application's initials followed by a word of its
// own, as its files spell it ("GFViewer", "QPHelper" beside "GlyphForge"
// and "QuillPad"), or by helpers' words alone in any case
// ("tk3loginhelper" beside "Tally Keeper 3"): vendors name a product's
// parts after its initials.
bool beginsWithInitials(const QString& word, const QStringList& spellings, const QString& initials)
{
    const QString folded = initials.toLower();
    if (initials.isEmpty() || word.size() <= folded.size() || !word.startsWith(folded))
        return false;
    if (SeparatorByName::isMadeOfHelperWords(word.mid(folded.size())))
        return true;
    return std::any_of(spellings.cbegin(), spellings.cend(), [&initials](const QString& level) {
        if (!level.startsWith(initials) || level.size() <= initials.size())
            return false;
        const QString rest = level.mid(initials.size());
        const QChar next = rest.front();
        return (next.isUpper() || next == QLatin1Char('-') || next == QLatin1Char('_'))
            && std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLower(); });
    });
}

// The initials of the names of the applications in a product, also
// without the vendor's word in front ("GF" of "Runeworks Glyph Forge" of
// the vendor "runeworks").
QStringList initialsOfApplications(const Node& node, const QString& vendorWord)
{
    QStringList initials;
    for (const QString& name : writtenNamesOfApplications(node)) {
        initials << initialsOf(name);
        const QString first = name.section(QLatin1Char(' '), 0, 0);
        if (first.size() < name.size() && lettersAndDigits(first) == vendorWord)
            initials << initialsOf(name.mid(first.size() + 1));
    }
    initials.removeAll(QString());
    initials.removeDuplicates();
    return initials;
}

// The names a product answers to: its level's, and those of the
// applications in it.
QStringList namesOfProduct(const Node& node)
{
    QStringList names { lettersAndDigits(node->getLevelName()) };
    names << namesOfApplications(node);
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

// Whether a level is an older product line's whose name an installed
// product kept under a new identifier with a number ("rooms" beside the
// installed "rooms2"): the installed product's while it is its vendor's
// only one, a product of its own beside another installed one.
bool isPredecessorOf(const QString& word, const QString& installedWord)
{
    return installedWord.size() > word.size() && installedWord.startsWith(word)
        && std::all_of(installedWord.cbegin() + word.size(), installedWord.cend(), [](QChar c) { return c.isDigit(); });
}

// Whether a level is another edition of a product's level: the two are one
// stem (four characters or more) with generic words after it, no version
// ("lanternfish" and "lanternfishlite" of "lanternfishpro"; never
// "lanternfish2"): editions of one product keep files under each other's
// identifiers.
bool isEditionOfLevel(const QString& word, const QString& level, const SeparatorByName& names)
{
    if (word.size() < 4 || level.size() < 4 || word == level)
        return false;
    const QString wordStem = names.editionStem(word);
    const QString levelStem = names.editionStem(level);
    if (wordStem.isNull() && levelStem.isNull())
        return false;
    const QString stem = wordStem.isNull() ? word : wordStem;
    const auto hasDigit = [](QStringView rest) {
        return std::any_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); });
    };
    return stem.size() >= 4 && stem == (levelStem.isNull() ? level : levelStem)
        && !hasDigit(QStringView(word).mid(stem.size())) && !hasDigit(QStringView(level).mid(stem.size()));
}

// Whether a level is the installed product's own level followed by a
// version's digits ("lyk2" beside "lyk"): a build of it however short its
// level, where a name must have four letters or more.
bool isVersionOfLevel(const QString& word, const QString& level)
{
    return level.size() >= 3 && word.size() > level.size() && word.startsWith(level) && !level.back().isDigit()
        && std::all_of(word.cbegin() + level.size(), word.cend(), [](QChar c) { return c.isDigit(); });
}

// Whether a level is the installed product's own level without the version
// written apart at its end ("tool" and "toolhelper" beside "Tool-4",
// "Tool_2.1"): a build's identifier with its version is the same product,
// which keeps its files under its name. A version written into the name
// ("Tool4") is another product line and stays apart.
bool isLevelWithoutVersionWrittenApart(const QString& word, const QString& installedLevel)
{
    qsizetype end = installedLevel.size();
    while (end > 0 && (installedLevel.at(end - 1).isDigit() || installedLevel.at(end - 1) == QLatin1Char('.')))
        --end;
    if (end == installedLevel.size() || end < 2)
        return false;
    const QChar separator = installedLevel.at(end - 1);
    if (separator != QLatin1Char('-') && separator != QLatin1Char('_') && separator != QLatin1Char(' '))
        return false;
    if (!std::any_of(installedLevel.cbegin() + end, installedLevel.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    const QString stem = lettersAndDigits(installedLevel.left(end - 1));
    return stem.size() >= 4 && SeparatorByName::isStemWithVariantWords(word, stem);
}

// Whether a level beside an installed product is that product written
// otherwise: its own level with other separators ("tool-desktop" beside
// "tooldesktop"), or the level of one of its parts below it written
// beside it ("com.vendor.renderer" beside "com.vendor.tool.renderer", an
// extension the vendor named without the product's level).
bool isInstalledProductWrittenOtherwise(
    const Node& level, const QString& word, const Node& product, const QSet<QString>& productFileNames)
{
    if (word.size() >= 3 && word == lettersAndDigits(product->getLevelName()))
        return true;
    const QString partLevel = level->getLevelName().toLower();
    if (partLevel.size() < 4)
        return false;
    if (const Node part = product->getSubLevelWithLowecaseName(partLevel))
        return !part->hasAppInfosInSubtree();
    // A part without a domain of its own: a file of the product named so.
    const QString partName = product->getFullName().toLower() + QLatin1Char('.') + partLevel;
    return productFileNames.contains(partName);
}

// Whether the folder lies right in one of the places where vendors keep a
// folder per product in a folder of theirs: Application Support, the caches
// and the logs of a Library.
bool isInPlaceOfProductFolders(const QString& path)
{
    static const QString places[] = { QStringLiteral("/Library/Application Support/"),
        QStringLiteral("/Library/Caches/"), QStringLiteral("/Library/Logs/") };
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    const QStringView parent = QStringView(path).left(slash + 1);
    return std::any_of(std::begin(places), std::end(places), [&parent](const QString& place) {
        return parent.endsWith(place) && parent.indexOf(QLatin1String("/Library/")) == parent.size() - place.size();
    });
}

// The children in the order of their names, so that two scans join alike.
std::vector<Node> sortedChildren(const Node& node)
{
    std::vector<Node> children;
    for (const Node& child : node->getSubTrees())
        children.push_back(child);
    std::sort(children.begin(), children.end(),
        [](const Node& left, const Node& right) { return left->getLevelName() < right->getLevelName(); });
    return children;
}

// Ties the node and the domains of its parts below it to each of the
// installed products that answer to it, which makes them no one's while
// those are installed: removing them would take files each of them uses.
void shareWithInstalled(const Node& node, const std::vector<Node>& installed)
{
    std::vector<Node> shared { node };
    for (std::size_t at = 0; at < shared.size(); ++at) {
        for (const Node& below : sortedChildren(shared[at]))
            shared.push_back(below);
    }
    for (const Node& product : installed) {
        const std::shared_ptr<DomainIdentifier> domain = product->buildDomainIdentifier();
        const QString mark = QStringLiteral("shared by %1").arg(domain ? domain->uniqueIdentifier() : QString());
        for (const Node& at : shared)
            at->addParentDomainIdentifier(domain, mark);
    }
}

// The one node on the node's branch (the node, its ancestors, or one node
// below it) that answers: none when none or several do.
Node ownerOnBranch(const Node& node, const std::function<bool(const Node&)>& answers)
{
    for (Node at = node; at && at->getLevel() > 0; at = at->getParent()) {
        if (answers(at))
            return at;
    }
    Node found;
    std::vector<Node> below;
    for (const Node& child : node->getSubTrees())
        below.push_back(child);
    while (!below.empty()) {
        const Node current = below.back();
        below.pop_back();
        if (answers(current)) {
            if (found)
                return nullptr;
            found = current;
        }
        for (const Node& child : current->getSubTrees())
            below.push_back(child);
    }
    return found;
}

// The vendor's node of a node: its ancestor of level 2, or itself.
Node vendorOf(const Node& node)
{
    Node vendor = node;
    while (vendor && vendor->getLevel() > 2)
        vendor = vendor->getParent();
    return vendor;
}

// How many nodes of the subtree answer.
int countAnswering(const Node& node, const std::function<bool(const Node&)>& answers)
{
    int count = answers(node) ? 1 : 0;
    for (const Node& child : node->getSubTrees())
        count += countAnswering(child, answers);
    return count;
}

void addFilesOfSubtree(const Node& node, std::vector<std::shared_ptr<DepFileItem>>& files)
{
    for (const auto& file : node->getDependencies())
        files.push_back(file);
    for (const Node& child : node->getSubTrees())
        addFilesOfSubtree(child, files);
}

void tieIdentifiersWithoutTopLevel(const Node& bundles, const std::function<void(const Node&, const Node&)>& tie)
{
    // An identifier written without its top level ("vendor.tool.prefs"
    // beside the installed "com.vendor.tool"), as a product's helpers and
    // frameworks name their preferences now and then: its first two
    // levels are the installed application's second and third, and that
    // one application is its owner.
    QHash<QString, QSet<Node>> installed;
    std::vector<Node> nodes { bundles };
    while (!nodes.empty()) {
        const Node node = nodes.back();
        nodes.pop_back();
        if (node->getLevel() >= 3 && node->hasVisibleApps()) {
            Node third = node;
            while (third->getLevel() > 3)
                third = third->getParent();
            installed[third->getParent()->getLevelName().toLower() + QLatin1Char('.')
                + third->getLevelName().toLower()]
                .insert(node);
        }
        for (const Node& child : node->getSubTrees())
            nodes.push_back(child);
    }
    if (installed.isEmpty())
        return;
    for (const Node& first : sortedChildren(bundles)) {
        for (const Node& second : sortedChildren(first)) {
            const auto owners = installed.constFind(
                first->getLevelName().toLower() + QLatin1Char('.') + second->getLevelName().toLower());
            if (owners == installed.cend() || owners->size() != 1 || second->isSystemBundleID()
                || second->containsInDomains() || second->hasAppInfosInSubtree()
                || second->isHasChildTreeNode(*owners->begin()))
                continue;
            tie(second, *owners->begin());
        }
    }
}

// A vendor that writes its level more than one way in its identifiers
// ("com.vendor-soft.tool" beside "com.vendorsoft.sheets", "com.vendor_soft"):
// the vendors' levels below one level that are one word in letters and
// digits are one vendor, and a product's level below one spelling that
// names an installed product below another spelling is that product's
// other domain ("com.vendorsoft.tool" beside the installed
// "com.vendor-soft.tool"), not a removed product beside the other
// spelling's installed one.
void tieProductsOfVendorWrittenOtherwise(const Node& bundles, const std::function<void(const Node&, const Node&)>& tie)
{
    for (const Node& first : sortedChildren(bundles)) {
        std::vector<Node> vendors;
        for (const Node& vendor : sortedChildren(first)) {
            if (!SeparatorByName::isLevelOfManyVendors(*vendor)) {
                vendors.push_back(vendor);
                continue;
            }
            for (const Node& below : sortedChildren(vendor))
                vendors.push_back(below);
        }
        QHash<QString, std::vector<Node>> spellings;
        for (const Node& vendor : vendors) {
            if (!vendor->isSystemBundleID())
                spellings[lettersAndDigits(vendor->getLevelName())].push_back(vendor);
        }
        for (const Node& vendor : vendors) {
            const std::vector<Node>& alike = spellings.value(lettersAndDigits(vendor->getLevelName()));
            if (alike.size() < 2)
                continue;
            // The installed products below the other spellings.
            std::vector<std::pair<Node, QStringList>> installed;
            for (const Node& other : alike) {
                if (other == vendor)
                    continue;
                for (const Node& product : sortedChildren(other)) {
                    if (!product->hasVisibleApps() && !SeparatorByName::hasVisibleApplicationBelow(product))
                        continue;
                    QStringList stems;
                    for (const QString& name : namesOfApplications(product))
                        stems << SeparatorByName::stemsOfApplicationName(name);
                    stems << lettersAndDigits(product->getLevelName());
                    installed.emplace_back(product, stems);
                }
            }
            for (const Node& level : sortedChildren(vendor)) {
                if (level->hasAppInfosInSubtree() || level->containsInDomains() || level->isSystemBundleID())
                    continue;
                const QString word = lettersAndDigits(level->getLevelName());
                Node owner;
                for (const auto& [product, stems] : installed) {
                    if (std::none_of(stems.cbegin(), stems.cend(), [&word](const QString& stem) {
                            return SeparatorByName::isStemWithVariantWords(word, stem);
                        }))
                        continue;
                    if (owner) {
                        owner = nullptr;
                        break;
                    }
                    owner = product;
                }
                if (owner)
                    tie(level, owner);
            }
        }
    }
}

} // namespace

void DependenciesTreeSeparator::tieFrameworkBuildsToTheirApplications()
{
    const Node builds
        = getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.electron")));
    if (!builds)
        return;
    for (const Node& build : sortedChildren(builds)) {
        if (build->hasAppInfosInSubtree() || build->containsInDomains())
            continue;
        const Node application
            = m_pSeparatorByName->findTreeNodeNamedByWord(lettersAndDigits(build->getLevelName()), builds);
        if (!application)
            continue;
        const std::shared_ptr<DomainIdentifier> domain = application->buildDomainIdentifier();
        build->addParentDomainIdentifier(
            domain, QStringLiteral("framework build of %1").arg(domain ? domain->uniqueIdentifier() : QString()));
    }
}

void DependenciesTreeSeparator::tieOtherDomainsToInstalledProducts()
{
    const Node bundles = m_rootTreeElement->rootTreeWithBundleIdentifier();
    if (!bundles)
        return;
    // The one installed application that answers to the word: by one of
    // its applications' names, by its own level, or by a level above it
    // below the first (its vendor's) when it is the vendor's one
    // installed application.
    // Levels such as "app" or "mac" recur under many vendors: each word is
    // asked once.
    // Several answer where the word is the name of several installed
    // applications without their editions' or helpers' words ("tool" of
    // "Tool Lite" and "Tool Helper"), in the order of their identifiers.
    QHash<QString, std::vector<Node>> answers;
    // The installed applications' names and own levels without the
    // helpers' words they end in ("quillet" of "Quillet Menu" and of
    // "com.vendor.QuilletMenu"): a menu-bar build or a helper named after
    // its product stands for it when it is all that is installed. Made
    // once a word finds nothing else.
    std::optional<QHash<QString, QSet<Node>>> helperStems;
    const auto installedOfHelperStem = [this, &bundles, &helperStems](const QString& word) -> QSet<Node> {
        if (!helperStems) {
            helperStems.emplace();
            std::vector<Node> nodes { bundles };
            while (!nodes.empty()) {
                const Node node = nodes.back();
                nodes.pop_back();
                for (const Node& child : node->getSubTrees())
                    nodes.push_back(child);
                if (!node->hasVisibleApps())
                    continue;
                QStringList names = namesOfApplications(node);
                names << foldedWord(node->getLevelName());
                names.removeDuplicates();
                for (const QString& name : names) {
                    // Only a name that ends in a helper's word has a stem
                    // before such words; most end in none.
                    if (!SeparatorByName::endsInHelperWord(name))
                        continue;
                    for (const QString& stem : SeparatorByName::stemsOfApplicationName(name)) {
                        if (stem.size() < name.size() && SeparatorByName::isMadeOfHelperWords(name.mid(stem.size()))
                            && m_pSeparatorByName->isProductWord(stem))
                            (*helperStems)[stem].insert(node);
                    }
                }
            }
        }
        return helperStems->value(word);
    };
    const auto installedAnswering = [this, &answers, &installedOfHelperStem](const QString& word) -> std::vector<Node> {
        if (const auto known = answers.constFind(word); known != answers.cend())
            return *known;
        std::vector<Node>& answer = answers[word];
        if (!m_pSeparatorByName->isProductWord(word))
            return answer;
        QSet<Node> answering;
        for (const Node& node : m_pSeparatorByName->nodesOfNameOrLevel(word)) {
            if (answering.size() > 1)
                return answer;
            if (node->hasVisibleApps()) {
                answering.insert(node);
                continue;
            }
            // A level of an identifier, the joined forms of two levels left
            // out.
            if (node->getLevel() < 2 || foldedWord(node->getLevelName()) != word)
                continue;
            Node below;
            const int count = countAnswering(node, [&below](const Node& other) {
                if (!other->hasVisibleApps())
                    return false;
                below = other;
                return true;
            });
            if (count == 1)
                answering.insert(below);
            else if (count > 1)
                return answer;
        }
        if (answering.size() == 1) {
            answer = { *answering.begin() };
            return answer;
        }
        // An installed application's name without its version or edition
        // ("loomcast" of "Loomcast 3"), or without the helpers' words it
        // ends in, where nothing has the word whole. An edition and a
        // helper of one product ("Tool Lite" and "Tool Helper") both answer
        // to it, and so do two editions.
        if (!answering.empty())
            return answer;
        for (const Node& node : m_pSeparatorByName->nodesOfEditionStem(word)) {
            if (node->hasVisibleApps())
                answering.insert(node);
        }
        answering.unite(installedOfHelperStem(word));
        answer.assign(answering.cbegin(), answering.cend());
        std::sort(answer.begin(), answer.end(),
            [](const Node& left, const Node& right) { return left->getFullName() < right->getFullName(); });
        return answer;
    };
    // The one installed application a level names: by its word, or by
    // the word before the helpers' words it ends in ("toolhelper").
    const auto installedNamedBy = [this, &installedAnswering](const QString& word) -> std::vector<Node> {
        if (std::vector<Node> owners = installedAnswering(word); !owners.empty())
            return owners;
        std::vector<Node> named;
        for (const QString& stem : SeparatorByName::stemsOfApplicationName(word)) {
            if (stem.size() == word.size() || !SeparatorByName::isMadeOfHelperWords(word.mid(stem.size())))
                continue;
            if (std::vector<Node> owners = installedAnswering(stem); !owners.empty()) {
                if (!named.empty() && named != owners)
                    return {};
                named = std::move(owners);
            }
        }
        if (!named.empty())
            return named;
        // The word without its version or the generic words it ends in
        // ("Tool Desktop Edition", "toolsoftware").
        const QString stem = m_pSeparatorByName->editionStem(word);
        return stem.isNull() || stem == word ? std::vector<Node>() : installedAnswering(stem);
    };
    const auto tie = [](const Node& node, const Node& owner) {
        const std::shared_ptr<DomainIdentifier> domain = owner->buildDomainIdentifier();
        node->addParentDomainIdentifier(
            domain, QStringLiteral("another domain of %1").arg(domain ? domain->uniqueIdentifier() : QString()));
    };
    // Below vendors without an installed product, the highest domain whose
    // level is one installed product's word is that product's; a vendor
    // all of whose products are one installed product's other domains is
    // that product's too (its vendor folder holds nothing else). Answers
    // the product the whole subtree was tied to, if any.
    const std::function<Node(const Node&)> tieDown = [&](const Node& node) -> Node {
        if (node->isSystemBundleID() || node->containsInDomains() || !node->getAppInfos().empty())
            return nullptr;
        if (const std::vector<Node> owners = installedNamedBy(foldedWord(node->getLevelName()));
            !owners.empty() && !node->hasAppInfosInSubtree()) {
            if (owners.size() == 1) {
                tie(node, owners.front());
                return owners.front();
            }
            // Several installed applications answer: the domain is none's
            // while they are installed.
            shareWithInstalled(node, owners);
            return nullptr;
        }
        if (!node->hasSubTrees())
            return nullptr;
        Node common;
        bool whole = true;
        for (const Node& child : sortedChildren(node)) {
            const Node owner = tieDown(child);
            whole = whole && owner && (!common || common == owner);
            common = owner;
        }
        if (!whole || !common)
            return nullptr;
        if (node->getLevel() >= 2 && !node->hasAppInfosInSubtree())
            tie(node, common);
        return common;
    };
    const auto tieDownVendor = [&tieDown](const Node& vendor) {
        if (!vendor->hasVisibleApps() && !SeparatorByName::hasVisibleApplicationBelow(vendor))
            tieDown(vendor);
    };
    for (const Node& first : sortedChildren(bundles)) {
        for (const Node& vendor : sortedChildren(first)) {
            // Below a country's domain for companies ("uk.co") or a code
            // hosting site's, vendors of their own.
            if (!SeparatorByName::isLevelOfManyVendors(*vendor)) {
                tieDownVendor(vendor);
                continue;
            }
            for (const Node& below : sortedChildren(vendor))
                tieDownVendor(below);
        }
    }
    tieIdentifiersWithoutTopLevel(bundles, tie);
    tieProductsOfVendorWrittenOtherwise(bundles, tie);
}

namespace {

// The vendor's own files whose name is "<vendor>.<level>…" with a level no
// domain below the vendor has, and that the installed product the level
// names takes (`productOf`, given the level in letters and digits).
void placeVendorsFilesOfInstalledLevels(const Node& vendor, const std::function<Node(const QString&)>& productOf)
{
    const QString prefix = vendor->getFullName() + QLatin1Char('.');
    const BundleTreeNode::Files held = vendor->getDependencies();
    QStringList paths;
    for (const auto& [path, file] : held.asKeyValueRange()) {
        // A knowledge-base record decided; a file in a placed folder goes
        // with it.
        if (file->getCurrentSeparatorType() < SEPARATOR_TYPE_KNOWLEDGE_BASE && !file->getParentDepFileItem()
            && SeparatorByDomain::withoutGroupPrefixes(file->getNameUsedToSeparateItem())
                   .startsWith(prefix, Qt::CaseInsensitive))
            paths << path;
    }
    paths.sort();
    for (const QString& path : paths) {
        const std::shared_ptr<DepFileItem>& file = held.value(path);
        const QString name = SeparatorByDomain::withoutGroupPrefixes(file->getNameUsedToSeparateItem());
        const QString level = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0);
        const QString word = lettersAndDigits(level);
        if (word.size() < 4 || vendor->getSubLevelWithLowecaseName(level.toLower()))
            continue;
        const Node product = productOf(word);
        if (!product)
            continue;
        file->clearSeparatorTypeAndChangeGroupType(file->getGroupType());
        file->addToBundleTreeNode(product, SEPARATOR_TYPE_FULL_DOMAIN, PlacingRule::FullDomain);
        if (file->getCurrentBundleTree() == product)
            vendor->addReportMark(QStringLiteral("to %1 by its level: %2").arg(product->getFullName(), path));
    }
}

} // namespace

void DependenciesTreeSeparator::joinRelatedDomains()
{
    joinHelpersOfProducts(m_rootTreeElement->rootTreeWithBundleIdentifier());
    joinContainersOfTeams();
}

void DependenciesTreeSeparator::joinHelpersOfProducts(const std::shared_ptr<BundleTreeNode>& vendor)
{
    if (!vendor)
        return;
    const std::vector<Node> children = sortedChildren(vendor);
    // Below a vendor ("com.vendor"), never among the vendors themselves.
    if (vendor->getLevel() >= 2 && children.size() >= 2) {
        // A product: an application, or a domain not named as a helper.
        struct Child {
            Node node;
            QString word;
            bool holdsApplications = false;
            bool isProduct = false;
            QStringList names; // a product's
            bool isInstalled = false; // an application the user sees lies in it
            QStringList applicationStems; // an installed product's
            QSet<QString> ownFileNames; // an installed product's own files' names, lower-cased
            QStringList initials; // of an installed product's applications' names
        };
        const QString vendorWord = lettersAndDigits(vendor->getLevelName());
        std::vector<Child> kinds;
        std::size_t productCount = 0;
        std::size_t installedCount = 0;
        for (const Node& child : children) {
            Child kind { child, lettersAndDigits(child->getLevelName()), child->hasAppInfosInSubtree(), false, {},
                child->hasVisibleApps() || SeparatorByName::hasVisibleApplicationBelow(child), {}, {}, {} };
            kind.isProduct = kind.holdsApplications || !SeparatorByName::isMadeOfHelperWords(kind.word);
            if (kind.isProduct) {
                kind.names = namesOfProduct(child);
                ++productCount;
            }
            if (kind.isInstalled) {
                for (const QString& name : namesOfApplications(child))
                    kind.applicationStems << SeparatorByName::stemsOfApplicationName(name);
                for (const auto& file : child->getDependencies())
                    kind.ownFileNames.insert(file->getPath().section(QLatin1Char('/'), -1).toLower());
                kind.initials = initialsOfApplications(child, vendorWord);
                ++installedCount;
            }
            kinds.push_back(std::move(kind));
        }
        for (const Child& child : kinds) {
            // An application of its own, or a domain tied to one already,
            // keeps its place.
            if (child.holdsApplications || child.node->containsInDomains())
                continue;
            const QString& word = child.word;
            const QString afterVendor = vendorWord + word;
            std::optional<QStringList> spellings; // the level's as its files write it, when asked
            // "<product><helper words>": the helper of that product.
            Node product;
            bool isShared = false;
            std::vector<Node> installedAnswering;
            for (const Child& other : kinds) {
                if (!other.isProduct || other.node == child.node
                    || (std::none_of(other.names.cbegin(), other.names.cend(),
                            [&word, &other](const QString& name) {
                                // A build for another platform, or of another
                                // version, is the product's while it is
                                // installed; once it is gone, a product of its
                                // own.
                                return SeparatorByName::isHelperOfLevel(word, name)
                                    || (other.isInstalled
                                        && (SeparatorByName::isVariantOfProduct(word, name)
                                            || (name == other.word && isVersionOfLevel(word, name))));
                            })
                        // An installed application's name, or its stem,
                        // written as a level of its own or after the
                        // vendor's: the identifier the application keeps
                        // its files under where its bundle has another; a
                        // build of the stem's product ("Tool-4" beside the
                        // installed "Tool Menu") as much as of the name's.
                        // An older line's name ("chat" beside "chat2") is
                        // the product's where it is the vendor's one
                        // installed product: it may still read the older
                        // line's files.
                        && ((installedCount > 1 && isPredecessorOf(word, other.word))
                            || std::none_of(other.applicationStems.cbegin(), other.applicationStems.cend(),
                                [&word, &afterVendor](const QString& stem) {
                                    return SeparatorByName::isStemWithVariantWords(word, stem)
                                        || SeparatorByName::isStemWithVariantWords(afterVendor, stem)
                                        || SeparatorByName::isVariantOfProduct(word, stem);
                                }))
                        && !(other.isInstalled && isInstalledProductWrittenOtherwise(child.node, word, other.node, other.ownFileNames))
                        && !(other.isInstalled && isEditionOfLevel(word, other.word, *m_pSeparatorByName))
                        && !(other.isInstalled && isLevelWithoutVersionWrittenApart(word, other.node->getLevelName()))
                        // Its initials with a word of the part's.
                        && std::none_of(other.initials.cbegin(), other.initials.cend(),
                            [&child, &word, &spellings](const QString& initials) {
                                if (!word.startsWith(initials.toLower()))
                                    return false;
                                if (!spellings)
                                    spellings = spellingsOfLevel(child.node);
                                return beginsWithInitials(word, *spellings, initials);
                            })))
                    continue;
                // A sibling tied to an installed product of the vendor
                // already ("com.vendor.tool" of the installed "Tool-4") is
                // that product: the helper that answers to both is its.
                Node answering = other.node;
                if (const auto parents = other.node->containsInDomains();
                    !other.isInstalled && parents && parents->size() == 1) {
                    const Node tiedTo = BundleTreeNode::GetTreeWithDomainIdentifier(
                        parents->cbegin().value(), m_rootTreeElement, false);
                    if (std::any_of(kinds.cbegin(), kinds.cend(),
                            [&tiedTo](const Child& kind) { return kind.isInstalled && kind.node == tiedTo; }))
                        answering = tiedTo;
                }
                if (product == answering)
                    continue;
                isShared = isShared || product;
                product = answering;
                if (answering != other.node || other.isInstalled)
                    installedAnswering.push_back(answering);
            }
            // Two installed products answer ("com.vendor.tool" beside the
            // installed "tool-4" and the edition "toollite"): the domain and
            // the domains of its parts below it are both's, so the settling
            // makes them no one's while both are installed, and removing
            // them takes no file either uses.
            if (isShared && installedAnswering.size() >= 2) {
                shareWithInstalled(child.node, installedAnswering);
                continue;
            }
            // Helper words alone: the helper of the vendor's one product.
            if (!product && !child.isProduct && productCount == 1) {
                product = std::find_if(kinds.cbegin(), kinds.cend(), [](const Child& other) {
                    return other.isProduct;
                })->node;
            }
            // The platform's words alone ("mac", "desktop"): the build of
            // the vendor's one installed product.
            if (!product && installedCount == 1 && SeparatorByName::isMadeOfPlatformWords(word)) {
                product = std::find_if(kinds.cbegin(), kinds.cend(), [](const Child& other) {
                    return other.isInstalled;
                })->node;
            }
            if (!product || isShared)
                continue;
            const std::shared_ptr<DomainIdentifier> domain = product->buildDomainIdentifier();
            child.node->addParentDomainIdentifier(
                domain, QStringLiteral("helper of %1").arg(domain ? domain->uniqueIdentifier() : QString()));
        }
        // Below another product of the vendor that nothing installed holds
        // (a removed one), a level that is an installed product's name, alone
        // or with helpers' and platforms' words ("com.vendor.other.tool" beside
        // the installed "Tool" of "com.vendor.tool"), is that product's part:
        // vendors file a product's parts under a family's identifier, and the
        // removed product's leftover must not take files the installed one
        // still uses.
        if (installedCount > 0) {
            const auto installedNamed = [&kinds](const QString& word) {
                Node product;
                for (const Child& other : kinds) {
                    if (!other.isInstalled
                        || std::none_of(other.applicationStems.cbegin(), other.applicationStems.cend(),
                            [&word](const QString& stem) { return SeparatorByName::isStemWithVariantWords(word, stem); }))
                        continue;
                    if (product)
                        return Node();
                    product = other.node;
                }
                return product;
            };
            // A folder of the removed product's that holds one named after an
            // installed product ("Application Support/com.vendor.other/Tool")
            // is neither's: the inner folder, which the search hands over
            // with the outer one, would go with it to the leftover. Only below
            // removed products beside installed ones of their vendor, from the
            // names of its folders the search kept when it listed it.
            QStringList installedStems;
            for (const Child& other : kinds)
                installedStems << other.applicationStems;
            const auto withholdFoldersOfInstalledNames = [&](const Node& node) {
                // In the order of their paths, so that two scans mark alike.
                QMap<QString, std::shared_ptr<DepFileItem>> folders;
                for (const auto& [path, file] : node->getDependencies().asKeyValueRange()) {
                    if (!file->getListedFolderNames().isEmpty() && file->getFileItem()
                        && !file->getFileItem()->isPackage() && isInPlaceOfProductFolders(path))
                        folders.insert(path, file);
                }
                for (const auto& [path, file] : folders.asKeyValueRange()) {
                    const QStringList& names = file->getListedFolderNames();
                    if (std::none_of(names.cbegin(), names.cend(), [&](const QString& name) {
                            // Most names begin with no installed name.
                            const QString folded = foldedWord(name);
                            return std::any_of(installedStems.cbegin(), installedStems.cend(),
                                       [&folded](const QString& stem) { return folded.startsWith(stem); })
                                && installedNamed(lettersAndDigits(name));
                        }))
                        continue;
                    node->addReportMark(
                        QStringLiteral("withheld %1: holds an installed product's folder").arg(path));
                    file->prepareForReseparate();
                    // What the search handed over with the folder and no
                    // node took (a node beside the folder's refuses a file
                    // found under it) is decided on its own now.
                    DepFileItems handedWith;
                    {
                        std::lock_guard lock(m_lock);
                        if (const auto found = m_arrPartlyNotProcessedItems.find(file);
                            found != m_arrPartlyNotProcessedItems.end()) {
                            handedWith = std::move(found->second);
                            m_arrPartlyNotProcessedItems.erase(found);
                        }
                    }
                    std::vector<std::pair<QString, std::shared_ptr<DepFileItem>>> inOrder;
                    for (const std::shared_ptr<DepFileItem>& inside : handedWith)
                        inOrder.emplace_back(inside->getPath(), inside);
                    std::sort(inOrder.begin(), inOrder.end(),
                        [](const auto& left, const auto& right) { return left.first < right.first; });
                    for (const auto& [insidePath, inside] : inOrder)
                        addDepItem(inside);
                }
            };
            const std::function<void(const Node&)> tieNamedBelow = [&](const Node& node) {
                withholdFoldersOfInstalledNames(node);
                for (const Node& below : sortedChildren(node)) {
                    if (below->hasAppInfosInSubtree() || below->containsInDomains())
                        continue;
                    const Node product = installedNamed(lettersAndDigits(below->getLevelName()));
                    if (!product) {
                        tieNamedBelow(below);
                        continue;
                    }
                    const std::shared_ptr<DomainIdentifier> domain = product->buildDomainIdentifier();
                    below->addParentDomainIdentifier(
                        domain, QStringLiteral("part of %1").arg(domain ? domain->uniqueIdentifier() : QString()));
                }
            };
            for (const Child& child : kinds) {
                if (!child.isInstalled && !child.holdsApplications && !child.node->containsInDomains())
                    tieNamedBelow(child.node);
            }
            // Between two installed products, the vendor's own files named by
            // one of its identifiers whose next level no domain has (a folder
            // "com.vendor.tool" in Application Support, a help book's
            // "com.vendor.Tool.help", beside the installed "com.vendor.Tool-4")
            // go to the product that level names, as a domain of it would.
            if (installedCount >= 2)
                placeVendorsFilesOfInstalledLevels(vendor, [&](const QString& word) {
                    Node product;
                    for (const Child& other : kinds) {
                        if (!other.isInstalled
                            || !(installedNamed(word) == other.node
                                || isLevelWithoutVersionWrittenApart(word, other.node->getLevelName())))
                            continue;
                        if (product)
                            return Node();
                        product = other.node;
                    }
                    return product;
                });
        }
    }
    for (const Node& child : children)
        joinHelpersOfProducts(child);
}

void DependenciesTreeSeparator::joinContainersOfTeams()
{
    std::vector<std::shared_ptr<DepFileItem>> files;
    {
        std::lock_guard lock(m_lock);
        files.assign(m_teamPrefixedItems.cbegin(), m_teamPrefixedItems.cend());
    }
    QMap<QString, std::vector<std::shared_ptr<DepFileItem>>> byTeam;
    for (const auto& file : files) {
        const QString name = file->getFileItem()->getNameWithExt();
        byTeam[name.left(SeparatorByDomain::TeamIdentifierLength)].push_back(file);
    }
    for (auto it = byTeam.begin(); it != byTeam.end(); ++it) {
        std::vector<std::shared_ptr<DepFileItem>>& team = it.value();
        std::sort(team.begin(), team.end(),
            [](const auto& left, const auto& right) { return left->getPath() < right->getPath(); });
        // The team's application: the one application (visible, else
        // named by a container of its own, else the one branch) that the
        // team's placed files lie with.
        const std::function<bool(const Node&)> tests[] = {
            [](const Node& node) { return node->hasVisibleApps(); },
            [](const Node& node) { return node->isStrongAppReference() && !node->containsInDomains(); },
        };
        QSet<QString> teamPaths;
        for (const auto& file : team)
            teamPaths.insert(file->getPath());
        // A domain that holds nothing but the team's files ("<team>.com.oldvendor",
        // a domain the knowledge base names) says nothing of the team's
        // application while another of the team's files does.
        const auto holdsOnlyTeamFiles = [&teamPaths](const Node& node) {
            std::vector<std::shared_ptr<DepFileItem>> held;
            addFilesOfSubtree(node, held);
            return !node->hasAppInfosInSubtree()
                && std::all_of(held.cbegin(), held.cend(),
                    [&teamPaths](const auto& other) { return teamPaths.contains(other->getPath()); });
        };
        Node anchor;
        bool hasOwners = false;
        for (const auto& test : tests) {
            QSet<Node> owners;
            QSet<Node> ownersOfTeamOnly;
            for (const auto& file : team) {
                if (const Node node = file->getCurrentBundleTree()) {
                    if (const Node owner = ownerOnBranch(node, test))
                        (holdsOnlyTeamFiles(node) ? ownersOfTeamOnly : owners).insert(owner);
                }
            }
            if (owners.isEmpty())
                owners = ownersOfTeamOnly;
            // A team that signs several of its vendor's applications (a suite)
            // names none of them.
            if (owners.size() == 1) {
                const Node vendor = vendorOf(*owners.begin());
                if (vendor && countAnswering(vendor, test) == 1)
                    anchor = *owners.begin();
            }
            hasOwners = !owners.isEmpty();
            if (hasOwners)
                break;
        }
        // No application at all: the one branch the placed files lie on,
        // where no vendor of theirs has a container.
        if (!hasOwners && !std::any_of(team.cbegin(), team.cend(), [&](const auto& file) {
                const Node node = file->getCurrentBundleTree();
                const Node vendor = node ? vendorOf(node) : nullptr;
                return vendor && countAnswering(vendor, tests[1]) > 0;
            })) {
            for (const auto& file : team) {
                const Node node = file->getCurrentBundleTree();
                if (!node || node == anchor || (anchor && anchor->isHasChildTreeNode(node)))
                    continue;
                if (holdsOnlyTeamFiles(node))
                    continue;
                if (!anchor || node->isHasChildTreeNode(anchor)) {
                    anchor = node;
                } else {
                    anchor.reset();
                    break;
                }
            }
        }
        if (!anchor)
            continue;
        for (const auto& file : team) {
            const Node node = file->getCurrentBundleTree();
            // A knowledge-base record or the file's own identity decided.
            if (file->getCurrentSeparatorType() >= SEPARATOR_TYPE_KNOWLEDGE_BASE)
                continue;
            if (node) {
                // A placed container moves only from a domain that nothing
                // but the team's containers made, off the team's branch.
                if (node == anchor || anchor->isHasChildTreeNode(node) || node->isHasChildTreeNode(anchor)
                    || !holdsOnlyTeamFiles(node))
                    continue;
                file->clearSeparatorTypeAndChangeGroupType(file->getGroupType());
            }
            file->addToBundleTreeNode(anchor, SEPARATOR_TYPE_FULL_DOMAIN, PlacingRule::TeamJoining);
            if (file->getCurrentBundleTree() == anchor) {
                anchor->addReportMark(QStringLiteral("joined by team %1: %2").arg(it.key(), file->getPath()));
                std::lock_guard lock(m_lock);
                m_arrFullyNotProcessedItems.erase(file);
            }
        }
    }
}

