// The separation's tree of domains: its levels and names, the domain
// identifiers of its nodes, the marks the knowledge base sets, the files and
// applications attached to it, its statistics and its events, with real
// bundles in the sandbox.
#include "Core/FileItem.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/WatcherSettings.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeForOtherIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "tests/fixtures/SampleMac.h"
#include "TestSigningKey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <tuple>
#include <vector>

namespace DomainTreeTestFile {

namespace {

// Hears the tree's events at the root, as the separator does.
class RecordingTreeListener : public BundleTreeListener {
public:
    // Keeps the full name and not the node, so the order of creation can be compared as plain text
    // and the listener holds no node alive.
    void onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node) override
    {
        addedNodes << node->getFullName();
    }
    // One string carries both halves of the event, such as "<application path> ->
    // com.example.notes", so a single list comparison checks the application, the node it went to
    // and the number of events.
    void onAddedBundleDepItem(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree) override
    {
        addedApps << bundle->getPath() + QStringLiteral(" -> ") + addedToTree->getFullName();
    }

    QStringList addedNodes;
    QStringList addedApps;
};

std::shared_ptr<DomainIdentifier> bundleId(const QString& identifier)
{
    return DomainBundleIdentifier::initWithBundleId(identifier);
}

// Gives a test its own root and its own listener, so nodes and events of one tree cannot show up
// in another. Making the root already announces its two sub-roots, so `addedNodes` starts as ""
// and "custom"; a test that wants only later events clears the list first.
struct Tree {
    std::shared_ptr<RecordingTreeListener> listener = std::make_shared<RecordingTreeListener>();
    // Has to stay below `listener`: members are initialized in the order of declaration, and this
    // initializer passes the listener on.
    std::shared_ptr<RootTreeNode> root = RootTreeNode::initWithParent(nullptr, listener);

    // With the default `create`, asking for a node also adds its missing levels to the tree, even
    // though the method is const: only the pointer `root` is const here, not the tree behind it.
    // Pass false to look without changing anything.
    std::shared_ptr<BundleTreeNode> node(const std::shared_ptr<DomainIdentifier>& domain, bool create = true) const
    {
        return BundleTreeNode::GetTreeWithDomainIdentifier(domain, root, create);
    }
    std::shared_ptr<BundleTreeNode> node(const QString& identifier, bool create = true) const
    {
        return node(bundleId(identifier), create);
    }
};

// Stores a knowledge base with these domain records as the downloaded copy,
// before the shared knowledge base is first used in this process.
void installKnowledgeBase(const QString& domains)
{
    // The records are inserted as they are, without escaping, so `domains` has to be well-formed
    // XML: `d` elements with the identifier in `v` and yes or no in `system`.
    const QByteArray xml = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><base><domains>") + domains
        + QStringLiteral("</domains></base>"))
                               .toUtf8();
    const std::optional<QByteArray> packed = ProtectedDataPacker::protectData(xml);
    // A failed ASSERT returns from this helper alone, which is why the helper returns void; the
    // calling test records the failure and runs on.
    ASSERT_TRUE(packed.has_value());
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(*packed, 70));
    ASSERT_TRUE(KnowledgeBase::sharedInstance());
}

// The path is turned into a file item first, so the tests build the sandbox before calling this.
// They pass -1 as the group for applications and 4 for the plug-in bundle.
std::shared_ptr<BundleDepFileItem> bundleItem(const QString& path, int32_t group)
{
    return BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(path, 0), group);
}

std::shared_ptr<DepFileItem> fileItem(const QString& path, int32_t group = 8)
{
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), group);
}

// Makes the missing folders first, because opening a file for writing does not create them. The
// result of `mkpath` is not looked at; a folder that could not be made shows up as the failed open
// below, with the path in the message.
void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// The set has no order of its own, so the names are sorted before they are compared with a fixed
// list. A missing set and an empty one both give an empty list; a test that cares about the
// difference checks `has_value()` itself.
QStringList fullNames(const std::optional<std::unordered_set<std::shared_ptr<BundleTreeNode>>>& nodes)
{
    QStringList names;
    if (nodes) {
        for (const auto& node : *nodes)
            names << node->getFullName();
    }
    names.sort();
    return names;
}

} // namespace

// An identifier is split at its dots and lower-cased, with one node for each component, and the
// level is the number of components. So "com.foo-bar.app" ends at level 3 below "com.foo-bar" and
// "com", and its alphanumeric form loses the hyphen. The rows share one tree, so later rows reuse
// levels that earlier rows made; the second row finds the very node of the first.
TEST(DomainTreeTest, LevelsAndNamesOfBundleIdentifiers)
{
    const struct Case {
        QString identifier;
        QString fullName;
        QString alphaNumeric;
        QString levelName;
        int32_t level;
    } cases[] = {
        { "com.example.app", "com.example.app", "com.example.app", "app", 3 },
        { "Com.Example.App", "com.example.app", "com.example.app", "app", 3 },
        { "com.foo-bar.app", "com.foo-bar.app", "com.foobar.app", "app", 3 },
        // The first component keeps its punctuation in both forms.
        { "my-co.tool", "my-co.tool", "my-co.tool", "tool", 2 },
        { "com", "com", "com", "com", 1 },
        // An empty component is a level of its own.
        { "com..app", "com..app", "com..app", "app", 3 },
        { "com.Ünï-code", "com.ünï-code", "com.ünïcode", "ünï-code", 2 },
    };
    Tree tree;
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.identifier.toStdString());
        const auto node = tree.node(expected.identifier);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getFullName(), expected.fullName);
        EXPECT_EQ(node->getFullNameOnlyAlphaNumeric(), expected.alphaNumeric);
        EXPECT_EQ(node->getLevelName(), expected.levelName);
        EXPECT_EQ(node->getLevel(), expected.level);
        // The cast checks the kind of the identifier as well: a node below the bundle sub-root
        // must give back a bundle identifier, not just something with the same text.
        const auto domain = std::dynamic_pointer_cast<DomainBundleIdentifier>(node->buildDomainIdentifier());
        ASSERT_TRUE(domain);
        // The node's identifier carries the lower-cased bundle identifier.
        EXPECT_EQ(domain->bundleIdentifier(), expected.fullName);
    }
    EXPECT_EQ(tree.node("Com.Example.App"), tree.node("com.example.app"));
    // The two dots in "com..app" leave an empty component between them, so "app" at level 3 has a
    // parent with an empty name at level 2, not "com" itself.
    EXPECT_EQ(tree.node("com..app")->getParent()->getLevelName(), QString(""));
    EXPECT_EQ(tree.root->rootTreeWithBundleIdentifier()->getSubTrees().size(), 2); // "com", "my-co"
}

// Identifiers that are not bundle identifiers are not split into levels. The whole unique
// identifier, with its "c:" or "g:" prefix, becomes the name of one node right below "custom": the
// group "AB" gives "custom.g:ab", and "custom.gab" once the colon is dropped.
TEST(DomainTreeTest, OtherIdentifiersAreOneLevelBelowCustom)
{
    const struct Case {
        std::shared_ptr<DomainIdentifier> domain;
        QString fullName;
        QString alphaNumeric;
        QString restoredUniqueIdentifier;
    } cases[] = {
        { DomainCustomIdentifier::initWithAppId("abc"), "custom.c:abc", "custom.cabc", "c:abc" },
        { DomainGroupIdentifier::initWithGroupId("AB"), "custom.g:ab", "custom.gab", "g:ab" },
    };
    Tree tree;
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.fullName.toStdString());
        ASSERT_TRUE(expected.domain);
        const auto node = tree.node(expected.domain);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getParent(), tree.root->rootTreeForOtherIdentifier());
        EXPECT_EQ(node->getFullName(), expected.fullName);
        EXPECT_EQ(node->getFullNameOnlyAlphaNumeric(), expected.alphaNumeric);
        // Level 1 although the full name has two parts, because the "custom" sub-root itself
        // counts as level 0.
        EXPECT_EQ(node->getLevel(), 1);
        const auto restored = node->buildDomainIdentifier();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->uniqueIdentifier(), expected.restoredUniqueIdentifier);
        // The round trip has to close: the identifier rebuilt from the node must lead back to the
        // same node. The group identifier comes back lower-cased, so this also relies on the
        // lookup ignoring case.
        EXPECT_EQ(tree.node(restored), node);
    }
}

TEST(DomainTreeTest, RootAndSubRootsStandForNoDomain)
{
    Tree tree;
    const auto bundleRoot = tree.root->rootTreeWithBundleIdentifier();
    const auto otherRoot = tree.root->rootTreeForOtherIdentifier();
    ASSERT_TRUE(bundleRoot && otherRoot);
    EXPECT_EQ(tree.root->getSubTrees().size(), 2);
    EXPECT_EQ(tree.root->getSubLevelWithName(QString("")), bundleRoot);
    // The name is lower-cased before the lookup, so "CUSTOM" finds the sub-root whose full name is
    // "custom".
    EXPECT_EQ(tree.root->getSubLevelWithName(QString("CUSTOM")), otherRoot);
    EXPECT_EQ(otherRoot->getFullName(), QString("custom"));
    EXPECT_EQ(bundleRoot->getFullName(), QString(""));
    for (const std::shared_ptr<BundleTreeNode>& node :
        std::vector<std::shared_ptr<BundleTreeNode>> { tree.root, bundleRoot, otherRoot }) {
        EXPECT_EQ(node->getLevel(), 0);
        EXPECT_FALSE(node->buildDomainIdentifier());
    }
    // The kind of the identifier alone picks the sub-root; no node for "com.x" or "x" exists in
    // this tree.
    EXPECT_EQ(tree.root->subRootTreeNodeFor(bundleId("com.x")), bundleRoot);
    EXPECT_EQ(tree.root->subRootTreeNodeFor(DomainCustomIdentifier::initWithAppId("x")), otherRoot);
    // Both sub-roots were announced, the bundle one first.
    EXPECT_EQ(tree.listener->addedNodes, QStringList({ "", "custom" }));
}

TEST(DomainTreeTest, LookupWithoutCreationAddsNothing)
{
    Tree tree;
    // The lookups without creation come first, while the tree is still empty below its sub-roots;
    // after the creation further down, the check for no sub-trees could not hold.
    EXPECT_FALSE(tree.node("com.example.app", false));
    EXPECT_TRUE(tree.root->rootTreeWithBundleIdentifier()->getSubTrees().isEmpty());
    EXPECT_FALSE(tree.node(DomainCustomIdentifier::initWithAppId("abc"), false));
    // Without a domain or without a root there is nothing to attach a node to, so the result is
    // null even though creation is asked for.
    EXPECT_FALSE(BundleTreeNode::GetTreeWithDomainIdentifier(nullptr, tree.root, true));
    EXPECT_FALSE(BundleTreeNode::GetTreeWithDomainIdentifier(bundleId("com.x"), nullptr, true));

    const auto app = tree.node("com.example.app");
    ASSERT_TRUE(app);
    // Creating "com.example.app" also made the levels above it, so "com.example" is now found
    // without creation. A missing sibling or a deeper name still gives null rather than the
    // nearest existing node.
    EXPECT_EQ(tree.node("com.example", false), app->getParent());
    EXPECT_FALSE(tree.node("com.example.other", false));
    EXPECT_FALSE(tree.node("com.example.app.more", false));
}

TEST(DomainTreeTest, EventsOfNewNodesAndApplicationsReachTheRootListener)
{
    SampleMac mac;
    const QString appPath = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    ASSERT_TRUE(mac.build());

    Tree tree;
    // Drops the two announcements of the sub-roots, so that the list below holds just what the new
    // identifier adds.
    tree.listener->addedNodes.clear();
    const auto node = tree.node("com.example.notes");
    ASSERT_TRUE(node);
    // Each missing level is announced once, from the top down, so a listener hears of a parent
    // before its child.
    EXPECT_EQ(tree.listener->addedNodes, QStringList({ "com", "com.example", "com.example.notes" }));

    const auto app = bundleItem(appPath, -1);
    ASSERT_TRUE(app);
    // The node sits at level 3 while the listener was given to the root only, so the event has to
    // be passed up through the levels in between.
    app->addToBundleTreeNode(node, SEPARATOR_TYPE_DIRECT);
    EXPECT_EQ(tree.listener->addedApps, QStringList({ appPath + " -> com.example.notes" }));
}

TEST(DomainTreeTest, OnlyOwnChildrenAreAdded)
{
    Tree tree;
    const auto parent = tree.node("com.example");
    const auto stranger = tree.node("org.other");
    ASSERT_TRUE(parent && stranger);
    // The second argument is the parent and the third the listener. `addSubNode` takes a node only
    // if both are the node it is added to; otherwise the child would report its events to, or
    // count itself under, a different branch. Each of the three nodes here breaks one half of that
    // rule, or has no parent at all.
    const auto withOtherParent = BundleTreeNode::initWithLevelName("x", stranger, parent);
    const auto withOtherListener = BundleTreeNode::initWithLevelName("y", parent, stranger);
    const auto orphan = BundleTreeNode::initWithLevelName("z", nullptr, parent);
    EXPECT_FALSE(parent->addSubNode(withOtherParent));
    EXPECT_FALSE(parent->addSubNode(withOtherListener));
    EXPECT_FALSE(parent->addSubNode(orphan));
    EXPECT_FALSE(parent->addSubNode(nullptr));
    EXPECT_TRUE(parent->getSubTrees().isEmpty());
    // A null name makes no node and returns null, so it cannot turn into a level with an empty
    // name.
    EXPECT_FALSE(parent->createSubContainerWithName(QString()));

    const auto own = BundleTreeNode::initWithLevelName("Own", parent, parent);
    EXPECT_TRUE(parent->addSubNode(own));
    // Children are found by their lower-cased name. This method expects the name already in lower
    // case and does not convert it, so "Own" finds nothing, while `getSubLevelWithName` converts
    // first and accepts "OWN".
    EXPECT_EQ(parent->getSubLevelWithLowecaseName("own"), own);
    EXPECT_FALSE(parent->getSubLevelWithLowecaseName("Own"));
    EXPECT_EQ(parent->getSubLevelWithName("OWN"), own);
}

// Being below is strict: a node is not below itself, nor is an ancestor below its descendant.
// Depth does not matter, as the root has the level 4 helper below it, and null is below nothing.
TEST(DomainTreeTest, DescendantsAreTheNodesBelowAndNothingElse)
{
    Tree tree;
    const auto company = tree.node("com.example");
    const auto app = tree.node("com.example.app");
    const auto helper = tree.node("com.example.app.helper");
    const auto sibling = tree.node("com.other");
    const struct Case {
        std::shared_ptr<BundleTreeNode> ancestor;
        std::shared_ptr<BundleTreeNode> node;
        bool below;
    } cases[] = {
        { company, app, true },
        { company, helper, true },
        { app, helper, true },
        { company, company, false },
        { app, company, false },
        { company, sibling, false },
        { tree.root, helper, true },
        { company, nullptr, false },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE((
            expected.ancestor->getFullName() + " > " + (expected.node ? expected.node->getFullName() : QString("none")))
                         .toStdString());
        EXPECT_EQ(expected.ancestor->isHasChildTreeNode(expected.node), expected.below);
    }

    // A child replaced by a namesake is no longer in the tree.
    const auto replacement = BundleTreeNode::initWithLevelName("app", company, company);
    // The new node has the same level name, so it takes the place of the old "app" and the whole
    // branch under that leaves with it. The old nodes are still alive through the pointers of this
    // test, so the answer must come from what the tree holds now.
    ASSERT_TRUE(company->addSubNode(replacement));
    EXPECT_FALSE(company->isHasChildTreeNode(helper));
    EXPECT_TRUE(company->isHasChildTreeNode(replacement));
}

// The nearest record decides. "com.sysvendor.tool.part" has none of its own and takes the yes of
// "com.sysvendor", while "com.sysvendor.open" overrides it with its own no, which
// "com.sysvendor.open.part" then takes over. The program's own identifier counts as system without
// a record.
TEST(DomainTreeTest, SystemDomainsFollowTheKnowledgeBaseAndPassDown)
{
    installKnowledgeBase(QStringLiteral("<d v=\"com.sysvendor\" system=\"yes\"/>"
                                        "<d v=\"com.sysvendor.open\" system=\"no\"/>"));
    const QString ownId = WatcherSettings::GetInstance().getMainAppBundleID();
    ASSERT_FALSE(ownId.isEmpty());
    const struct Case {
        QString identifier;
        bool system;
    } cases[] = {
        { "com.sysvendor", true },
        { "com.sysvendor.tool", true },
        { "com.sysvendor.tool.part", true },
        { "com.sysvendor.open", false },
        { "com.sysvendor.open.part", false },
        { "com.vendor.app", false },
        { ownId, true },
    };
    Tree tree;
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.identifier.toStdString());
        const auto node = tree.node(expected.identifier);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->isSystemBundleID(), expected.system);
    }
}

TEST(DomainTreeTest, UnsafeModeLeavesOnlyTheProgramsOwnDomainsSystem)
{
    installKnowledgeBase(QStringLiteral("<d v=\"com.sysvendor\" system=\"yes\"/>"));
    // The record is the one that makes "com.sysvendor" a system domain in the test above, so the
    // mode is what changes the answer here. It is switched on before the tree is built and read
    // back to be sure that it was stored.
    NSUserDefaultsSettings::setUnsafeUninstallMode(true);
    ASSERT_TRUE(NSUserDefaultsSettings::unsafeUninstallMode());
    const QString ownId = WatcherSettings::GetInstance().getMainAppBundleID();
    Tree tree;
    EXPECT_FALSE(tree.node("com.sysvendor")->isSystemBundleID());
    EXPECT_FALSE(tree.node("com.sysvendor.tool")->isSystemBundleID());
    EXPECT_TRUE(tree.node(ownId)->isSystemBundleID());
}

TEST(DomainTreeTest, MarksAndParentDomains)
{
    Tree tree;
    const auto company = tree.node("com.example");
    const auto app = tree.node("com.example.app");
    const auto other = tree.node("com.other");
    // Marks and parent domains are optionals that stay unset until something is added, so "none
    // yet" can be told from an empty list. An empty mark, as added below, leaves them unset too.
    EXPECT_FALSE(company->reportMarks().has_value());
    EXPECT_FALSE(company->containsInDomains().has_value());
    EXPECT_FALSE(company->isStrongAppReference() || company->isCommonDomain());

    company->addReportMark(QString(), true);
    EXPECT_FALSE(company->reportMarks().has_value());
    // The second argument decides whether the mark also goes to the nodes below. "own" stays with
    // "com.example", "deep" reaches the existing "com.example.app" too, and "com.other" gets
    // neither because it is no descendant.
    company->addReportMark("own", false);
    company->addReportMark("deep", true);
    EXPECT_EQ(*company->reportMarks(), QStringList({ "own", "deep" }));
    EXPECT_EQ(*app->reportMarks(), QStringList({ "deep" }));
    EXPECT_FALSE(other->reportMarks().has_value());

    app->addParentDomainIdentifier(nullptr, "ignored");
    EXPECT_FALSE(app->containsInDomains().has_value());
    // The parent is stored under its unique identifier, which is lower-cased and prefixed, so
    // "com.Suite" becomes "bi:com.suite". The text in the second argument is appended to the
    // node's report marks, after the inherited "deep".
    app->addParentDomainIdentifier(bundleId("com.Suite"), "KB parent domain = bi:com.suite");
    const auto parents = app->containsInDomains();
    ASSERT_TRUE(parents.has_value());
    EXPECT_EQ(parents->keys(), QStringList({ "bi:com.suite" }));
    EXPECT_EQ(app->reportMarks()->last(), QString("KB parent domain = bi:com.suite"));

    // These two flags belong to the one node they are set on; they do not travel up to the parent.
    app->markAsTreeWithStrongAppReference();
    app->markAsCommonDomain();
    EXPECT_TRUE(app->isStrongAppReference() && app->isCommonDomain());
    EXPECT_FALSE(company->isStrongAppReference() || company->isCommonDomain());
}

TEST(DomainTreeTest, ApplicationsPlugInsAndFilesOfANode)
{
    SampleMac mac;
    const QString appPath = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    const QString pluginPath = mac.addPropertyList("~/Library/Notes Plug-Ins/Ink.bundle/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.example.notes.ink" } }, false);
    const QString cachePath = mac.addFile("~/Library/Caches/com.example.notes/db", 10);
    ASSERT_TRUE(mac.build());
    // Two steps up from the property list: the first removes "Info.plist", the second "Contents",
    // which leaves the path of "Ink.bundle" itself.
    const QString pluginBundle = QFileInfo(QFileInfo(pluginPath).path()).path();

    Tree tree;
    const auto node = tree.node("com.example.notes");
    const auto app = bundleItem(appPath, -1);
    const auto plugin = bundleItem(pluginBundle, 4);
    const auto cache = fileItem(cachePath);
    ASSERT_TRUE(app && plugin && cache);
    for (const auto& item : std::vector<std::shared_ptr<DepFileItem>> { app, plugin, cache })
        item->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);

    // Nothing marks the node by hand; taking in an application does that. The node also sorts what
    // it gets: the application and the plug-in each have their own set, while the dependencies,
    // keyed by path, hold all three items including the cache file.
    EXPECT_TRUE(node->isStrongAppReference());
    EXPECT_EQ(node->getAppInfos(), BundleTreeNode::Bundles({ app }));
    EXPECT_EQ(node->getPluginsDependencies(), BundleTreeNode::Bundles({ plugin }));
    EXPECT_EQ(node->getDependencies().keys().size(), 3);
    ASSERT_TRUE(node->currentNodeStats());
    EXPECT_EQ(node->currentNodeStats()->countOfVisibleApps, 1);

    // A second found file of a held path is not taken, and its leaving does
    // not take the held one along.
    const auto duplicate = fileItem(cachePath);
    duplicate->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
    EXPECT_EQ(node->getDependencies().value(cachePath), cache);
    // Assigning an item to another node makes it leave the one it was assigned to. Both items have
    // the same path, so the entry in the old node must go only if it holds this very object.
    duplicate->addToBundleTreeNode(tree.node("com.other"), SEPARATOR_TYPE_FULL_NAME);
    EXPECT_EQ(node->getDependencies().value(cachePath), cache);

    // Removal has to reach both places an item is kept in, the dependencies and the set of its
    // kind. Only the cache file is left afterwards.
    node->removeDepFileItem(plugin);
    node->removeDepFileItem(app);
    EXPECT_TRUE(node->getAppInfos().empty());
    EXPECT_TRUE(node->getPluginsDependencies().empty());
    EXPECT_EQ(node->getDependencies().keys(), QStringList({ cachePath }));
}

TEST(DomainTreeTest, AnApplicationInsideAnotherIsNotStoredInItsNode)
{
    SampleMac mac;
    const QString outer = mac.addApplication({ .name = "Suite", .bundleId = "com.example.suite" });
    const QString inner = mac.addApplication(
        { .name = "Helper", .bundleId = "com.example.helper", .folder = "/Applications/Suite.app/Contents/Helpers" });
    ASSERT_TRUE(mac.build());

    Tree tree;
    const auto node = tree.node("com.example.helper");
    const auto helper = bundleItem(inner, -1);
    ASSERT_TRUE(helper);
    ASSERT_TRUE(helper->isInOtherApp());
    // The enclosing application is the one that counts, so the helper is not stored and no event
    // is sent. The node still learns from it: it becomes a strong reference, gets the enclosing
    // "bi:com.example.suite" as parent domain, and a report mark names the path.
    helper->addToBundleTreeNode(node, SEPARATOR_TYPE_DIRECT);

    EXPECT_TRUE(node->isStrongAppReference());
    EXPECT_TRUE(node->getAppInfos().empty());
    EXPECT_TRUE(node->getDependencies().isEmpty());
    EXPECT_TRUE(tree.listener->addedApps.isEmpty());
    const auto parents = node->containsInDomains();
    ASSERT_TRUE(parents.has_value());
    EXPECT_EQ(parents->keys(), QStringList({ "bi:com.example.suite" }));
    EXPECT_EQ(*node->reportMarks(),
        QStringList({ QStringLiteral("contains in app id=bi:com.example.suite path=%1").arg(inner) }));
    (void)outer;
}

TEST(DomainTreeTest, StatisticsOfANodeAndOfItsSubtree)
{
    SampleMac mac;
    const QString visible = mac.addApplication({ .name = "Visible", .bundleId = "com.example.visible" });
    const QString skipped = mac.addApplication({ .name = "Skipped", .bundleId = "com.example.skipped" });
    const QString system
        = mac.addApplication({ .name = "Sys", .bundleId = "com.example.sys", .folder = "/System/Applications" });
    ASSERT_TRUE(mac.build());

    Tree tree;
    const auto company = tree.node("com.example");
    const auto visibleNode = tree.node("com.example.visible");
    const auto skippedNode = tree.node("com.example.skipped");
    const auto systemNode = tree.node("com.example.sys");
    systemNode->setIsSystemBundleID(true);

    const auto visibleApp = bundleItem(visible, -1);
    const auto skippedApp = bundleItem(skipped, -1);
    const auto systemApp = bundleItem(system, -1);
    ASSERT_TRUE(visibleApp && skippedApp && systemApp);
    // Each application is made to fall into exactly one of the three counts: visible, skipped or
    // system. The flags are set before the applications are added to their nodes.
    skippedApp->setIsVisibleByUser(false);
    skippedApp->setIsInSkipList(true);
    systemApp->setIsVisibleByUser(false);
    ASSERT_TRUE(systemApp->isSystem());
    visibleApp->addToBundleTreeNode(visibleNode, SEPARATOR_TYPE_DIRECT);
    skippedApp->addToBundleTreeNode(skippedNode, SEPARATOR_TYPE_DIRECT);
    systemApp->addToBundleTreeNode(systemNode, SEPARATOR_TYPE_DIRECT);

    // The sums over sub-trees are filled in by this call. "com.example" holds no application
    // itself, so its 1 visible, 1 skipped and 1 system application, 3 in all, come entirely from
    // its three children.
    tree.root->recalculateDeepCountStatistics();
    const auto deep = company->currentNodeStatsPlusSubNodes();
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->countOfVisibleApps, 1);
    EXPECT_EQ(deep->countOfSkipApps, 1);
    EXPECT_EQ(deep->countOfSystemApps, 1);
    EXPECT_EQ(deep->countOfAllTypeApps(), 3);
    EXPECT_EQ(deep->countOfSystemBundleTrees, 1);
    EXPECT_FALSE(deep->hasPluginItem);
    ASSERT_TRUE(deep->visibleTrees && deep->skipTrees && deep->strongAppTrees);
    EXPECT_EQ(deep->visibleTrees->size(), 1u);
    EXPECT_TRUE(deep->visibleTrees->contains(visibleNode));
    EXPECT_EQ(deep->skipTrees->size(), 1u);
    EXPECT_TRUE(deep->skipTrees->contains(skippedNode));
    EXPECT_EQ(deep->strongAppTrees->size(), 3u);

    // The two questions do not overlap: one looks at the node's own applications, the other only
    // at those below it. So the parent answers no and yes, and the leaf with the visible
    // application yes and no.
    EXPECT_FALSE(company->hasVisibleApps());
    EXPECT_TRUE(company->hasVisibleAppsInSubNodes());
    EXPECT_TRUE(visibleNode->hasVisibleApps());
    EXPECT_FALSE(visibleNode->hasVisibleAppsInSubNodes());
    EXPECT_FALSE(skippedNode->hasVisibleApps());
    EXPECT_EQ(tree.root->currentNodeStatsPlusSubNodes()->countOfAllTypeApps(), 3);

    // Clearing drops the sets of nodes in the whole tree but keeps the counts, so the total is
    // still 3 afterwards.
    tree.root->clearStatsTreesInfo();
    const auto cleared = company->currentNodeStatsPlusSubNodes();
    EXPECT_FALSE(cleared->visibleTrees || cleared->skipTrees || cleared->strongAppTrees);
    EXPECT_EQ(cleared->countOfAllTypeApps(), 3);
    EXPECT_FALSE(visibleNode->currentNodeStats()->visibleTrees);
    // A snapshot taken before stays as it was.
    EXPECT_TRUE(deep->visibleTrees);
}

TEST(DomainTreeTest, AddingStatistics)
{
    Tree tree;
    const auto node = tree.node("com.example");
    BundleTreeNodeStatistics sum;
    BundleTreeNodeStatistics part;
    part.countOfVisibleApps = 2;
    part.countOfSystemBundleTrees = 1;
    part.hasPluginItem = true;
    part.visibleTrees->insert(node);
    sum.addStatistics(nullptr);
    EXPECT_EQ(sum.countOfAllTypeApps(), 0);
    // The same part is added twice on purpose. Counts add up, 2 + 2 = 4 visible applications and 1
    // + 1 = 2 system trees, while the sets are merged, so the one node is still there once.
    sum.addStatistics(&part);
    sum.addStatistics(&part);
    EXPECT_EQ(sum.countOfVisibleApps, 4);
    EXPECT_EQ(sum.countOfSystemBundleTrees, 2);
    EXPECT_TRUE(sum.hasPluginItem);
    EXPECT_EQ(sum.visibleTrees->size(), 1u);
    // A copy without the node sets keeps every count, as a cleared copy does.
    sum.countOfSkipApps = 3;
    sum.countOfSystemApps = 5;
    const BundleTreeNodeStatistics counts = sum.withoutTreesInfo();
    EXPECT_FALSE(counts.visibleTrees || counts.skipTrees || counts.strongAppTrees);
    EXPECT_TRUE(sum.visibleTrees);
    // The tuple names each count and the flag, so a value lost in the copy shows up here. The
    // integers are written as int64_t because the numbers must have the same type as the fields
    // they stand against.
    EXPECT_EQ(std::tuple(counts.hasPluginItem, counts.countOfVisibleApps, counts.countOfSkipApps,
                  counts.countOfSystemApps, counts.countOfSystemBundleTrees),
        std::tuple(true, int64_t(4), int64_t(3), int64_t(5), int64_t(2)));
    // Once cleared, the sets stay absent: adding a part that has them does not bring them back,
    // while the counts go on, 4 + 2 = 6.
    sum.clearStatsTreesInfo();
    sum.addStatistics(&part);
    EXPECT_FALSE(sum.visibleTrees.has_value());
    EXPECT_EQ(sum.countOfVisibleApps, 6);
}

TEST(DomainTreeTest, CollectingFilesLeavesOutSkippedFilesAndHiddenApplications)
{
    SampleMac mac;
    const QString shown = mac.addApplication({ .name = "Shown", .bundleId = "com.example.shown" });
    const QString hidden = mac.addApplication({ .name = "Hidden", .bundleId = "com.example.hidden" });
    const QString kept = mac.addFile("~/Library/Caches/com.example.shown/kept", 1);
    const QString skipped = mac.addFile("~/Library/Caches/com.example.shown/skipped", 1);
    const QString below = mac.addFile("~/Library/Caches/com.example.shown.helper/below", 1);
    ASSERT_TRUE(mac.build());

    Tree tree;
    const auto node = tree.node("com.example.shown");
    const auto helperNode = tree.node("com.example.shown.helper");
    const auto shownApp = bundleItem(shown, -1);
    const auto hiddenApp = bundleItem(hidden, -1);
    // Hidden from the user but put into the same node as the shown application, so its absence
    // from the result can only come from this flag and not from the node it sits in.
    hiddenApp->setIsVisibleByUser(false);
    const auto keptFile = fileItem(kept);
    const auto skippedFile = fileItem(skipped);
    skippedFile->setIsInSkipList(true);
    const auto belowFile = fileItem(below);
    for (const auto& item : std::vector<std::shared_ptr<DepFileItem>> { shownApp, hiddenApp, keptFile, skippedFile })
        item->addToBundleTreeNode(node, SEPARATOR_TYPE_DIRECT);
    belowFile->addToBundleTreeNode(helperNode, SEPARATOR_TYPE_DIRECT);

    BundleTreeNode::DepFileItems flat;
    // Items are inserted into the caller's set instead of being returned, so each call gets a
    // fresh set; otherwise the deep result would also contain what the flat one left behind. The
    // flag adds the nodes below, here the file of the helper.
    node->addDependenciesToSet(flat, false);
    EXPECT_EQ(flat, BundleTreeNode::DepFileItems({ shownApp, keptFile }));
    BundleTreeNode::DepFileItems deep;
    node->addDependenciesToSet(deep, true);
    EXPECT_EQ(deep, BundleTreeNode::DepFileItems({ shownApp, keptFile, belowFile }));
}

TEST(DomainTreeTest, PreparingForReseparationEmptiesTheNode)
{
    makeFile("/Library/Caches/com.example.app/a");
    makeFile("/Library/Caches/com.example.app/b");
    Tree tree;
    const auto node = tree.node("com.example.app");
    const auto parent = fileItem("/Library/Caches/com.example.app");
    const auto a = fileItem("/Library/Caches/com.example.app/a");
    const auto b = fileItem("/Library/Caches/com.example.app/b");
    // Only `a` gets a parent item, so the loop below covers an item that has to lose one as well
    // as an item that never had one.
    a->setParentDepFileItem(parent);
    a->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_NAME);
    b->addToBundleTreeNode(node, SEPARATOR_TYPE_PART_NAME);
    node->addReportMark("stays", false);
    ASSERT_EQ(node->getDependencies().size(), 2);

    // Lets go of both sides: the node forgets its items, and each item loses its node, its
    // separator type and its parent item. If an item kept its old type, a weaker assignment in the
    // next pass could be turned away. The report marks stay.
    node->prepareForReseparate();
    EXPECT_TRUE(node->getDependencies().isEmpty());
    for (const auto& item : { a, b }) {
        EXPECT_FALSE(item->getCurrentBundleTree());
        EXPECT_EQ(item->getCurrentSeparatorType(), SEPARATOR_TYPE_NONE);
        EXPECT_FALSE(item->getParentDepFileItem());
    }
    EXPECT_EQ(*node->reportMarks(), QStringList({ "stays" }));
    // Unassigned again, the weakest assignment takes it.
    b->addToBundleTreeNode(node, SEPARATOR_TYPE_PART_DOMAIN);
    EXPECT_EQ(b->getCurrentBundleTree(), node);
}

// Matching ignores case, and the deepest level found decides. "com.example.app and com.other.tool"
// has two matches at level 3 and gives both; with "com.example.app.helper" at level 4 in the text,
// "com.other" at level 2 is dropped. Level 1 never matches, or "com" would be found in almost any
// identifier.
TEST(DomainTreeTest, NodesNamedInAText)
{
    Tree tree;
    for (const char* identifier : { "com.example.app", "com.example.app.helper", "com.other.tool", "com.foo-bar.app" })
        ASSERT_TRUE(tree.node(QString::fromLatin1(identifier)));
    const auto custom = tree.node(DomainCustomIdentifier::initWithAppId("abc"));
    ASSERT_TRUE(custom);
    const struct Case {
        QString text;
        QStringList found;
    } cases[] = {
        { "com.example.app.plist", { "com.example.app" } },
        { "Com.Example.App.Helper.plist", { "com.example.app.helper" } },
        { "prefs of com.example", { "com.example" } },
        { "com", {} },
        { "nothing here", {} },
        { "com.example.app and com.other.tool", { "com.example.app", "com.other.tool" } },
        // The deepest level wins over a shallower match elsewhere.
        { "com.example.app.helper and com.other", { "com.example.app.helper" } },
        // Without punctuation, through the alphanumeric full name.
        { "com.foobar.app.plist", { "com.foo-bar.app" } },
        // Nodes of the custom sub-root sit at level 1 and never qualify.
        { "custom.c:abc", {} },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.text.toStdString());
        const auto found = tree.root->findSubBundleTreesThatInString(expected.text);
        // No match gives no set at all rather than an empty one, so presence is checked apart from
        // the names, which would look the same in both cases.
        EXPECT_EQ(found.has_value(), !expected.found.isEmpty());
        EXPECT_EQ(fullNames(found), expected.found);
    }
    EXPECT_FALSE(tree.root->findSubBundleTreesThatInString(QString()).has_value());
}

TEST(DomainTreeTest, ADroppedTreeIsFreedWhateverTheSettlingLeftInIt)
{
    SampleMac mac;
    const QString appPath = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    ASSERT_TRUE(mac.build());
    std::weak_ptr<BundleTreeNode> weakRoot;
    std::weak_ptr<BundleTreeNode> weakNode;
    // Made outside the block so that it outlives the tree. An item that owned its node would keep
    // the node alive past the end of the block.
    const auto app = bundleItem(appPath, -1);
    {
        Tree tree;
        const auto node = tree.node("com.example.notes.helper");
        app->addToBundleTreeNode(tree.node("com.example.notes"), SEPARATOR_TYPE_DIRECT);
        // Fills the statistics with sets of nodes of this same tree. Together with the destination
        // set below, these are references inside the tree that would form a cycle if they owned
        // their targets.
        tree.root->recalculateDeepCountStatistics();
        // The settling points a node at an ancestor that owns it.
        node->setDestinationTree(tree.node("com.example.notes"));
        EXPECT_EQ(node->destinationTree(), tree.node("com.example.notes"));
        // Weak pointers do not keep the nodes alive. The strong ones in this test, `tree` and
        // `node`, end with the block, so anything still alive afterwards is held by the tree
        // itself or by the application.
        weakRoot = tree.root;
        weakNode = node;
    }
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakNode.expired());
    EXPECT_FALSE(app->getCurrentBundleTree());
}

} // namespace DomainTreeTestFile
