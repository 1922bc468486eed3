#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>

namespace {

QString onlyAlphaNumeric(const QString& text)
{
    QString filtered;
    filtered.reserve(text.size());
    for (const QChar character : text) {
        if (character.isLetterOrNumber())
            filtered.append(character);
    }
    return filtered;
}

qsizetype segmentEnd(const QString& text, qsizetype from)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'), from);
    return dot < 0 ? text.size() : dot;
}

// A piece of the text as a key for a lookup, without copying it: the text
// outlives every lookup made with it.
QString slice(const QString& text, qsizetype from, qsizetype length)
{
    // An empty piece is still a name (never a null one), as a copy would be.
    if (length == 0)
        return QStringLiteral("");
    return QString::fromRawData(text.constData() + from, length);
}

} // namespace

std::shared_ptr<SeparatorByDomain> SeparatorByDomain::initWithRootTreeNode(const std::shared_ptr<RootTreeNode>& root)
{
    return std::make_shared<SeparatorByDomain>(root);
}

SeparatorByDomain::SeparatorByDomain(const std::shared_ptr<RootTreeNode>& root)
    : m_pRootTree(root)
{
}

void SeparatorByDomain::registedBundleNode(const std::shared_ptr<BundleTreeNode>& node)
{
    // A node joins its parent's index, if one is built, instead of the index
    // being built anew at the next search: the identifiers a scan places add
    // domains between their searches, most of them under a few nodes.
    const std::shared_ptr<BundleTreeNode> parent = node ? node->getParent() : nullptr;
    if (!parent)
        return;
    const qsizetype count = parent->getSubTrees().size();
    std::lock_guard lock(m_indexLock);
    const auto found = m_alphanumericChildren.find(parent.get());
    if (found == m_alphanumericChildren.end())
        return;
    AlphanumericChildren& index = found->second;
    // Only an index that held every other child (the node is new, or took
    // a namesake's place) stays whole; any other is rebuilt when searched.
    if (index.childCount != count - 1 && index.childCount != count)
        return;
    std::vector<std::weak_ptr<BundleTreeNode>>& named = index.byName[onlyAlphaNumeric(node->getLevelName())];
    const bool listed = std::any_of(named.cbegin(), named.cend(),
        [&node](const std::weak_ptr<BundleTreeNode>& child) { return child.lock() == node; });
    if (!listed)
        named.push_back(node);
    index.childCount = count;
}

void SeparatorByDomain::prepareForStartFindAllDependenciesFiles() { }

void SeparatorByDomain::separateItem(const std::shared_ptr<DepFileItem>& item, int32_t usingType)
{
    if (!item || item->getCurrentSeparatorType() != SEPARATOR_TYPE_NONE)
        return;
    std::shared_ptr<BundleTreeNode> node;
    if (usingType == SEPARATOR_TYPE_FULL_DOMAIN)
        node = findTreeNodeUsingFullDomainSearchForItem(item);
    else if (usingType == SEPARATOR_TYPE_PART_DOMAIN)
        node = findTreeNodeUsingPartDomainSearchForItem(item);
    if (node)
        item->addToBundleTreeNode(node, usingType);
}

bool SeparatorByDomain::hasTeamPrefix(const QString& name)
{
    const auto isTeamCharacter
        = [](QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit(); };
    return name.size() > TeamIdentifierLength + 1 && name.at(TeamIdentifierLength) == QLatin1Char('.')
        && std::all_of(name.cbegin(), name.cbegin() + TeamIdentifierLength, isTeamCharacter);
}

QString SeparatorByDomain::withoutGroupPrefixes(const QString& identifier)
{
    QString rest = identifier;
    if (hasTeamPrefix(rest))
        rest.remove(0, TeamIdentifierLength + 1);
    static const QString group = QStringLiteral("group.");
    if (rest.size() > group.size() && rest.startsWith(group, Qt::CaseInsensitive))
        rest.remove(0, group.size());
    return rest;
}

std::shared_ptr<BundleTreeNode> SeparatorByDomain::findTreeNodeUsingFullDomainSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    // A file named by its identifier alone (a privileged helper tool,
    // "com.vendor.app.Helper") is that domain's; the name without its last
    // "extension" would be the application's.
    if (const auto& file = item ? item->getFileItem() : nullptr; file && !file->isDir()) {
        const QString whole = withoutGroupPrefixes(file->getNameWithExt());
        if (whole != withoutGroupPrefixes(item->getNameUsedToSeparateItem()))
            if (std::shared_ptr<BundleTreeNode> node = findTreeNodeUsingFullDomainName(whole))
                return node;
    }
    // The vendor's word of an identifier written without its top level
    // ("vendor" of "vendor.tool.prefs" beside the installed
    // "com.vendor.tool") is a first level of its own, but a file of that
    // name is the vendor's folder, which the name searches find.
    std::shared_ptr<BundleTreeNode> node
        = findTreeNodeUsingFullDomainName(item ? withoutGroupPrefixes(item->getNameUsedToSeparateItem()) : QString());
    if (node && node->getLevel() == 1 && !node->hasVisibleApps() && isVendorOfInstalledApplication(node->getLevelName()))
        return nullptr;
    return node;
}

bool SeparatorByDomain::isVendorOfInstalledApplication(const QString& level) const
{
    if (!m_pRootTree)
        return false;
    const QString lowercaseLevel = level.toLower();
    for (const std::shared_ptr<BundleTreeNode>& first : m_pRootTree->rootTreeWithBundleIdentifier()->getSubTrees()) {
        if (const std::shared_ptr<BundleTreeNode> vendor = first->getSubLevelWithLowecaseName(lowercaseLevel);
            vendor && (vendor->hasVisibleApps() || SeparatorByName::hasVisibleApplicationBelow(vendor)))
            return true;
    }
    return false;
}

std::shared_ptr<BundleTreeNode> SeparatorByDomain::findTreeNodeUsingFullDomainName(const QString& name) const
{
    // An empty name spells no domain.
    if (name.isEmpty() || !m_pRootTree)
        return nullptr;
    std::shared_ptr<BundleTreeNode> node = m_pRootTree->rootTreeWithBundleIdentifier();
    // Level names are kept in lower case.
    const QString lowercaseName = name.toLower();
    for (qsizetype start = 0; start <= lowercaseName.size();) {
        const qsizetype end = segmentEnd(lowercaseName, start);
        const QString piece = slice(lowercaseName, start, end - start);
        std::shared_ptr<BundleTreeNode> child = node->getSubLevelWithLowecaseName(piece);
        if (!child && (piece.contains(QLatin1Char(' ')) || piece.contains(QLatin1Char('-')))) {
            // The piece without its blanks and hyphens, built on the stack.
            QVarLengthArray<QChar, 128> joined;
            for (const QChar character : piece) {
                if (character != QLatin1Char(' ') && character != QLatin1Char('-'))
                    joined.append(character);
            }
            child = node->getSubLevelWithLowecaseName(
                joined.isEmpty() ? QStringLiteral("") : QString::fromRawData(joined.constData(), joined.size()));
        }
        if (!child)
            return nullptr;
        node = child;
        start = end + 1;
    }
    return node;
}

std::shared_ptr<BundleTreeNode> SeparatorByDomain::findTreeNodeUsingPartDomainSearchForItem(
    const std::shared_ptr<DepFileItem>& item) const
{
    return findTreeNodeUsingPartDomainSearchForItemWithName(item ? item->getNameUsedToSeparateItem() : QString());
}

std::shared_ptr<BundleTreeNode> SeparatorByDomain::findTreeNodeUsingPartDomainSearchForItemWithName(
    const QString& text) const
{
    if (text.isNull())
        return nullptr;
    std::shared_ptr<BundleTreeNode> best;
    for (const std::shared_ptr<BundleTreeNode>& node : findDeepestNodesInText(text)) {
        if (!best || node->getFullName().size() > best->getFullName().size()
            || (node->getFullName().size() == best->getFullName().size() && node->getFullName() < best->getFullName()))
            best = node;
    }
    return best;
}

SeparatorByDomain::NodeSet SeparatorByDomain::findDeepestNodesInText(const QString& text) const
{
    NodeSet deepest;
    if (text.isEmpty() || !m_pRootTree)
        return deepest;
    const QString lowercaseText = text.toLower();
    const std::shared_ptr<BundleTreeNode> bundleRoot = m_pRootTree->rootTreeWithBundleIdentifier();
    int32_t deepestLevel = 2;
    // A full name "a.b.c" occurs in the text only where a first level ends
    // at a "." of the text; both forms keep the dots and the first level
    // unchanged, so each start position costs one lookup unless it leads on.
    for (qsizetype start = 0; start < lowercaseText.size(); ++start) {
        const qsizetype end = segmentEnd(lowercaseText, start);
        if (end >= lowercaseText.size())
            break; // no "." left: nothing of level 2 can start here or later
        const std::shared_ptr<BundleTreeNode> first
            = bundleRoot->getSubLevelWithLowecaseName(slice(lowercaseText, start, end - start));
        if (!first)
            continue;
        collectMatches(first, lowercaseText, end + 1, false, deepestLevel, deepest);
        collectMatches(first, lowercaseText, end + 1, true, deepestLevel, deepest);
    }
    return deepest;
}

std::vector<std::shared_ptr<BundleTreeNode>> SeparatorByDomain::childrenNamed(
    const std::shared_ptr<BundleTreeNode>& parent, const QString& name, bool alphanumeric) const
{
    std::vector<std::shared_ptr<BundleTreeNode>> children;
    if (!alphanumeric) {
        if (std::shared_ptr<BundleTreeNode> child = parent->getSubLevelWithLowecaseName(name))
            children.push_back(std::move(child));
        return children;
    }
    const BundleTreeNode::SubTrees subTrees = parent->getSubTrees(); // shared, not copied
    std::lock_guard lock(m_indexLock);
    AlphanumericChildren& index = m_alphanumericChildren[parent.get()];
    if (index.childCount != subTrees.size()) {
        index.byName.clear();
        for (const std::shared_ptr<BundleTreeNode>& child : subTrees)
            index.byName[onlyAlphaNumeric(child->getLevelName())].push_back(child);
        index.childCount = subTrees.size();
    }
    for (const std::weak_ptr<BundleTreeNode>& weakChild : index.byName.value(name)) {
        std::shared_ptr<BundleTreeNode> child = weakChild.lock();
        // A child replaced under the same level name leaves the count alone.
        if (child && subTrees.value(child->getLevelName()) == child)
            children.push_back(std::move(child));
    }
    return children;
}

void SeparatorByDomain::collectMatches(const std::shared_ptr<BundleTreeNode>& node, const QString& text,
    qsizetype segmentStart, bool alphanumeric, int32_t& deepestLevel, NodeSet& deepest) const
{
    const qsizetype end = segmentEnd(text, segmentStart);
    // A child matches when its level name begins the segment; it leads on
    // only when it is the whole segment and a "." follows.
    for (qsizetype length = 0; segmentStart + length <= end; ++length) {
        for (const std::shared_ptr<BundleTreeNode>& child :
            childrenNamed(node, slice(text, segmentStart, length), alphanumeric)) {
            const int32_t level = child->getLevel();
            if (level > deepestLevel) {
                deepest.clear();
                deepestLevel = level;
            }
            if (level == deepestLevel)
                deepest.insert(child);
            if (segmentStart + length == end && end < text.size())
                collectMatches(child, text, end + 1, alphanumeric, deepestLevel, deepest);
        }
    }
}
