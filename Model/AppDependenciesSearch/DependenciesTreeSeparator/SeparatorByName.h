#pragma once

#include "Model/AppDependenciesSearch/NSMutableDictionarySeparator.h"
#include "Model/KnowledgeBase/KBSeparator.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

class BundleTreeNode;
class DepFileItem;
class KBSeparators;
class NamePreparedForSeparators;
class RootTreeNode;

// Assigns a found file to a domain-tree node by the file's name: the names of
// the installed applications, the knowledge base's name words and the words
// of the domains in the tree, kept in four tables of word -> nodes.
//
// Filled and used on the separator's working queue. The tables are guarded
// by a lock so that the diagnostic report may take a snapshot from another
// thread; no lock is held while the tree is changed, since a change raises
// events that come back here.
class SeparatorByName {
public:
    using NodeSet = NSMutableDictionarySeparator::Set<BundleTreeNode>;
    using NameTable = NSMutableDictionarySeparator::Dictionary<BundleTreeNode>;

    // Takes the word tables of the shared knowledge base.
    static std::shared_ptr<SeparatorByName> initWithRootTreeNode(const std::shared_ptr<RootTreeNode>& root);
    // Takes the given word tables (four empty ones for none).
    static std::shared_ptr<SeparatorByName> initWithRootTreeNode(
        const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators);

    SeparatorByName(const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators);

    // Enters the knowledge base's words; called once right after construction.
    void doInitContent();
    void addSeparatorsData();

    // An application of the node, by its binary name.
    void registerRelationBetweenBundleTree(const std::shared_ptr<BundleTreeNode>& node, const QString& andAppName);
    // A node added to the tree.
    void registerRelationWithBundleTree(const std::shared_ptr<BundleTreeNode>& node);
    // Prunes the tables once, before the file search.
    void prepareForStartFindAllDependenciesFiles();

    // Types 4 (full name) and 2 (part of a name); nothing for other types or
    // for a file that is already assigned.
    void separateItem(const std::shared_ptr<DepFileItem>& item, int32_t usingType);

    // Snapshots of the four tables: original names, lower-case names,
    // letters-and-digits names, components.
    QList<NameTable> getInnerData() const;

    void applyKBSeparator(const std::shared_ptr<KBSeparator>& separator, NameTable& toData);
    static void applyKBSeparatorRecords(const KBSeparator::RecordSet& records,
        const std::shared_ptr<BundleTreeNode>& withBundleTree, NameTable& toData);
    // Enters the word unless the knowledge-base table of the same kind
    // excludes it or gives it to a domain.
    static void addBundleTree(const std::shared_ptr<BundleTreeNode>& node, const QString& withSeparatorData,
        NameTable& toDictionary, const std::shared_ptr<KBSeparator>& withSeparator);
    void removeDomainsThatAreFirstLevelSubTreesOf(const std::shared_ptr<BundleTreeNode>& node);
    // Drops the current user's login name in all its forms.
    void removeUserName();
    void removeUserName(const QString& userName);

    std::optional<NodeSet> findTreeNodeUsingFullNameSearchForItem(const std::shared_ptr<DepFileItem>& item) const;
    std::optional<NodeSet> findTreeNodesUsingPartNameSearchForItem(const std::shared_ptr<DepFileItem>& item) const;
    // The same searches for the forms of the item's name, not empty, made
    // once for all of them.
    std::optional<NodeSet> findTreeNodesUsingPartNameSearchForItem(
        const std::shared_ptr<DepFileItem>& item, const NamePreparedForSeparators& name) const;
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingEditionStemForName(const NamePreparedForSeparators& name) const;
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingShortenedNameForName(const NamePreparedForSeparators& name) const;
    // The positions of a name's words that each node spells.
    using WordsOfNodes = std::unordered_map<std::shared_ptr<BundleTreeNode>, QSet<qsizetype>>;
    // The one node whose branch (it and the levels above it) spells more of
    // the name's words than any other, if there is one.
    static std::shared_ptr<BundleTreeNode> spellingTheMostWords(const WordsOfNodes& spelled);
    // Whether an application the user sees lies below the node: a vendor
    // with an installed product.
    static bool hasVisibleApplicationBelow(const std::shared_ptr<BundleTreeNode>& node);
    // Whether the node is a level 2 that many vendors share: a country's
    // domain for companies and organisations ("uk.co", "jp.co", "br.com" as
    // identifiers write them), whose companies take the level below, or a
    // code hosting site's ("io.github"), whose projects without a domain of
    // their own take the level below for their account. The vendor is the
    // level below.
    static bool isLevelOfManyVendors(const BundleTreeNode& node);
    // Whether the node, a node below it or one above it holds an
    // application the user sees: the node is no leftover's.
    static bool isOnBranchOfVisibleApplication(const std::shared_ptr<BundleTreeNode>& node);
    // Of two or more installed applications on branches of their own that
    // a name found, the one whose identifier's last level is the name where
    // the others' last levels go on after it; none otherwise.
    static std::shared_ptr<BundleTreeNode> applicationEndingInName(const NodeSet& nodes, const QString& fileName);
    // Whether the name is one word of the installed node's longer name that
    // a level of a removed sibling product begins with.
    bool isNamedByWordOfRemovedSibling(
        const NamePreparedForSeparators& name, const std::shared_ptr<BundleTreeNode>& node) const;
    // The removed sibling product of the installed node's vendor whose
    // levels spell every word of the name, where the installed node's
    // levels spell fewer (it answers to the name by the name it shows).
    std::shared_ptr<BundleTreeNode> removedSiblingSpellingName(
        const NamePreparedForSeparators& name, const std::shared_ptr<BundleTreeNode>& installed) const;

    // At least 3 characters, not all decimal digits.
    static bool isReliableComponent(const QString& component);
    // The letters-and-digits form of a name without the version or edition
    // it ends in ("codeloom20251" and "codeloompro" -> "codeloom"): trailing
    // digits and trailing generic words go while at least three characters
    // that are no generic word remain. Null when nothing goes.
    static QString editionStem(const QString& alphanumericName, const QSet<QString>& genericWords);
    // The same with the knowledge base's generic words.
    QString editionStem(const QString& alphanumericName) const;
    // The version a name ends in ("2025" for "CodeLoom2025.1", "3" for
    // "Quire Text 3"): its first number, of at most four digits, after a
    // letter or a blank; null when it ends in none.
    static QString trailingVersion(const QString& name);
    // The node itself, unless the file's name ends in another version than
    // the node's level does: then the sibling of that version, or none.
    static std::shared_ptr<BundleTreeNode> editionOfNode(
        const QString& fileName, const std::shared_ptr<BundleTreeNode>& node);
    // The node that the file's name names once its version or edition is
    // left out, as a last resort after the other name searches: the
    // applications' names and the domains' levels without theirs. A
    // version that differs from the one the node's own level ends in
    // names the sibling domain of that version, if there is one, else
    // nothing.
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingEditionStemForItem(const std::shared_ptr<DepFileItem>& item) const;
    // The node of an application the user no longer sees that the file's
    // name names in a shortened or lengthened form of a level of its
    // identifier, after every other name search: "Quill" for
    // com.inkwell.quillmacgap, "HoverPC" for com.hover.osx, "Toka2" for
    // net.tokaweb.dtop, "lumenIDE" for cc.lumen.IDE2. The shorter of the
    // two is no generic word and at least four characters when it begins
    // the longer one, five when it ends it; the file's name
    // is tried whole, without its version or edition, and as its first
    // word, and exactly one node (or one top node) must answer; nodes with
    // an application the user sees at or below them never do.
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingShortenedNameForItem(
        const std::shared_ptr<DepFileItem>& item) const;
    // The one node a word names that is no node at or below `excluding`:
    // an application's name in letters and digits, else a level of an
    // identifier, else a level the word shortens or lengthens (of nodes
    // without an application the user sees, as for shortened names).
    std::shared_ptr<BundleTreeNode> findTreeNodeNamedByWord(
        const QString& alphanumericWord, const std::shared_ptr<BundleTreeNode>& excluding) const;
    // Whether the shorter of a word of a file's name and a word of an
    // identifier begins or ends the longer one (see above); never when the
    // shorter has fewer characters than this.
    static constexpr qsizetype ShortestShortenedForm = 4;
    static bool isShortenedForm(
        const QString& fileWord, const QString& identifierWord, const QSet<QString>& genericWords);
    // Whether the word is made of the words a helper's or an updater's
    // identifier is made of after its product's name: "agent",
    // "launchatloginhelper", "browsersupport", "macupdate", "preferences".
    static bool isMadeOfHelperWords(const QString& lowercaseWord);
    // Whether the word ends in one of those words: a word made of them does,
    // and so does a name with a stem before them.
    static bool endsInHelperWord(const QString& lowercaseWord);
    // Whether a level's name is that of a helper of the other level:
    // "beaconpreferences" of "beacon".
    static bool isHelperOfLevel(const QString& lowercaseWord, const QString& ofLowercaseWord);
    // Whether a level's name is the product's name (four characters or
    // more) followed by words of its helpers, the platform a build is for
    // or a version: "toolmac", "toolupdaterlaunchhelper" and "tilecraft1"
    // of "tool", "toolupdater" and "tilecraft"; never the name alone.
    static bool isVariantOfProduct(const QString& lowercaseWord, const QString& productWord);
    // The stems of an application's name (in letters and digits, lower
    // case): the name itself and what is left of it before the helpers'
    // and platforms' words it ends in, four characters or more ("kiln" and
    // "kilnserver" of "Kiln Server").
    static QStringList stemsOfApplicationName(const QString& applicationName);
    // Whether a level's name is the stem alone or followed by helpers' and
    // platforms' words, never by a version: "zuvo", "qtv4" and
    // "kilnhelper" of the stems "zuvo", "qtv4" and "kiln".
    static bool isStemWithVariantWords(const QString& lowercaseWord, const QString& stem);
    // Whether a level's name is made of the words of the platform a build
    // is made for alone: "mac", "desktop", "macosapp".
    static bool isMadeOfPlatformWords(const QString& lowercaseWord);
    // Whether a word says nothing about an owner (the knowledge base's
    // excluded words, in lower case).
    bool isGenericWord(const QString& lowercaseWord) const;
    // Whether a word in letters and digits may name a product by itself:
    // four characters or more, not all digits, no generic word, no helper
    // words alone, not the login name.
    bool isProductWord(const QString& lowercaseWord) const;
    // The nodes registered under the word (in letters and digits, lower
    // case) as an application's name or as a level of an identifier.
    NodeSet nodesOfNameOrLevel(const QString& lowercaseWord) const;
    // The nodes of the applications whose names have the stem (see
    // editionStem: "loomcast" of "Loomcast 3").
    NodeSet nodesOfEditionStem(const QString& lowercaseStem) const;
    // The one installed application whose name, in letters and digits, the
    // file's name is followed by words of helpers, of the platform a build
    // is for or a version ("ToolPC", "ToolServer", "ToolHelpers" of the
    // installed "Tool"); none when no or several
    // applications answer.
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingVariantOfInstalledName(
        const NamePreparedForSeparators& name) const;
    // The one node of lowest level that every other node lies below; none
    // when the lowest level is shared or a node lies elsewhere.
    static std::shared_ptr<BundleTreeNode> tryGetTopBundleTreeFromSet(const NodeSet& set);
    // The one node of which an application's binary name occurs in the
    // file's name; none when no node or more than one does.
    static std::shared_ptr<BundleTreeNode> tryToGetOnlyOneTreeNodeForDepItem(
        const std::shared_ptr<DepFileItem>& item, const NodeSet& fromSet);

    // The set with each node that lies in exactly one other domain (a
    // helper inside an application, a vendor's older domain tied to the
    // application by the knowledge base) replaced by that domain's node:
    // the names of both name the one domain.
    NodeSet withContainingDomains(const NodeSet& set) const;
    // The set with the other spellings of each vendor's level in it that
    // hold installed applications ("com.vendorsoft" beside the node
    // "com.vendor-soft"): a vendor that writes its level two ways is one
    // vendor, whose folder names no one product while products of both
    // spellings are installed.
    NodeSet withVendorsSpelledAlike(const NodeSet& set) const;

private:
    // The generic words of two characters or more by their place, the
    // longer first: where two of them end a name, the first one is cut.
    using GenericWordsOrder = QHash<QString, qsizetype>;
    static GenericWordsOrder orderOfGenericWords(const QSet<QString>& genericWords);
    static QString editionStem(
        const QString& alphanumericName, const QSet<QString>& genericWords, const GenericWordsOrder& order);
    // The words the levels of the node and those above it, down to the
    // vendor's, are made of: each level's letters and digits, and its
    // components.
    static QSet<QString> wordsOfLevels(const std::shared_ptr<BundleTreeNode>& node);
    // How many of the words those of the levels spell (a word, or two
    // neighbours as one level).
    static qsizetype wordsSpelledBy(const QStringList& words, const QSet<QString>& levelWords);
    // The same, made once a node: a node's level and those above it never
    // change.
    QSet<QString> keptWordsOfLevels(const std::shared_ptr<BundleTreeNode>& node) const;
    // The set of one node when the set has one, or a top node; else none.
    static std::optional<NodeSet> singleOrTop(const NodeSet* set);
    // Of nodes on branches of their own, each a removed product whose own
    // level is the file's name, the one that takes the file; none when
    // another node answers too.
    static std::shared_ptr<BundleTreeNode> removedProductOfItsName(const NodeSet& nodes, const QString& fileName);
    void removeComponentsOfLevelOne(const std::shared_ptr<BundleTreeNode>& node);
    // The identifier words the file's word begins or ends, or that begin
    // or end it, of which it is a shortened or lengthened form
    // (isShortenedForm). Under the lock.
    QStringList identifierWordsShortenedOrLengthenedBy(const QString& fileWord) const;
    // Under the lock.
    void addEditionStem(const std::shared_ptr<BundleTreeNode>& node, const QString& alphanumericName);
    // The set with the vendors' nodes whose level is the word followed by
    // generic words ("brellin" of "com.brellinsoftware") and below which a
    // node of the set lies. Under the lock.
    NodeSet withVendorsNamedBy(const QString& word, const NodeSet& set) const;

    std::shared_ptr<RootTreeNode> m_pRootTree;
    std::shared_ptr<KBSeparator> _separatorOriginalName;
    std::shared_ptr<KBSeparator> _separatorLowercaseName;
    std::shared_ptr<KBSeparator> _separatorAlphanumericName;
    std::shared_ptr<KBSeparator> _separatorNameComponent;

    mutable std::mutex m_lock;
    NameTable m_arrAppNamesWithoutChanges;
    NameTable m_arrAppNamesLowerCase;
    NameTable m_arrAppNamesOnlyLettersAndNumbers;
    NameTable m_arrAppNameAndDomainComponents;
    // Stems of the applications' names and of the domains' levels
    // (editionStem), searched last; not part of the report's tables.
    NameTable m_arrEditionStems;
    // The levels' letters and digits, and a level joined with the one
    // above it ("gravelsifter" for io.gravel.sifter; "hoopus" for the
    // site us.hoop reads as): searched by findTreeNodeUsingShortenedNameForItem,
    // not part of the report's tables.
    NameTable m_arrIdentifierWords;
    // The vendors' levels (level 2) without the generic words they end in
    // ("brellin" of "com.brellinsoftware"), where they end in one: asked
    // only for the nodes a name found below them (withVendorsNamedBy).
    NameTable m_arrVendorStems;
    // The identifier words sorted, and sorted read backwards, for the
    // look-ups of identifierWordsShortenedOrLengthenedBy; rebuilt after a
    // word is added or removed.
    mutable QStringList m_identifierWordsInOrder;
    mutable QStringList m_reversedIdentifierWordsInOrder;
    // What identifierWordsShortenedOrLengthenedBy answered, by file word,
    // since the rebuild.
    mutable QHash<QString, QStringList> m_identifierWordsByFileWord;
    mutable bool m_identifierWordsInOrderValid = false;
    // The login name's forms, which no shortened name may be.
    QSet<QString> m_userNameWords;
    QSet<QString> m_genericWords;
    // Made once with the generic words, which never change after.
    GenericWordsOrder m_genericWordsOrder;
    mutable std::mutex m_levelWordsLock;
    mutable std::unordered_map<std::shared_ptr<BundleTreeNode>, QSet<QString>> m_levelWords;
};
