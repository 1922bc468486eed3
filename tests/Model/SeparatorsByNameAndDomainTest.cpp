// Assigning found files to domains by their names: the name tables of the
// applications, the domains and the knowledge base, and the domain
// identifiers written in file names.
#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/KnowledgeBase/KBSeparators.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "tests/fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace SeparatorsByNameAndDomainTestFile {

namespace {

// Passes the tree's events on to the separators, as the separation does.
class ForwardingListener : public BundleTreeListener {
public:
    // The weak pointers are still empty when Scene creates the root with this listener, because
    // the separators are made from that root. Until Scene fills them in, lock() yields null and
    // the event is dropped.
    void onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node) override
    {
        if (auto separator = byName.lock())
            separator->registerRelationWithBundleTree(node);
        if (auto separator = byDomain.lock())
            separator->registedBundleNode(node);
    }
    // Only the name tables take in a bundle's binary name. The domain separator works from the
    // nodes alone, so it has no part in this event.
    void onAddedBundleDepItem(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree) override
    {
        if (auto separator = byName.lock())
            separator->registerRelationBetweenBundleTree(addedToTree, bundle->getBinaryName());
    }
    // Weak pointers keep the listener from prolonging the life of the separators it serves; Scene
    // holds the owning pointers.
    std::weak_ptr<SeparatorByName> byName;
    std::weak_ptr<SeparatorByDomain> byDomain;
};

// Each d element gives a domain its words, and the s type picks the name table they go to. The
// entries are chosen to collide: "Paint" and "brushy" belong to both com.paint and com.paint.pro,
// which lie on one branch, while "Twin" belongs to two unrelated domains. The last d has no domain
// and takes "kit" out of use as a component.
const QString DefaultWords = QStringLiteral(
    "<d v='com.studio.x'><s type='originalName'><v>Studio X</v></s>"
    "<s type='lowercaseName'><v>sound kit</v></s></d>"
    "<d v='com.draw.it'><s type='lowercaseName'><v>drawit</v></s></d>"
    "<d v='com.paint.pro'><s type='alphanumericName'><v>paintpro</v></s>"
    "<s type='nameComponent'><v>brushy</v><v>stroke</v></s><s type='originalName'><v>Paint</v></s></d>"
    "<d v='com.paint'><s type='nameComponent'><v>brushy</v></s><s type='originalName'><v>Paint</v></s></d>"
    "<d v='com.alpha.lens'><s type='originalName'><v>Twin</v></s></d>"
    "<d v='com.beta.audio'><s type='originalName'><v>Twin</v></s></d>"
    "<d><s type='nameComponent'><v>kit</v></s></d>");

// A complete tree with both separators attached, fed from three sources: the knowledge base words,
// installed sample applications and bare domains. The steps of the constructor depend on each
// other, so new ones must respect its order.
struct Scene {
    // The words are raw d elements placed inside the separators element, so a test can append its
    // own entries to DefaultWords. With prune set to false the tables stay as registration left
    // them.
    explicit Scene(const QString& words = DefaultWords, bool prune = true)
    {
        auto document = KBXMLDocument::initWithData(
            QStringLiteral("<base><separators>%1</separators></base>").arg(words).toUtf8());
        tables = KBSeparators::initWithKBXMLSeparators(document ? document->separators() : nullptr);
        // The root comes first because both separators are built on it. The listener must know
        // them before content and nodes are added below, or the registrations those events carry
        // would be lost.
        root = RootTreeNode::initWithParent(nullptr, listener);
        byName = SeparatorByName::initWithRootTreeNode(root, tables);
        byDomain = SeparatorByDomain::initWithRootTreeNode(root);
        listener->byName = byName;
        listener->byDomain = byDomain;
        byName->doInitContent();
        SampleMac mac;
        // Photo Kit and Sound Kit have a binary name that differs from the application name, which
        // shows which of the two is registered. Suite Ab and Suite Cd share the component "suite"
        // to produce a tie, "Go" is too short for a component, and "Org" collides with a first
        // domain level.
        const QList<SampleMac::Application> apps = {
            { .name = "Super Tool", .bundleId = "com.example.tool" },
            { .name = "Go", .bundleId = "com.golang.go" },
            { .name = "Photo Kit", .bundleId = "com.alpha.photokit", .executable = "PhotoKit" },
            { .name = "Sound Kit", .bundleId = "com.beta.soundkit", .executable = "SoundKit" },
            { .name = "Suite Ab", .bundleId = "com.alpha.lens" },
            { .name = "Suite Cd", .bundleId = "com.beta.audio" },
            { .name = "Org Chart", .bundleId = "com.charts.orgchart" },
        };
        QStringList paths;
        for (const auto& app : apps)
            paths << mac.addApplication(app);
        // All applications are added before the one build, and the bundles are read from disk only
        // afterwards. The paths list runs parallel to apps, so the same index serves both below.
        EXPECT_TRUE(mac.build());
        for (int index = 0; index < apps.size(); ++index) {
            auto bundle = BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(paths[index], 0), 0);
            EXPECT_TRUE(bundle) << paths[index].toStdString();
            // Attaching the bundle to its node is the event the listener turns into a registration
            // of the binary name.
            if (bundle)
                bundle->addToBundleTreeNode(node(apps[index].bundleId), SEPARATOR_TYPE_DIRECT);
        }
        // Domains without an application: one whose file names may carry a hyphen or space, one
        // under another first level, one nested below an application's own domain, and one with a
        // hyphen in the domain itself.
        for (const char* domain :
            { "com.mycompany.tool", "org.vendor.sync", "com.example.tool.helper", "com.acme-soft.editor" })
            node(QString::fromLatin1(domain));
        // This has to follow the registrations above, since it works on what they filled in: it
        // takes the first domain levels such as "com" and "org" out of the component table.
        if (prune) {
            byName->prepareForStartFindAllDependenciesFiles();
            byDomain->prepareForStartFindAllDependenciesFiles();
        }
    }

    // Finds the node of a domain and creates the levels that do not exist yet, so asking for
    // com.example.tool also yields com and com.example. A test that names a new domain here
    // therefore changes the tree.
    std::shared_ptr<BundleTreeNode> node(const QString& identifier) const
    {
        return BundleTreeNode::GetTreeWithDomainIdentifier(
            DomainBundleIdentifier::initWithBundleId(identifier), root, true);
    }

    std::shared_ptr<KBSeparators> tables;
    // Initialised in place so that it exists when the constructor body hands it to the root.
    std::shared_ptr<ForwardingListener> listener = std::make_shared<ForwardingListener>();
    std::shared_ptr<RootTreeNode> root;
    std::shared_ptr<SeparatorByName> byName;
    std::shared_ptr<SeparatorByDomain> byDomain;
};

// A found file of that name in the user's caches, a folder or a file.
std::shared_ptr<DepFileItem> found(const QString& name, bool isDir)
{
    const QString path = QDir::homePath() + QStringLiteral("/Library/Caches/") + name;
    if (isDir) {
        EXPECT_TRUE(QDir().mkpath(path));
    } else {
        // QFile creates no folders, so the parent has to exist before the file can be opened for
        // writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 8);
}

// Gives the full domain of the node the item is assigned to, or "-" without one, which is the same
// mark Case uses and lets both be compared as strings.
QString ownerOf(const std::shared_ptr<DepFileItem>& item)
{
    auto node = item->getCurrentBundleTree();
    return node ? node->getFullName() : QStringLiteral("-");
}

// One found file and the domain expected to own it. The "-" mark also settles the expected
// separator type, which is then SEPARATOR_TYPE_NONE.
struct Case {
    const char* name;
    bool isDir;
    const char* owner; // "-" for none
};

// Runs the given separation on a fresh item for each case, so no assignment carries over to the
// next. The type is what an assigned item must report; it is not passed to the separation, so the
// caller's function has to use a matching one.
void expectAssignments(const std::vector<Case>& cases, int32_t type,
    const std::function<void(const std::shared_ptr<DepFileItem>&)>& separate)
{
    for (const Case& c : cases) {
        auto item = found(QString::fromUtf8(c.name), c.isDir);
        // A failed ASSERT returns from this helper only: the remaining cases are skipped, but the
        // calling test goes on.
        ASSERT_TRUE(item->getFileItem()) << c.name;
        separate(item);
        EXPECT_EQ(ownerOf(item), QString::fromLatin1(c.owner)) << c.name;
        EXPECT_EQ(item->getCurrentSeparatorType(), std::string(c.owner) == "-" ? SEPARATOR_TYPE_NONE : type) << c.name;
    }
}

} // namespace

// The lower-case form keeps the separators, the letters-and-digits form drops them, and the
// components are the pieces between them.
TEST(SeparatorsByNameAndDomainTest, NameFormsAndReliableComponents)
{
    struct Form {
        QString name, lowercase, alphanumeric;
        QStringList components;
    };
    // Components are not filtered: the two hyphens of "a--B" leave an empty piece in the middle,
    // "-X-" has one at each end, and the empty name has a single empty component. Code that walks
    // the components has to expect empty strings.
    const std::vector<Form> forms = {
        { "Super Tool 2", "super tool 2", "supertool2", { "super", "tool", "2" } },
        { "a--B", "a--b", "ab", { "a", "", "b" } },
        { "-X-", "-x-", "x", { "", "x", "" } },
        { "Ärger.Öl", "ärger.öl", "ärgeröl", { "ärger", "öl" } },
        // A combining accent belongs to its letter: decomposed "Résumé" is
        // one word, never "re" + "sume".
        { QString::fromUtf8("Re\u0301sume\u0301"), QString::fromUtf8("re\u0301sume\u0301"),
            QString::fromUtf8("re\u0301sume\u0301"), { QString::fromUtf8("re\u0301sume\u0301") } },
        { "", "", "", { "" } },
        // Outside the basic plane: a symbol separates, a letter does not.
        { QString::fromUtf8("a\U0001F600b"), QString::fromUtf8("a\U0001F600b"), "ab", { "a", "b" } },
        { QString::fromUtf8("\U0001D400x"), QString::fromUtf8("\U0001D400x"), QString::fromUtf8("\U0001D400x"),
            { QString::fromUtf8("\U0001D400x") } },
    };
    for (const Form& form : forms) {
        const NamePreparedForSeparators name(form.name);
        EXPECT_EQ(name.originalName(), form.name);
        EXPECT_EQ(name.lowercaseName(), form.lowercase) << form.name.toStdString();
        EXPECT_EQ(name.alphanumericName(), form.alphanumeric) << form.name.toStdString();
        // The static shortcut must give the same form as the full object, or words registered one
        // way would not be found the other way.
        EXPECT_EQ(NamePreparedForSeparators::alphanumericNameOf(form.name), form.alphanumeric)
            << form.name.toStdString();
        EXPECT_EQ(name.nameComponents(), form.components) << form.name.toStdString();
    }
    // In these cases a component counts from three characters on, provided that it is not made of
    // digits alone: "3d5" passes, while "x1" is too short and "2019" is only a number. Digits of
    // other scripts count as digits too.
    const std::vector<std::pair<QString, bool>> reliable = { { "app", true }, { "3d5", true }, { "2019", false },
        { "cc", false }, { "x1", false }, { QString(), false }, { "١٢٣", false }, { "ab٣", true } };
    for (const auto& [text, expected] : reliable)
        EXPECT_EQ(SeparatorByName::isReliableComponent(text), expected) << text.toStdString();
}

TEST(SeparatorsByNameAndDomainTest, FullNameSearch)
{
    Scene scene;
    // The whole name has to match, apart from letter case and a file's .plist suffix, so
    // "Super-Tool" and "Super Tools" find nothing. "DrawIt" is found because its lower-case form
    // "drawit" is in the lower-case table. When nodes of one branch share a name the deepest wins,
    // whereas the search by name parts takes the top one.
    expectAssignments(
        {
            { "Super Tool", true, "com.example.tool" }, { "super tool", true, "com.example.tool" },
            { "SUPER TOOL", true, "com.example.tool" }, { "Super Tool.plist", false, "com.example.tool" },
            { "Super-Tool", true, "-" }, { "Super Tools", true, "-" }, { "Go", true, "com.golang.go" },
            { "Studio X", true, "com.studio.x" }, // the knowledge base's original form
            { "studio x", true, "-" }, // ... is not a lower-case word
            { "DrawIt", true, "com.draw.it" },
            { "SoundKit", true, "com.beta.soundkit" }, // applications go by their binary names
            { "Sound Kit", true, "com.studio.x" }, // the knowledge base took the lower-case word
            { "Paint", true, "com.paint.pro" }, // one branch: the deepest
            { "Twin", true, "-" }, // two unrelated domains
        },
        SEPARATOR_TYPE_FULL_NAME,
        [&](const auto& item) { scene.byName->separateItem(item, SEPARATOR_TYPE_FULL_NAME); });
}

TEST(SeparatorsByNameAndDomainTest, FullDomainSearch)
{
    Scene scene;
    // The name must be a whole domain, in any letter case. A level may be written with a hyphen or
    // space the domain lacks, so "com.my-company.tool" reaches com.mycompany.tool. Unlike the
    // search by domain parts, this one may answer with a first-level node: the file "com.plist"
    // belongs to com.
    expectAssignments(
        {
            { "com.example.tool", true, "com.example.tool" },
            { "com.example.tool.plist", false, "com.example.tool" },
            { "COM.Example.Tool", true, "com.example.tool" },
            { "com.example.tool.savedState", true, "-" },
            { "com.my-company.tool", true, "com.mycompany.tool" },
            { "com.my company.tool", true, "com.mycompany.tool" },
            { "com.example", true, "com.example" },
            { "com.plist", false, "com" },
            { "com.example.toolbox", true, "-" },
            { "net.example.tool", true, "-" },
        },
        SEPARATOR_TYPE_FULL_DOMAIN,
        [&](const auto& item) { scene.byDomain->separateItem(item, SEPARATOR_TYPE_FULL_DOMAIN); });
}

TEST(SeparatorsByNameAndDomainTest, PartDomainSearch)
{
    Scene scene;
    // The domain may stand anywhere in the name, even inside a word: "toolbox" still contains
    // com.example.tool. Alternative spellings come from the node, not from the text. The node
    // com.acme-soft.editor is also found as "com.acmesoft.editor", but the hyphen in
    // "com.my-company.tool.x" is not removed, so com.mycompany.tool stays unfound.
    expectAssignments(
        {
            { "com.example.tool.savedState", true, "com.example.tool" },
            { "backup-com.example.tool-2", true, "com.example.tool" },
            { "my.com.example.toolbox", true, "com.example.tool" },
            { "com.example.tool.helper.cache", true, "com.example.tool.helper" },
            { "Com.Example.Data", true, "com.example" },
            { "com.acmesoft.editor.data", true, "com.acme-soft.editor" }, // letters-and-digits form
            { "com.acme-soft.editor.data", true, "com.acme-soft.editor" },
            { "org.vendor.syncer", true, "org.vendor.sync" },
            { "com.my-company.tool.x", true, "-" },
            { "mycommand", true, "-" }, // a level-1 node is never the answer
            { "com", true, "-" },
            { "comexampletool", true, "-" },
        },
        SEPARATOR_TYPE_PART_DOMAIN,
        [&](const auto& item) { scene.byDomain->separateItem(item, SEPARATOR_TYPE_PART_DOMAIN); });
    // A null name yields a null node.
    EXPECT_FALSE(scene.byDomain->findTreeNodeUsingPartDomainSearchForItemWithName(QString()));
}

// The walk along the text must answer what testing every node answers.
TEST(SeparatorsByNameAndDomainTest, PartDomainSearchAgreesWithTheWholeTree)
{
    Scene scene;
    // The domains overlap on purpose: com.a.b begins com.a.bc, com.a-b.c without its hyphen reads
    // like com.ab.c, and a.com.x has a first-level word in its middle.
    for (const char* domain : { "com.a.b", "com.a.bc", "com.ab.c", "com.a-b.c", "com.a.b.c.d", "org.a.b", "a.com.x" })
        scene.node(QString::fromLatin1(domain));
    QStringList texts = { "com.a.b", "xcom.a.bcd", "com.ab.c.com.a.b.c.d", "org.a.b.com.a-b.c", "a.com.x.org.a.b",
        "com.a.b.c", "..com..a.b", "com.acmesoft.editor", "" };
    const QString alphabet = QStringLiteral("abcdmorx.-");
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int index = 0; index < 3000; ++index) {
        QString text;
        // The upper bound is exclusive, so the texts have 1 to 13 characters.
        const int length = random.bounded(1, 14);
        for (int position = 0; position < length; ++position)
            text += alphabet.at(random.bounded(alphabet.size()));
        // The plus binds tighter than the stream operator, so two texts are added per round: one
        // behind "com.", which makes a match likely, and the bare one.
        texts << QStringLiteral("com.") + text << text;
    }
    for (const QString& text : texts) {
        // The search of the whole tree returns an optional. No value there means the same as an
        // empty set from the walk, which is why value_or is used.
        const auto expected = scene.root->findSubBundleTreesThatInString(text);
        const auto actual = scene.byDomain->findDeepestNodesInText(text);
        EXPECT_EQ(actual, expected.value_or(SeparatorByDomain::NodeSet {})) << text.toStdString();
    }
}

// Domains added between searches, as a scan's identifiers add them, and a
// node that takes a namesake's place, are found as a search of the whole
// tree finds them.
TEST(SeparatorsByNameAndDomainTest, PartDomainSearchSeesDomainsAddedBetweenSearches)
{
    Scene scene;
    const QStringList texts
        = { "com.a.b", "xcom.a.bcd", "com.ab.c.com.a.b.c.d", "org.a.b.com.a-b.c", "com.acme-soft.editor.x",
              "com.acmesoft.editor", "com.ex-ample.tool", "com.example.tool", "com.a.b.c", "net.x-y.z", "net.xy.z.w" };
    // Compares both searches on every text against the tree as it stands now. The trace adds the
    // step to a failure message, since the same texts are tried again after each added domain.
    const auto expectAgreement = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const QString& text : texts) {
            const auto expected = scene.root->findSubBundleTreesThatInString(text);
            EXPECT_EQ(scene.byDomain->findDeepestNodesInText(text), expected.value_or(SeparatorByDomain::NodeSet {}))
                << text.toStdString();
        }
    };
    // Searching before any of the domains below is added matters: whatever the separator keeps
    // from this search must not hide the later ones.
    expectAgreement("before");
    // The order puts a hyphenated domain before the one that reads the same without the hyphen,
    // com.a-b.c before com.ab.c and net.x-y.z before net.xy.z. It also opens a new first level,
    // net, and adds com.ex-ample.tool beside the existing com.example.tool.
    for (const char* domain : { "com.a.b", "com.a-b.c", "com.ab.c", "com.a.b.c.d", "org.a.b", "net.x-y.z",
             "com.ex-ample.tool", "net.xy.z" }) {
        scene.node(QString::fromLatin1(domain));
        expectAgreement(domain);
    }

    const auto company = scene.node(QStringLiteral("com.acme-soft"));
    // The new node has the same level name as the existing com.acme-soft.editor, so it differs
    // from it only as an object.
    const auto replacement = BundleTreeNode::initWithLevelName(QStringLiteral("editor"), company, company);
    ASSERT_TRUE(company->addSubNode(replacement));
    expectAgreement("a namesake in place of com.acme-soft.editor");
    // Compared by pointer, because both nodes carry the same full name. The text without the
    // hyphen checks that the alternative spelling leads to the new node as well.
    EXPECT_EQ(scene.byDomain->findTreeNodeUsingPartDomainSearchForItemWithName(QStringLiteral("com.acmesoft.editor.x")),
        replacement);
}

TEST(SeparatorsByNameAndDomainTest, PartNameSearch)
{
    Scene scene;
    // The node with the most matching components wins. In "super-tool-prefs" both "super" and
    // "tool" point to com.example.tool, while com.mycompany.tool has only "tool". A tie is broken
    // by a binary name contained in the text in its exact letter case: "Suite Ab cache" is
    // decided, "suite ab cache" is not. "go" is still found as a whole name although it is no
    // component.
    expectAssignments(
        {
            { "Super-Tool", true, "com.example.tool" }, // letters-and-digits form
            // Decomposed accents are no separators: another name.
            { "Supe\u0301r Tool", true, "-" },
            { "super-tool-prefs", true, "com.example.tool" }, // two components beat one
            { "PaintPro", true, "com.paint.pro" }, // the knowledge base's letters-and-digits word
            { "brushy", true, "com.paint" }, // two nodes of one branch: the top one
            { "stroke-presets", true, "com.paint.pro" },
            { "photokit", true, "com.alpha.photokit" },
            { "photokit-cache", true, "com.alpha.photokit" },
            { "Photo Cache", true, "-" }, // the binary name is one word
            { "kit-cache", true, "-" }, // the knowledge base excludes the component
            { "example", true, "com.example" }, // a domain level
            // The vendor's level with a word that names nothing: no folder of
            // the vendor's while a product of it is installed.
            { "example-data", true, "-" },
            { "suite-cache", true, "-" }, // a tie no binary name breaks
            { "Suite Ab cache", true, "com.alpha.lens" }, // ... and one it breaks
            { "suite ab cache", true, "-" },
            { "go-cache", true, "-" }, // a short word registers no component
            { "go", true, "com.golang.go" },
            { "com-data", true, "-" },
            { "org-data", true, "-" },
            { "2019", true, "-" },
        },
        SEPARATOR_TYPE_PART_NAME,
        [&](const auto& item) { scene.byName->separateItem(item, SEPARATOR_TYPE_PART_NAME); });
}

TEST(SeparatorsByNameAndDomainTest, TablesBeforeAndAfterPruning)
{
    // The added entry makes "org" a knowledge base component as well, so pruning has to remove a
    // word that was registered explicitly. The tables are read unpruned first.
    Scene scene(DefaultWords + "<d v='com.words'><s type='nameComponent'><v>org</v></s></d>", false);
    // The tables come in a fixed order: original, lower-case, letters-and-digits, components.
    auto tables = scene.byName->getInnerData();
    ASSERT_EQ(tables.size(), 4);
    EXPECT_TRUE(tables[0].contains("Super Tool"));
    EXPECT_TRUE(tables[1].contains("super tool"));
    EXPECT_TRUE(tables[2].contains("supertool"));
    EXPECT_FALSE(tables[0].contains("super tool"));
    // A level with a hyphen is entered in several forms: com.acme-soft.editor gives "acme-soft",
    // "acmesoft", "acme" and "soft".
    for (const char* word : { "super", "tool", "example", "acme-soft", "acmesoft", "acme", "soft", "org", "brushy" })
        EXPECT_TRUE(tables[3].contains(QString::fromLatin1(word))) << word;
    // Each is kept out for its own reason: "go" is too short, "kit" is excluded by the knowledge
    // base, "com" is a first level, and "studio x" is a whole name rather than a component.
    for (const char* word : { "go", "kit", "com", "studio x" })
        EXPECT_FALSE(tables[3].contains(QString::fromLatin1(word))) << word;
    EXPECT_TRUE(tables[2].contains("go"));
    EXPECT_EQ(tables[1].value("sound kit"), SeparatorByName::NodeSet { scene.node("com.studio.x") });

    scene.byName->prepareForStartFindAllDependenciesFiles();
    // Fetched again, because the variable holds the state from before the pruning.
    tables = scene.byName->getInnerData();
    // Every first level of the tree is checked, including "org", which was in the component table
    // a moment ago.
    for (const auto& first : scene.root->rootTreeWithBundleIdentifier()->getSubTrees())
        EXPECT_FALSE(tables[3].contains(first->getLevelName())) << first->getLevelName().toStdString();
    EXPECT_TRUE(tables[3].contains("tool"));
}

TEST(SeparatorsByNameAndDomainTest, TheLoginNameNeverNamesAnOwner)
{
    Scene scene;
    SampleMac mac;
    const QString path = mac.addApplication({ .name = "Tool", .bundleId = "com.plain.tool" });
    ASSERT_TRUE(mac.build());
    BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(path, 0), 0)
        ->addToBundleTreeNode(scene.node("com.plain.tool"), SEPARATOR_TYPE_DIRECT);
    // Removes the name as spelled and its lower-case forms. The original form "Tool" is a
    // different spelling and stays, so the folder "Tool" keeps its owner while "tool" and
    // "tool-cache" get none.
    scene.byName->removeUserName("tool");
    // Both searches run in turn on one item. If the full name search assigns it, the second must
    // leave it alone, which is why the expected type below is the full name one.
    auto separate = [&](const auto& item) {
        scene.byName->separateItem(item, SEPARATOR_TYPE_FULL_NAME);
        scene.byName->separateItem(item, SEPARATOR_TYPE_PART_NAME);
    };
    expectAssignments({ { "Tool", true, "com.plain.tool" }, { "tool", true, "-" }, { "tool-cache", true, "-" } },
        SEPARATOR_TYPE_FULL_NAME, [&](const auto& item) { separate(item); });

    // The real login name, by default.
    const QString login = PathsGenerator::GetInstance().userName();
    ASSERT_FALSE(login.isEmpty());
    // Registering the login name as an application's name first makes sure the tables contain it;
    // otherwise the checks after the removal would pass without proving anything.
    scene.byName->registerRelationBetweenBundleTree(scene.node("com.login.app"), login);
    ASSERT_TRUE(scene.byName->getInnerData()[1].contains(login.toLower()));
    scene.byName->removeUserName();
    const auto tables = scene.byName->getInnerData();
    EXPECT_FALSE(tables[0].contains(login));
    EXPECT_FALSE(tables[1].contains(login.toLower()));
}

TEST(SeparatorsByNameAndDomainTest, OnlyUnassignedFilesAndTheirOwnTypes)
{
    Scene scene;
    auto assigned = found("Super Tool", true);
    // The owner is deliberately not the one its name suggests. "Super Tool" would go to
    // com.example.tool, so an overwritten assignment would show.
    assigned->addToBundleTreeNode(scene.node("org.vendor.sync"), SEPARATOR_TYPE_KNOWLEDGE_BASE);
    for (int32_t type : { 1, 2, 3, 4 }) {
        scene.byName->separateItem(assigned, type);
        scene.byDomain->separateItem(assigned, type);
    }
    EXPECT_EQ(ownerOf(assigned), "org.vendor.sync");

    // The name itself would match in a full name search, so the item stays unassigned only because
    // the separator ignores types that are not its own.
    const std::vector<std::pair<QString, int32_t>> wrongTypes
        = { { "Super Tool", SEPARATOR_TYPE_NONE }, { "Super Tool", SEPARATOR_TYPE_FULL_DOMAIN },
              { "Super Tool", SEPARATOR_TYPE_PART_DOMAIN }, { "Super Tool", SEPARATOR_TYPE_KNOWLEDGE_BASE } };
    for (const auto& [name, type] : wrongTypes) {
        auto item = found(name, true);
        scene.byName->separateItem(item, type);
        EXPECT_EQ(ownerOf(item), "-") << type;
    }
    // The same check for the domain separator, with a name that is a complete domain and would
    // match under either domain type.
    for (int32_t type :
        std::vector<int32_t> { SEPARATOR_TYPE_NONE, SEPARATOR_TYPE_PART_NAME, SEPARATOR_TYPE_FULL_NAME, 7 }) {
        auto item = found("com.example.tool", true);
        scene.byDomain->separateItem(item, type);
        EXPECT_EQ(ownerOf(item), "-") << type;
    }
    // Null items, a null node and an empty name must be passed over without effect. An empty key
    // in the table would be a word that stands for no name.
    scene.byName->separateItem(nullptr, SEPARATOR_TYPE_FULL_NAME);
    scene.byDomain->separateItem(nullptr, SEPARATOR_TYPE_FULL_DOMAIN);
    scene.byName->registerRelationBetweenBundleTree(nullptr, "Name");
    scene.byName->registerRelationBetweenBundleTree(scene.node("com.empty.name"), QString());
    EXPECT_FALSE(scene.byName->getInnerData()[0].contains(QString()));
}

namespace {

// The edition stem as first written: every generic word compared with the
// stem's end, the longer first (then the alphabet), the first that fits
// cut.
QString stemComparingEveryWord(const QString& alphanumericName, const QSet<QString>& genericWords)
{
    // A set has no dependable order, so the words are sorted to make the cut predictable. Longest
    // first matters: "quxelite" loses "elite" and becomes "qux", whereas cutting "lite" first
    // would leave "quxe".
    QStringList ordered(genericWords.cbegin(), genericWords.cend());
    std::sort(ordered.begin(), ordered.end(), [](const QString& left, const QString& right) {
        return left.size() != right.size() ? left.size() > right.size() : left < right;
    });
    QString stem = alphanumericName.toLower();
    // Each pass cuts at most one run of digits and one word, and repeats while something was cut.
    // "toolmacpro12lite" loses "lite" in the first pass, then "12" and "macpro" in the second,
    // which leaves "tool". The loop ends because each cut shortens the stem.
    for (bool changed = true; changed;) {
        changed = false;
        qsizetype end = stem.size();
        while (end > 0 && stem.at(end - 1).isDigit())
            --end;
        // A cut must leave at least three characters that are not themselves a generic word. With
        // "pro" generic, "pro2" therefore keeps its digit.
        if (end < stem.size() && end >= 3 && !genericWords.contains(stem.left(end))) {
            stem.truncate(end);
            changed = true;
        }
        for (const QString& word : ordered) {
            // One-letter words are passed over, as they would cut the last letter of ordinary
            // names.
            if (word.size() < 2 || !stem.endsWith(word))
                continue;
            const qsizetype rest = stem.size() - word.size();
            if (rest >= 3 && !genericWords.contains(stem.left(rest))) {
                stem.truncate(rest);
                changed = true;
                // Starts over after a cut, so that digits now at the end go first and the longest
                // word is tried again.
                break;
            }
        }
    }
    // An empty result means that nothing was cut, so a caller can tell a plain name from one with
    // an edition.
    return stem == alphanumericName.toLower() ? QString() : stem;
}

} // namespace

TEST(SeparatorsByNameAndDomainTest, EditionStemsCutWhatComparingEveryGenericWordCuts)
{
    // "notes2beta" needs two passes: "beta" goes first, which brings the 2 to the end. "propro"
    // has no stem, since cutting one "pro" would leave the generic word "pro".
    const std::vector<std::pair<QString, QString>> plain
        = { { "PyCharm20251", "pycharm" }, { "pycharmpro", "pycharm" }, { "Alfred", QString() },
              { "notes2beta", "notes" }, { "pro2", QString() }, { "abcpro", "abc" }, { "propro", QString() } };
    const QSet<QString> few { "pro", "beta", "x" };
    for (const auto& [name, stem] : plain)
        EXPECT_EQ(SeparatorByName::editionStem(name, few), stem) << name.toStdString();

    // Words that end one another ("top" of "desktop"): the longer is cut,
    // whatever the set's order, which differs from process to process.
    // Sets of other sizes and insertion orders iterate in other orders.
    const QStringList overlapping { "top", "desktop", "pro", "macpro", "app", "webapp", "lite", "elite", "ion",
        "edition", "beta", "ta", "mac", "x" };
    const QStringList names { "fooappdesktop", "barmacpro", "bazwebapp2", "quxelite", "studioedition3", "notesbeta",
        "testdesktop", "macpro", "proapp", "toolmacpro12lite", "kitwebappbeta", "x", "", "élitedesktop",
        "carbonelite2edition", "zedta" };
    QRandomGenerator random(53);
    // Each round adds one more filler word, which changes the size of the set as well as the order
    // of insertion. No name ends in a filler, so the expected stems stay the same.
    for (int set = 0; set < 64; ++set) {
        QStringList words = overlapping;
        for (int filler = 0; filler < set; ++filler)
            words << QStringLiteral("filler%1word").arg(filler);
        std::shuffle(words.begin(), words.end(), random);
        const QSet<QString> genericWords(words.cbegin(), words.cend());
        for (const QString& name : names)
            EXPECT_EQ(SeparatorByName::editionStem(name, genericWords), stemComparingEveryWord(name, genericWords))
                << name.toStdString() << " with set " << set;
        // Fixed answers beside the comparison, so that both versions cannot be wrong in the same
        // way unnoticed. Here "desktop" and then "app" are cut; starting with "top" would end at
        // "fooappdesk".
        EXPECT_EQ(SeparatorByName::editionStem("fooappdesktop", genericWords), "foo") << "with set " << set;
        EXPECT_EQ(SeparatorByName::editionStem("zedta", genericWords), "zed") << "with set " << set;
    }
}

TEST(SeparatorsByNameAndDomainTest, AWordNamesALevelItShortensThatCameAfterItWasFirstAskedFor)
{
    Scene scene;
    // Asking before the domain exists is the point of the test: an answer of "nothing" that is
    // remembered from here must not outlive the arrival of a matching level.
    for (const char* word : { "marblewrite", "marblewrit" })
        EXPECT_EQ(scene.byName->findTreeNodeNamedByWord(QString::fromLatin1(word), nullptr), nullptr) << word;
    // A domain of another word keeps what was asked of these.
    scene.node("com.pebble.reader");
    EXPECT_EQ(scene.byName->findTreeNodeNamedByWord("marblewrite", nullptr), nullptr);
    // Its level's words come with the domain: asked again, the words name it.
    scene.node("com.marble.marblewriter");
    // Both words are beginnings of the level "marblewriter", and the node they name is the level
    // above it, com.marble.
    for (const char* word : { "marblewrite", "marblewrit" })
        EXPECT_EQ(scene.byName->findTreeNodeNamedByWord(QString::fromLatin1(word), nullptr), scene.node("com.marble"))
            << word;
}

} // namespace SeparatorsByNameAndDomainTestFile
