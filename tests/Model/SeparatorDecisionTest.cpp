// The separator's decision for single found files, the cleaning of a
// delivered set and the settling of nodes inside other domains, on small
// knowledge bases of their own.

#include "Core/FileItem.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DepSource.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DecidedIdentifierBatches.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "SeparationFixture.h"
#include "fixtures/SampleMac.h"
#include "TestSigningKey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace SeparatorDecisionTestFile {

using SeparationFixture::home;
using SeparationFixture::pathsOf;
using SeparationFixture::tilde;

namespace {

// Takes the inside of a base as an XML fragment, wraps it in the root element, packs it and stores
// it as the downloaded copy, then lets the knowledge base load as it would in the program. The
// stored copy outlives the call, so each call replaces what the next init() reads; the base
// returned has to be handed to the separator under test.
std::shared_ptr<KnowledgeBase> loadBase(const QString& body)
{
    const QByteArray xml
        = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><base>") + body + QStringLiteral("</base>"))
              .toUtf8();
    const std::optional<QByteArray> packed = ProtectedDataPacker::protectData(xml);
    // The check for a packed value comes first, so a failed packing fails the test without reading
    // an empty optional. It is EXPECT because ASSERT returns from the function without a value,
    // which a helper returning a pointer cannot do.
    EXPECT_TRUE(packed && TestSigningKey::shared().storeDownloadedCopy(*packed, 70));
    return KnowledgeBase::init();
}

// Writes a one-byte file at a path that may start with a tilde, making its parent folders on the
// way, and returns the expanded path. Folders that tests use as items, such as ~/Library/A/inner,
// exist only because a file was made below them.
QString makeFile(const QString& path)
{
    const QString full = SampleMac::expandPath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
    file.write("x");
    return full;
}

// Wraps a path as an item the way a search hands one over, without creating anything on disk: the
// file must have been made before, unless the test is about a missing one. Tests keep the returned
// pointer to ask the item later for its tree, its parent or the separator that placed it.
std::shared_ptr<DepFileItem> found(const QString& path, int32_t group = 3)
{
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(SampleMac::expandPath(path), 0), group);
}

// Tests call this once to create a domain and again to look it up, so nodes must be found by the
// identifier's text and callers need not keep the object.
std::shared_ptr<DomainIdentifier> bundle(const char* identifier)
{
    return DomainBundleIdentifier::initWithBundleId(QString::fromLatin1(identifier));
}

// The paths of the files placed at a node, in the order of its dependencies and with the home
// folder shortened. A null node gives an empty list, so a lookup can be passed in directly; an
// empty result therefore means either no such domain or a domain without files.
QStringList filesOf(const std::shared_ptr<BundleTreeNode>& node)
{
    QStringList paths;
    if (node) {
        for (const auto& file : node->getDependencies())
            paths << file->getPath();
    }
    return tilde(paths);
}

} // namespace

// All rows go through one separator in turn, and the expected contents of the three places are
// built from the same rows. Because whole lists are compared, a row with an empty place is also
// shown to be in none of them.
TEST(SeparatorDecisionTest, EachFileTakesTheFirstStepOfTheDecisionThatApplies)
{
    // With no records in the base, only the fixed rules and the names of the files can decide. The
    // one domain made next is the only one a name can match.
    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    separator->createDomainWithIdentifier(bundle("com.alpha.one"));
    // Every path of the table is made except missing.plist, whose row depends on the file not
    // being on disk.
    for (const char* path : { "~/Library/Caches/.DS_Store", "~/Library/Caches/com.alpha.one.kext",
             "~/Library/Frameworks/Alpha.framework/Resources/com.alpha.one.plist", "~/.Trash/com.alpha.one.plist",
             "~/Library/Preferences/com.alpha.one.plist", "~/Library/Logs/nothing-knows-me.log" })
        makeFile(QString::fromLatin1(path));

    // The return value alone does not tell where a file went: nothing-knows-me.log is refused but
    // listed as unplaced, while a file in the Trash is refused and listed nowhere. So each row
    // states both.
    struct Case {
        const char* path;
        bool accepted;
        const char* where; // "system", "alpha", "fully" or "" for nowhere
    };
    const Case cases[] = {
        { "~/Library/Caches/missing.plist", false, "" },
        { "~/Library/Caches/.DS_Store", true, "system" },
        // Only the knowledge base may place a kernel extension, even one the
        // separators would recognise.
        { "~/Library/Caches/com.alpha.one.kext", false, "" },
        { "~/Library/Frameworks/Alpha.framework/Resources/com.alpha.one.plist", false, "" },
        { "~/.Trash/com.alpha.one.plist", false, "" },
        { "~/Library/Preferences/com.alpha.one.plist", true, "alpha" },
        { "~/Library/Logs/nothing-knows-me.log", false, "fully" },
    };
    for (const Case& c : cases) {
        const auto file = found(QString::fromLatin1(c.path));
        EXPECT_EQ(separator->addDepItem(file), c.accepted) << c.path;
    }
    const auto alpha = separator->getTreeForDomainIdentifier(bundle("com.alpha.one"));
    // Collects the rows of one place in table order. Each place has a single row now; a second one
    // would have to stand where the compared list puts it. The names are wrapped in QLatin1String
    // because comparing the bare pointers would compare addresses, not text.
    const auto expected = [&](const char* where) {
        QStringList paths;
        for (const Case& c : cases) {
            if (QLatin1String(c.where) == QLatin1String(where))
                paths << QString::fromLatin1(c.path);
        }
        return paths;
    };
    EXPECT_EQ(pathsOf(separator->systemItems()), expected("system"));
    EXPECT_EQ(filesOf(alpha), expected("alpha"));
    EXPECT_EQ(pathsOf(separator->fullyNotProcessedItems()), expected("fully"));
    // The plist's name without its extension is the whole identifier com.alpha.one, so it is the
    // separator for full domains that must have placed it.
    EXPECT_EQ(alpha->getDependencies().begin().value()->getCurrentSeparatorType(), SEPARATOR_TYPE_FULL_DOMAIN);
}

// Both files carry the name of com.alpha.one, the only domain created beforehand. That its list
// stays empty shows that neither file was placed by its name.
TEST(SeparatorDecisionTest, TheSystemOverrideAndAGivenDomainWinOverTheSeparators)
{
    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    separator->createDomainWithIdentifier(bundle("com.alpha.one"));
    makeFile(QStringLiteral("~/Library/Preferences/com.alpha.one.plist"));
    makeFile(QStringLiteral("~/Library/Caches/com.alpha.one"));

    EXPECT_TRUE(separator->addSystemDepItem(found(QStringLiteral("~/Library/Preferences/com.alpha.one.plist"))));
    const auto direct = found(QStringLiteral("~/Library/Caches/com.alpha.one"));
    // No node was made for com.beta.two: naming it as the given domain is enough to create it,
    // which the lookup below relies on.
    EXPECT_TRUE(separator->addDepItem(direct, bundle("com.beta.two")));

    EXPECT_EQ(pathsOf(separator->systemItems()), QStringList { "~/Library/Preferences/com.alpha.one.plist" });
    EXPECT_TRUE(filesOf(separator->getTreeForDomainIdentifier(bundle("com.alpha.one"))).isEmpty());
    EXPECT_EQ(filesOf(separator->getTreeForDomainIdentifier(bundle("com.beta.two"))),
        QStringList { "~/Library/Caches/com.alpha.one" });
    EXPECT_EQ(direct->getCurrentSeparatorType(), SEPARATOR_TYPE_DIRECT);
}

// Follows one folder and the files in it through refusal, a given domain that cannot take a file,
// and a second item for the same folder. The steps build on each other: the list under the folder
// grows from one entry to two and then three.
TEST(SeparatorDecisionTest, UnplacedFilesUnderAParentAreListedUnderTheParent)
{
    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    separator->createDomainWithIdentifier(bundle("com.alpha.one"));
    makeFile(QStringLiteral("~/Library/Application Support/com.alpha.one/cache.bin"));
    const auto parent = found(QStringLiteral("~/Library/Application Support/com.alpha.one"));
    ASSERT_TRUE(separator->addDepItem(parent));
    const auto child = found(QStringLiteral("~/Library/Application Support/com.alpha.one/cache.bin"));
    // The name cache.bin holds no identifier, so nothing places the file even though its parent is
    // placed. The call returns false, but the item is still linked to the parent and listed under
    // it.
    EXPECT_FALSE(separator->addDepItem(child, parent));

    const auto partly = separator->partlyNotProcessedItems();
    ASSERT_EQ(partly.size(), 1);
    // The map is keyed by the parent's full path, so the key has to be shortened before it is
    // compared.
    EXPECT_EQ(tilde(partly.begin().key()), "~/Library/Application Support/com.alpha.one");
    EXPECT_EQ(pathsOf(partly.begin().value()), QStringList { "~/Library/Application Support/com.alpha.one/cache.bin" });
    // An item with a parent is listed in one place only: under that parent, not among the files
    // without one.
    EXPECT_TRUE(separator->fullyNotProcessedItems().empty());
    EXPECT_EQ(child->getParentDepFileItem(), parent);

    // A file the given domain cannot take (its parent sits elsewhere in the
    // tree) still counts as placed, and the report lists it.
    const auto refused = found(QStringLiteral("~/Library/Application Support/com.alpha.one/cache.bin"));
    EXPECT_TRUE(separator->addDepItem(refused, parent, false, bundle("com.beta.two")));
    // The list holds items, not distinct paths: this second item has the same path as the first,
    // and both count.
    EXPECT_EQ(separator->partlyNotProcessedItems().begin().value().size(), 2u);

    // Another item of the same folder (a copy given to another domain) lists
    // its refused files under the same path, beside the first one's.
    makeFile(QStringLiteral("~/Library/Application Support/com.alpha.one/other.bin"));
    // This item is never added itself and serves only as a parent. Its path equals the first
    // parent's, so the map must still have one key.
    const auto sameFolder = found(QStringLiteral("~/Library/Application Support/com.alpha.one"));
    EXPECT_FALSE(separator->addDepItem(
        found(QStringLiteral("~/Library/Application Support/com.alpha.one/other.bin")), sameFolder));
    const auto merged = separator->partlyNotProcessedItems();
    ASSERT_EQ(merged.size(), 1);
    // The path of cache.bin appears twice, once for the child refused at first and once for the
    // item with the given domain; other.bin comes from the second parent item.
    EXPECT_EQ(pathsOf(merged.begin().value()),
        (QStringList { "~/Library/Application Support/com.alpha.one/cache.bin",
            "~/Library/Application Support/com.alpha.one/cache.bin",
            "~/Library/Application Support/com.alpha.one/other.bin" }));
}

// The same base is used by two separators, one with no applications and one with an application
// for com.beta.two only. What changes between the halves is thus the visible application, not the
// records.
TEST(SeparatorDecisionTest, AFileOfSeveralRecordsGoesToTheDomainsWithVisibleApplications)
{
    const QString shared = QStringLiteral("~/Library/Application Support/Shared Things/common.dat");
    // A single arg() call fills both %1 places, so the two records name exactly the same path but
    // with different groups.
    const auto base = loadBase(QStringLiteral("<domains>"
                                              "<d v=\"com.alpha.one\"><g v=\"application-support\"><f>%1</f></g></d>"
                                              "<d v=\"com.beta.two\"><g v=\"caches\"><f>%1</f></g></d>"
                                              "</domains>")
                                   .arg(shared));
    makeFile(shared);

    // Neither domain has an application: both get the file, the second as a
    // copy.
    {
        const auto separator = DependenciesTreeSeparator::init(base);
        // Group 16 is neither of the two groups checked below, 3 and 8, so those can only have
        // come from the records and not from the item passed in.
        const auto file = found(shared, 16);
        EXPECT_TRUE(separator->addDepItem(file));
        const auto alpha = separator->getTreeForDomainIdentifier(bundle("com.alpha.one"));
        const auto beta = separator->getTreeForDomainIdentifier(bundle("com.beta.two"));
        EXPECT_EQ(filesOf(alpha), QStringList { shared });
        EXPECT_EQ(filesOf(beta), QStringList { shared });
        const auto inAlpha = alpha->getDependencies().begin().value();
        const auto inBeta = beta->getDependencies().begin().value();
        EXPECT_NE(inAlpha, inBeta);
        // One domain holds the very item that was passed in and the other holds the copy. Which of
        // them gets the original is left open.
        EXPECT_TRUE(inAlpha == file || inBeta == file);
        // Each with its own record's group.
        EXPECT_EQ(inAlpha->getGroupType(), 3);
        EXPECT_EQ(inBeta->getGroupType(), 8);
        EXPECT_EQ(inAlpha->getCurrentSeparatorType(), SEPARATOR_TYPE_KNOWLEDGE_BASE);
        EXPECT_EQ(inBeta->getCurrentSeparatorType(), SEPARATOR_TYPE_KNOWLEDGE_BASE);
    }

    // Only the second has an application the user sees: only it gets the
    // file, and the file itself stays unplaced.
    SampleMac mac;
    mac.addApplication({ .name = "Beta Two", .bundleId = "com.beta.two" });
    ASSERT_TRUE(mac.build());
    const auto queue = Platform::DispatchQueue::createSerial(QStringLiteral("separation"));
    const auto delegate = std::make_shared<SeparationFixture::RecordingDelegate>();
    // A fresh separator is needed because the first one's tree already has the file in both
    // domains.
    const auto separator = DependenciesTreeSeparator::init(base);
    // The queue must be set and the scan prepared before applications are added, and all of it
    // runs on the working queue. The main thread keeps its run loop going below instead of
    // blocking, since the run needs the main queue to finish.
    queue->async([queue, separator, delegate] {
        separator->setWorkingQueue(queue);
        separator->prepareForScan();
        separator->addUserSelectedApps({ QStringLiteral("/Applications/Beta Two.app") }, delegate);
    });
    // Completion alone is not enough: the tree is read only once the separator also reports itself
    // usable again. The delegate's counter is read as an atomic, the rest of its results under its
    // lock.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return delegate->completions.load() == 1 && separator->isCanBeUsed(); }, 30.0));
    EXPECT_TRUE(filesOf(separator->getTreeForDomainIdentifier(bundle("com.alpha.one"))).isEmpty());
    // Checked with contains because the domain of an installed application can hold more than this
    // file, such as the application itself.
    EXPECT_TRUE(filesOf(separator->getTreeForDomainIdentifier(bundle("com.beta.two"))).contains(shared));
    std::lock_guard lock(delegate->m_lock);
    EXPECT_TRUE(delegate->files.value("bi:com.beta.two").contains(shared));
}

// The system record stands second, after an ordinary one, so the result cannot come from taking
// the first record found.
TEST(SeparatorDecisionTest, ASystemRecordMakesTheFileSystemWhateverOtherRecordsSay)
{
    const QString path = QStringLiteral("~/Library/Application Support/Shared Things/common.dat");
    const auto base = loadBase(QStringLiteral("<domains>"
                                              "<d v=\"com.alpha.one\"><g v=\"caches\"><f>%1</f></g></d>"
                                              "<d v=\"com.beta.two\"><g v=\"system\"><f>%1</f></g></d>"
                                              "</domains>")
                                   .arg(path));
    makeFile(path);
    const auto separator = DependenciesTreeSeparator::init(base);
    EXPECT_TRUE(separator->addDepItem(found(path)));
    EXPECT_EQ(pathsOf(separator->systemItems()), QStringList { path });
    EXPECT_TRUE(filesOf(separator->getTreeForDomainIdentifier(bundle("com.alpha.one"))).isEmpty());
}

// Checks the cleaning on sets built by hand. It is a static function working on the given set
// alone, so no separator or knowledge base is needed.
TEST(SeparatorDecisionTest, ADeliveredSetLosesWhatLiesInsideItsFolders)
{
    for (const char* path :
        { "~/Library/A/inner/file.txt", "~/Library/A/loose.txt", "~/Library/B.txt", "~/Library/Abc/x.txt" })
        makeFile(QString::fromLatin1(path));
    SampleMac mac;
    mac.addApplication({ .name = "Inside", .bundleId = "com.alpha.inside", .folder = "~/Library/A" });
    ASSERT_TRUE(mac.build());

    // Paths ending in .app become bundle items and all others plain ones, so that one set can hold
    // both kinds, as the case with Inside.app needs. That bundle has to be built on disk first.
    const auto set = [](std::initializer_list<const char*> paths) {
        DependenciesTreeSeparator::DepFileItems items;
        for (const char* path : paths) {
            const QString full = SampleMac::expandPath(QString::fromLatin1(path));
            if (full.endsWith(QStringLiteral(".app")))
                items.insert(BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(full, 0), 0));
            else
                items.insert(found(QString::fromLatin1(path)));
        }
        return items;
    };
    struct Case {
        DependenciesTreeSeparator::DepFileItems input;
        QStringList expected;
    };
    // A file goes only when a folder above it is in the same set. In the first and third cases
    // loose.txt and inner/file.txt stay, since neither A nor inner is there. In the second, seven
    // items become four: inner, its file.txt and loose.txt go because A is present.
    const Case cases[] = {
        { set({ "~/Library/A/loose.txt" }), { "~/Library/A/loose.txt" } },
        // The outer folder stays; folders and plain files inside it go; a
        // bundle inside it stays; a folder whose name merely begins alike is
        // not inside.
        { set({ "~/Library/A", "~/Library/A/inner", "~/Library/A/inner/file.txt", "~/Library/A/loose.txt",
              "~/Library/A/Inside.app", "~/Library/B.txt", "~/Library/Abc" }),
            { "~/Library/A", "~/Library/A/Inside.app", "~/Library/Abc", "~/Library/B.txt" } },
        { set({ "~/Library/A/inner/file.txt", "~/Library/B.txt" }),
            { "~/Library/A/inner/file.txt", "~/Library/B.txt" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathsOf(DependenciesTreeSeparator::removeDoubleContentFromDependenciesSet(c.input)), c.expected);
}

// Sets up three situations in one tree and settles them with a single call: a node with one parent
// application and a node below it, a node with two parents, and two nodes that are each other's
// parent. Files are placed first, because settling moves what the nodes already hold.
TEST(SeparatorDecisionTest, SettlingMovesANodeInsideOneApplicationAndMakesANodeInsideTwoSystem)
{
    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    makeFile(QStringLiteral("~/Library/Caches/com.alpha.plugin.plist"));
    makeFile(QStringLiteral("~/Library/Caches/com.alpha.plugin.sub.plist"));
    makeFile(QStringLiteral("~/Library/Caches/com.alpha.both.plist"));
    makeFile(QStringLiteral("~/Library/Caches/com.cycle.one.plist"));
    makeFile(QStringLiteral("~/Library/Caches/com.cycle.two.plist"));
    const auto node = [&](const char* identifier) { return separator->createDomainWithIdentifier(bundle(identifier)); };
    const auto host = node("com.alpha.host");
    const auto plugin = node("com.alpha.plugin");
    // This node gets no parent of its own. It lies below com.alpha.plugin in the tree, and only
    // through that node does it end up in the host.
    const auto sub = node("com.alpha.plugin.sub");
    const auto both = node("com.alpha.both");
    const auto cycleOne = node("com.cycle.one");
    const auto cycleTwo = node("com.cycle.two");
    node("com.alpha.other");
    plugin->addParentDomainIdentifier(bundle("com.alpha.host"), QStringLiteral("inside host"));
    both->addParentDomainIdentifier(bundle("com.alpha.host"), QStringLiteral("inside host"));
    both->addParentDomainIdentifier(bundle("com.alpha.other"), QStringLiteral("inside other"));
    cycleOne->addParentDomainIdentifier(bundle("com.cycle.two"), QStringLiteral("inside two"));
    cycleTwo->addParentDomainIdentifier(bundle("com.cycle.one"), QStringLiteral("inside one"));
    for (const char* path : { "~/Library/Caches/com.alpha.plugin.plist", "~/Library/Caches/com.alpha.plugin.sub.plist",
             "~/Library/Caches/com.alpha.both.plist", "~/Library/Caches/com.cycle.one.plist",
             "~/Library/Caches/com.cycle.two.plist" })
        ASSERT_TRUE(separator->addDepItem(found(QString::fromLatin1(path))));

    // Parents are stored as identifiers, not as nodes, so settling is given a function that finds
    // the node for each one. Here it is the separator's own lookup.
    separator->rootTreeElement()->addDepFileItemsToMainBundleTreeWithSearcher(
        [&](const std::shared_ptr<DomainIdentifier>& domain) { return separator->getTreeForDomainIdentifier(domain); },
        true);

    // The host had no file of its own, so both entries have been moved: one from the plugin and
    // one from the node below it.
    EXPECT_EQ(filesOf(host),
        (QStringList { "~/Library/Caches/com.alpha.plugin.plist", "~/Library/Caches/com.alpha.plugin.sub.plist" }));
    EXPECT_TRUE(filesOf(plugin).isEmpty());
    EXPECT_TRUE(filesOf(sub).isEmpty());
    EXPECT_EQ(plugin->destinationTree(), host);
    // The destination is the host, the end of the way, and not the plugin in between, whose own
    // files have moved on too.
    EXPECT_EQ(sub->destinationTree(), host);
    EXPECT_TRUE(plugin->reportMarks()->contains("move to com.alpha.host"));

    EXPECT_TRUE(both->isSystemBundleID());
    EXPECT_TRUE(both->reportMarks()->contains("made system because contains in 2+ apps"));
    // A node made system keeps its files: they go to neither of the two parents.
    EXPECT_EQ(filesOf(both), QStringList { "~/Library/Caches/com.alpha.both.plist" });

    // Two domains naming each other move nothing.
    EXPECT_EQ(filesOf(cycleOne), QStringList { "~/Library/Caches/com.cycle.one.plist" });
    EXPECT_EQ(filesOf(cycleTwo), QStringList { "~/Library/Caches/com.cycle.two.plist" });
    EXPECT_FALSE(cycleOne->destinationTree());
}

// The aliases are called Launcher, Tools and Gone, names that hold no identifier. Only what an
// alias points to can therefore place it.
TEST(SeparatorDecisionTest, AnAliasJoinsADomainOnlyThroughAnApplicationItLeadsTo)
{
    SampleMac mac;
    mac.addApplication({ .name = "Alpha One", .bundleId = "com.alpha.one" });
    // A folder that looks like a bundle of the same identifier, but is no
    // application, preference pane or kernel extension.
    mac.addPropertyList("/Applications/Alpha Tools/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.alpha.one" } }, false);
    ASSERT_TRUE(mac.build());
    QDir().mkpath(home() + QStringLiteral("/Desktop"));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/Applications/Alpha One.app"), home() + QStringLiteral("/Desktop/Launcher")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/Applications/Alpha Tools"), home() + QStringLiteral("/Desktop/Tools")));
    // A symbolic link can be made to a path that does not exist, so this one is broken from the
    // start.
    ASSERT_TRUE(QFile::link(QStringLiteral("/Applications/Gone.app"), home() + QStringLiteral("/Desktop/Gone")));

    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    DepSource::addDesktopAliasesForSeparator(separator);

    const auto alpha = separator->getTreeForDomainIdentifier(bundle("com.alpha.one"));
    // The test never creates this domain: it comes from the identifier of the application the
    // alias leads to, and the application is placed together with its alias.
    EXPECT_EQ(filesOf(alpha), (QStringList { "/Applications/Alpha One.app", "~/Desktop/Launcher" }));
    EXPECT_EQ(pathsOf(separator->fullyNotProcessedItems()), (QStringList { "~/Desktop/Gone", "~/Desktop/Tools" }));
    // Both unplaced aliases are listed alike but differ in group: the broken one has 17, the one
    // whose target exists has 16.
    for (const auto& file : separator->fullyNotProcessedItems())
        EXPECT_EQ(file->getGroupType(), file->getPath().endsWith("Gone") ? 17 : 16) << file->getPath().toStdString();
}

TEST(SeparatorDecisionTest, AFileInsideAPlacedFolderGoesOnlyBelowTheFoldersNode)
{
    const auto separator = DependenciesTreeSeparator::init(loadBase(QStringLiteral("<domains/>")));
    // The domain com.alpha.one.helper lies below com.alpha.one, while com.gamma has nothing below
    // it. The two folders placed next differ in just this.
    for (const char* domain : { "com.alpha.one", "com.alpha.one.helper", "com.beta.two", "com.gamma" })
        separator->createDomainWithIdentifier(bundle(domain));
    const QString alpha = QStringLiteral("~/Library/Application Support/com.alpha.one");
    const QString gamma = QStringLiteral("~/Library/Application Support/com.gamma");
    for (const QString& file :
        { alpha + "/com.alpha.one.helper.plist", alpha + "/com.beta.two.plist", gamma + "/com.beta.two.log" })
        makeFile(file);
    const auto alphaFolder = found(alpha);
    const auto gammaFolder = found(gamma);
    // The folders go in before their files, because the node a folder sits at limits where the
    // files inside it may go.
    ASSERT_TRUE(separator->addDepItem(alphaFolder));
    ASSERT_TRUE(separator->addDepItem(gammaFolder));
    ASSERT_EQ(alphaFolder->getCurrentBundleTree(), separator->getTreeForDomainIdentifier(bundle("com.alpha.one")));
    ASSERT_EQ(gammaFolder->getCurrentBundleTree(), separator->getTreeForDomainIdentifier(bundle("com.gamma")));

    // Below a node with nodes under it: the name may place the file deeper,
    // never beside.
    const auto helper = found(alpha + "/com.alpha.one.helper.plist");
    EXPECT_TRUE(separator->addDepItem(helper, alphaFolder));
    EXPECT_EQ(helper->getCurrentBundleTree(), separator->getTreeForDomainIdentifier(bundle("com.alpha.one.helper")));
    const auto beside = found(alpha + "/com.beta.two.plist");
    // A domain com.beta.two exists and the file is named after it, yet it is refused: that node is
    // not below com.alpha.one.
    EXPECT_FALSE(separator->addDepItem(beside, alphaFolder));
    EXPECT_FALSE(beside->getCurrentBundleTree());

    // Below a node with nothing under it no name places the file.
    const auto named = found(gamma + "/com.beta.two.log");
    EXPECT_FALSE(separator->addDepItem(named, gammaFolder));
    EXPECT_FALSE(named->getCurrentBundleTree());
    // The map is keyed by full paths, so the folder has to be expanded for the lookup.
    EXPECT_EQ(pathsOf(separator->partlyNotProcessedItems().value(SampleMac::expandPath(gamma))),
        QStringList { gamma + "/com.beta.two.log" });
}

TEST(SeparatorDecisionTest, AFoundIdentifierMakesADomainOfItsOwnOnlyWhereItWrapsNoKnownDomain)
{
    // One Mac's identifiers, handed over in one batch or two, meet trees
    // with and without the installed application's domain, one scan after
    // another, and the domain may come between the batches: each time the
    // wrapper makes a domain only where it wraps no domain known when it
    // comes, whatever the same identifiers decided at the scans before.
    const auto item = [](const char* identifier, bool strong) {
        return BundleIdItem::bundleId(QString::fromLatin1(identifier), strong);
    };
    // The wrapper's identifier is net.wrapper followed by the whole of com.vendor.tool, the domain
    // that may or may not be known. The helper lies below that domain, but in every scan it comes
    // after the wrapper, so it cannot make the domain known in time.
    const auto helper = item("com.vendor.tool.helper", true);
    const auto wrapper = item("net.wrapper.com.vendor.tool", false);
    const auto other = item("org.other.kit", false);
    using Batches = std::vector<std::vector<std::shared_ptr<BundleIdItem>>>;
    // One scan: which batches arrive, whether com.vendor.tool is created before the first or just
    // before the second, and whether the wrapper must end up with a domain. A scan with
    // installedBetween set needs two batches, or the domain would never be created.
    struct Scan {
        const char* name;
        bool installed; // before the first batch
        bool installedBetween; // after it
        Batches batches;
        bool wrapperOwnDomain;
    };
    const std::vector<Scan> scans {
        { "split, not installed", false, false, { { other }, { wrapper, helper } }, true },
        { "split, installed between", false, true, { { other }, { wrapper, helper } }, false },
        { "whole, not installed", false, false, { { other, wrapper, helper } }, true },
        { "whole, installed", true, false, { { other, wrapper, helper } }, false },
        { "split elsewhere, installed", true, false, { { other, wrapper }, { helper } }, false },
        { "split elsewhere, not installed", false, false, { { other, wrapper }, { helper } }, true },
        { "split, installed between, again", false, true, { { other }, { wrapper, helper } }, false },
    };
    const auto base = loadBase(QStringLiteral("<domains/>"));
    // Cleared once, before the first scan and not inside the loop: what earlier scans decided has
    // to remain, since the test is whether a later scan with another tree is misled by it.
    DecidedIdentifierBatches::clear();
    for (const Scan& scan : scans) {
        SCOPED_TRACE(scan.name);
        // Each scan starts with an empty tree over the same base, so only the remembered decisions
        // carry over.
        const auto separator = DependenciesTreeSeparator::init(base);
        if (scan.installed)
            separator->createDomainWithIdentifier(bundle("com.vendor.tool"));
        for (size_t index = 0; index < scan.batches.size(); ++index) {
            if (index == 1 && scan.installedBetween)
                separator->createDomainWithIdentifier(bundle("com.vendor.tool"));
            separator->onFoundBundleIdItems(scan.batches[index]);
        }
        EXPECT_EQ(separator->getTreeForDomainIdentifier(bundle("net.wrapper.com.vendor.tool")) != nullptr,
            scan.wrapperOwnDomain);
        // The other identifiers must come through in every scan, whichever way the wrapper was
        // decided. The helper must also keep its strong reference, which it was given when the
        // item was made.
        EXPECT_NE(separator->getTreeForDomainIdentifier(bundle("org.other.kit")), nullptr);
        const auto helperNode = separator->getTreeForDomainIdentifier(bundle("com.vendor.tool.helper"));
        ASSERT_NE(helperNode, nullptr);
        EXPECT_TRUE(helperNode->isStrongAppReference());
    }
}

TEST(SeparatorDecisionTest, TreesOfTheSameDomainsAndOnlyThoseHaveOneShape)
{
    const auto base = loadBase(QStringLiteral("<domains/>"));
    // Builds a separate tree for each list and takes the shape below com. That node is never
    // created by name here: it exists because every identifier starts with it.
    const auto shapeOf = [&base](std::initializer_list<const char*> identifiers) {
        const auto separator = DependenciesTreeSeparator::init(base);
        for (const char* identifier : identifiers)
            separator->createDomainWithIdentifier(bundle(identifier));
        return DecidedIdentifierBatches::shapeBelow(separator->getTreeForDomainIdentifier(bundle("com")));
    };
    // The same three domains in two orders: the shape must not depend on the order in which nodes
    // were added.
    EXPECT_EQ(shapeOf({ "com.vendor.tool", "com.other", "com.vendor.draw" }),
        shapeOf({ "com.vendor.draw", "com.other", "com.vendor.tool" }));
    struct Case {
        std::initializer_list<const char*> one;
        std::initializer_list<const char*> other;
    };
    // The first pair has the same names, vendor and tool, once nested and once side by side. The
    // second has the same letters with and without a dot between them. The third differs by one
    // more level at the end. A shape that ignored depth, name boundaries or the last nodes would
    // make one of the pairs equal.
    for (const Case& pair : std::initializer_list<Case> {
             { { "com.vendor.tool" }, { "com.vendor", "com.tool" } },
             { { "com.vendortool" }, { "com.vendor.tool" } },
             { { "com.vendor.tool" }, { "com.vendor.tool.helper" } },
         })
        EXPECT_NE(shapeOf(pair.one), shapeOf(pair.other));
}

} // namespace SeparatorDecisionTestFile
