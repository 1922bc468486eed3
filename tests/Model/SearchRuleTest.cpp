// Search rules: where the related-file search looks, and what each filter
// decides for the items it meets, on real folders in the sandbox.
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KBXMLRules.h"
#include "Model/KnowledgeBase/SearchRule.h"
#include "Model/KnowledgeBase/SearchSubRule.h"
#include "Platform/Foundation/PropertyList.h"
#include "RecordingSeparator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <memory>

namespace SearchRuleTestFile {

namespace {

// The tests write below this one folder and compare complete lists of what the walk finds there,
// so it must hold nothing but the entries of the current test. No test here removes what it made.
const QString kRoot = QStringLiteral("/Library/Application Support/RuleFixture");

// Creates the missing parent folders and a file of one byte. A failed ASSERT_TRUE returns from
// this helper alone, so the calling test goes on and reports its own mismatches after it.
void makeFile(const QString& path)
{
    // Opening a QFile for writing does not create missing folders, so the parent path has to exist
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Makes a folder and its parents without a file in them. Like makeFile it has to return void,
// because ASSERT_TRUE leaves the function with a bare return.
void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

// The rules of a document's "rules" section, built as the knowledge base
// builds them.
QList<std::shared_ptr<SearchRule>> rulesOf(const QString& rulesXml)
{
    // The fragment may hold any number of rules; the wrapper adds the root and the section that
    // the document reader looks for.
    const QByteArray xml = QStringLiteral("<base><rules>%1</rules></base>").arg(rulesXml).toUtf8();
    QList<std::shared_ptr<SearchRule>> rules;
    const auto document = KBXMLDocument::initWithData(xml);
    if (!document || !document->rules())
        return rules;
    // The callback appends to a local list that is returned right afterwards, so this relies on
    // iterateRules making its calls before it returns.
    document->rules()->iterateRules(
        [&rules](const std::shared_ptr<KBXMLRule>& reader) { rules.append(SearchRule::initWithKBXMLRule(*reader)); });
    return rules;
}

// Answers null unless the fragment gives exactly one top-level rule. Rules nested in it belong to
// their parent and do not count here.
std::shared_ptr<SearchRule> ruleOf(const QString& ruleXml)
{
    const auto rules = rulesOf(ruleXml);
    return rules.size() == 1 ? rules.front() : nullptr;
}

// Walks the rule and answers what reached the separator.
std::shared_ptr<RecordingSeparator> walk(
    const std::shared_ptr<SearchRule>& rule, std::function<bool(const DepFileItem&)> accept = {})
{
    // The accept function has to be in place before the walk starts, since its answers steer the
    // walk. The separator records an item even when accept refuses it. No outer parent is passed,
    // so items straight below the start folder come with "parent none".
    auto separator = std::make_shared<RecordingSeparator>();
    separator->accept = std::move(accept);
    rule->findDependenciesForSeparator(separator);
    return separator;
}

// Turns a path relative to the fixture folder into the absolute form that the rules and the
// recorded items use. The argument has no leading slash.
QString at(const QString& relative)
{
    return kRoot + QLatin1Char('/') + relative;
}

} // namespace

TEST(SearchRuleTest, PathsStartingWithTildeAreRelativeToTheHomeFolder)
{
    // The home folder comes from the same source as the program's paths, so the expected values
    // hold wherever that folder lies.
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    struct Case {
        const char* written;
        QString path;
        bool isRootPath;
    } cases[] = {
        { "~", home, false },
        { "~/Library", home + QStringLiteral("/Library"), false },
        { "/Library/Caches", QStringLiteral("/Library/Caches"), true },
        { "/Applications", QStringLiteral("/Applications"), true },
    };
    // The mark for a root path depends on how the path was written: "~/Library" expands to an
    // absolute path too, and yet it is not a root path, while "/Library/Caches" is one.
    for (const Case& c : cases) {
        const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\"/>").arg(QLatin1String(c.written)));
        ASSERT_NE(rule, nullptr) << c.written;
        EXPECT_EQ(rule->path(), c.path) << c.written;
        EXPECT_EQ(rule->isRootPath(), c.isRootPath) << c.written;
        // A rule without a deep attribute reads as -1, which the depth test below shows to mean no
        // limit.
        EXPECT_EQ(rule->deep(), -1) << c.written;
    }
    // A rule without a path walks nothing.
    const auto pathless = ruleOf(QStringLiteral("<rule><f group=\"caches\"/></rule>"));
    ASSERT_NE(pathless, nullptr);
    // The path is null and not merely empty, which keeps a missing attribute apart from a path
    // that was given. Walking such a rule has to end without handing anything over.
    EXPECT_TRUE(pathless->path().isNull());
    EXPECT_TRUE(walk(pathless)->handedItems.empty());
}

TEST(SearchRuleTest, DepthLimitDecidesWhichItemsAreExamined)
{
    // Three files make five entries, because their folders count too: "top.plist" and "Folder" at
    // level 1, "inner.plist" and "Deeper" at level 2, "deepest.plist" at level 3. With deep 2 the
    // first four are handed over, and with -1 all five.
    makeFile(at("top.plist"));
    makeFile(at("Folder/inner.plist"));
    makeFile(at("Folder/Deeper/deepest.plist"));

    struct Case {
        int deep;
        QStringList handed;
    } cases[] = {
        { 0, {} },
        { 1, { at("top.plist"), at("Folder") } },
        { 2, { at("top.plist"), at("Folder"), at("Folder/inner.plist"), at("Folder/Deeper") } },
        { -1,
            { at("top.plist"), at("Folder"), at("Folder/inner.plist"), at("Folder/Deeper"),
                at("Folder/Deeper/deepest.plist") } },
    };
    for (const Case& c : cases) {
        const auto rule = ruleOf(
            QStringLiteral("<rule path=\"%1\" deep=\"%2\"><f group=\"caches\"/></rule>").arg(kRoot).arg(c.deep));
        const auto separator = walk(rule);
        QStringList handed = separator->paths();
        // Both sides are sorted because this test is about which items are reached, not about the
        // order in which they come.
        handed.sort();
        QStringList expected = c.handed;
        expected.sort();
        EXPECT_EQ(handed, expected) << "deep " << c.deep;
        // The start folder is never examined itself, but its tree is kept.
        EXPECT_FALSE(handed.contains(kRoot));
        // One tree is kept for each walk, even with deep 0, where no item at all is handed over.
        EXPECT_EQ(separator->trees.size(), 1u);
    }
}

TEST(SearchRuleTest, LaterFiltersOverrideEarlierOnesOnlyWhereTheyApply)
{
    makeFolder(at("Skipped/child.cache"));
    // This needs a file system that tells letter case apart. Elsewhere "skipped" would name the
    // folder made just before, and opening it as a file would fail.
    makeFile(at("skipped"));
    makeFile(at("other.db"));

    // Every item goes to Caches except the one named exactly "Skipped",
    // which is still walked into.
    const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\">"
                                            "<f group=\"caches\"/>"
                                            "<f name=\"Skipped\" separate=\"no\"/>"
                                            "<f nameSuffix=\".db\" group=\"logs\"/>"
                                            "</rule>")
                                 .arg(kRoot));
    const auto separator = walk(rule);
    // The refusal holds for the folder itself and is not passed down: "child.cache" matches only
    // the first filter and so still goes to group 8.
    EXPECT_EQ(separator->find(at("Skipped")), nullptr);
    ASSERT_NE(separator->find(at("Skipped/child.cache")), nullptr);
    EXPECT_EQ(separator->find(at("Skipped/child.cache"))->group, 8);
    // Another letter case is another name.
    ASSERT_NE(separator->find(at("skipped")), nullptr);
    EXPECT_EQ(separator->find(at("skipped"))->group, 8);
    // Of two groups the later filter's wins.
    ASSERT_NE(separator->find(at("other.db")), nullptr);
    // "other.db" meets the first filter, which gives group 8, and then the suffix filter, which
    // replaces it with 11. Swapping the two filters in the rule would leave it at 8.
    EXPECT_EQ(separator->find(at("other.db"))->group, 11);
    EXPECT_EQ(separator->find(at("other.db"))->how, QStringLiteral("parent none"));
}

TEST(SearchRuleTest, FilterKindsAndNameTests)
{
    makeFile(at("file.txt"));
    makeFolder(at("Plain"));
    // The folder inside the package is there to show that the walk stays out of packages: no case
    // below lists "Tool.app/Contents", not even those that take every kind.
    makeFolder(at("Tool.app/Contents"));
    // The first argument is the target and the second the new link. A link to a folder counts as a
    // file in the cases below, so the walk does not treat it as the folder it points to.
    ASSERT_TRUE(QFile::link(at("Plain"), at("LinkToFolder")));

    struct Case {
        const char* filter;
        QStringList handed;
    } cases[] = {
        { "type=\"file\"", { at("file.txt"), at("LinkToFolder") } },
        { "type=\"folder\"", { at("Plain") } },
        { "type=\"package\"", { at("Tool.app") } },
        { "type=\"no-such-kind\"", { at("file.txt"), at("LinkToFolder"), at("Plain"), at("Tool.app") } },
        { "namePrefix=\"Pl\"", { at("Plain") } },
        { "namePrefix=\"pl\"", {} },
        { "nameSuffix=\".app\"", { at("Tool.app") } },
        { "name=\"file.txt\"", { at("file.txt") } },
        { "deep=\"1\" type=\"folder\"", { at("Plain") } },
        { "deep=\"2\"", {} },
        { "deep=\"0\"", {} },
    };
    // An unknown type puts no limit on the kind, so all four entries come through. The deep of a
    // filter names a level: 2 finds nothing because the only entry there lies inside the package,
    // and 0 finds nothing because the start folder is not examined.
    for (const Case& c : cases) {
        const auto rule = ruleOf(
            QStringLiteral("<rule path=\"%1\"><f %2 group=\"caches\"/></rule>").arg(kRoot, QLatin1String(c.filter)));
        QStringList handed = walk(rule)->paths();
        handed.sort();
        QStringList expected = c.handed;
        expected.sort();
        EXPECT_EQ(handed, expected) << c.filter;
    }
}

TEST(SearchRuleTest, DecisionChoosesHowAnItemIsHandedOver)
{
    makeFile(at("System.plist"));
    makeFile(at("Owned.plist"));
    makeFolder(at("Stop/inside"));
    // The first filter gives each item a group, and the later ones change only how a single name
    // is treated. Without that first filter, "Stop" would have no group to be handed over with.
    const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\">"
                                            "<f group=\"caches\"/>"
                                            "<f name=\"System.plist\" isSystem=\"yes\"/>"
                                            "<f name=\"Owned.plist\" domain=\"com.northwind.Ledger\"/>"
                                            "<f name=\"Stop\" goDeeper=\"no\"/>"
                                            "</rule>")
                                 .arg(kRoot));
    const auto separator = walk(rule);
    ASSERT_NE(separator->find(at("System.plist")), nullptr);
    // The system mark decides the way of handing over although the item also has a group from the
    // first filter.
    EXPECT_EQ(separator->find(at("System.plist"))->how, QStringLiteral("system"));
    ASSERT_NE(separator->find(at("Owned.plist")), nullptr);
    // The domain is written with capitals in the rule and arrives in lower case behind the "bi:"
    // prefix, so comparisons with an identifier have to use that form.
    EXPECT_EQ(separator->find(at("Owned.plist"))->how, QStringLiteral("domain bi:com.northwind.ledger"));
    // A folder the walk does not enter may still be handed over itself.
    EXPECT_NE(separator->find(at("Stop")), nullptr);
    EXPECT_EQ(separator->find(at("Stop/inside")), nullptr);
}

TEST(SearchRuleTest, AnAcceptedFolderBecomesTheParentOfWhatLiesBelowIt)
{
    makeFile(at("Kept/a.cache"));
    makeFile(at("Refused/b.cache"));
    const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\"><f group=\"caches\"/></rule>").arg(kRoot));
    // The separator is built here and not through walk(), because this walk also has to be given
    // an outer parent.
    auto separator = std::make_shared<RecordingSeparator>();
    // Only the folder itself ends with "/Refused", so "b.cache" inside it is still accepted.
    // Refusing a folder does not stop the walk from entering it.
    separator->accept = [](const DepFileItem& item) { return !item.getPath().endsWith(QLatin1String("/Refused")); };
    // The walk's own parent is what a refused folder passes on.
    const auto outer = DepFileItem::initWithFileItem(FileItem::createTreeForPath(kRoot, 0), 3);
    // The outer item stands for the start folder, so its path is what shows up as the parent of
    // the items at level 1.
    rule->findDependenciesForSeparator(separator, outer);

    ASSERT_NE(separator->find(at("Kept/a.cache")), nullptr);
    // The accepted folder takes the place of the outer parent for its own entries. Below the
    // refused one the outer parent stays in force, which is why "b.cache" names the start folder.
    EXPECT_EQ(separator->find(at("Kept/a.cache"))->how, QStringLiteral("parent ") + at("Kept"));
    ASSERT_NE(separator->find(at("Refused/b.cache")), nullptr);
    EXPECT_EQ(separator->find(at("Refused/b.cache"))->how, QStringLiteral("parent ") + kRoot);
    EXPECT_EQ(separator->find(at("Kept"))->how, QStringLiteral("parent ") + kRoot);
}

TEST(SearchRuleTest, SubRuleStartsOnlyAtItsDepthForItsNameInAnyCase)
{
    // The four folders lie at levels 2, 1, 3 and 4 below the start folder. With fdeep 2 the level
    // alone rules out the last three, whatever their names.
    makeFile(at("Level1/reports/one.crash"));
    makeFile(at("REPORTS/top.crash"));
    makeFile(at("A/B/Reports/deep.crash"));
    makeFile(at("A/B/C/reports/deeper.crash"));
    // The outer rule hands nothing over by itself.
    const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\">"
                                            "<f type=\"folder\" separate=\"yes\"/>"
                                            "<rule fdeep=\"2\" fname=\"reports\" deep=\"1\">"
                                            "<f type=\"file\" group=\"crash-reports\"/>"
                                            "</rule>"
                                            "</rule>")
                                 .arg(kRoot));
    // The rule is counted before the walk, so that a nested rule lost in reading shows up here and
    // not as an empty result later.
    ASSERT_EQ(rule->subRules().size(), 1);
    const auto separator = walk(rule);
    // The sub-rule has deep 1, counted from its own trigger folder, so it reaches the files lying
    // directly in "Level1/reports".
    EXPECT_EQ(separator->paths(), QStringList { at("Level1/reports/one.crash") });
    // It walks from the trigger folder on its own, without the outer parent.
    EXPECT_EQ(separator->handedItems.front().how, QStringLiteral("parent none"));
    // The sub-rule is written without a path; the walk sets it to the folder that triggered it.
    // The value can therefore be checked only after the walk, and it stays in the rule object.
    EXPECT_EQ(rule->subRules().front()->path(), at("Level1/reports"));
    // The outer tree and the sub-rule's own tree are both kept.
    EXPECT_EQ(separator->trees.size(), 2u);
}

TEST(SearchRuleTest, NestedRulesWithoutTriggerAreLeftOut)
{
    // A nested rule needs both a level above zero and a name. The first has no fdeep, the second
    // has fdeep 0, the third has no fname, and only the fourth meets both conditions.
    const auto rule = ruleOf(QStringLiteral("<rule path=\"/Library\">"
                                            "<rule fname=\"x\"><f group=\"caches\"/></rule>"
                                            "<rule fdeep=\"0\" fname=\"x\"/>"
                                            "<rule fdeep=\"1\"/>"
                                            "<rule fdeep=\"1\" fname=\"Logs\"><rule fdeep=\"1\" fname=\"In\"/></rule>"
                                            "</rule>"));
    ASSERT_NE(rule, nullptr);
    // The size is asserted and not just expected, since front() on an empty list would be
    // undefined behaviour.
    ASSERT_EQ(rule->subRules().size(), 1);
    EXPECT_EQ(rule->subRules().front()->fName(), QStringLiteral("Logs"));
    // Sub-rules nest to any level.
    EXPECT_EQ(rule->subRules().front()->subRules().size(), 1);
}

TEST(SearchRuleTest, MissingOrSkippedStartFolderWalksNothing)
{
    makeFile(at("x.cache"));
    // The skip list is one object shared by the whole process. With the start folder itself in it,
    // the walk ends before a tree is built, so neither items nor a tree are recorded.
    SystemSkipList::shared().replaceContent({ kRoot });
    const auto skipped = walk(ruleOf(QStringLiteral("<rule path=\"%1\"><f group=\"caches\"/></rule>").arg(kRoot)));
    EXPECT_TRUE(skipped->handedItems.empty());
    EXPECT_TRUE(skipped->trees.empty());

    // The new content takes the place of the old, so the start folder may be walked again. Its
    // single file is now skipped, which leaves a tree but no item.
    SystemSkipList::shared().replaceContent({ at("x.cache") });
    const auto inside = walk(ruleOf(QStringLiteral("<rule path=\"%1\"><f group=\"caches\"/></rule>").arg(kRoot)));
    EXPECT_TRUE(inside->handedItems.empty());
    EXPECT_EQ(inside->trees.size(), 1u);
    // Emptied again so that later tests in the same process meet no skipped paths. The checks
    // above are EXPECT ones, which do not return early, so a failed check still reaches this line.
    SystemSkipList::shared().replaceContent({});

    // This comes after the list was emptied, so the missing folder is the one reason left for the
    // empty result.
    const auto missing
        = walk(ruleOf(QStringLiteral("<rule path=\"/Library/NoSuchFolder\"><f group=\"caches\"/></rule>")));
    EXPECT_TRUE(missing->trees.empty());
}

TEST(SearchRuleTest, TheTreeHoldsWhatTheFiltersCanUseAndKeepsWhatLeadsToAcceptedItems)
{
    // Each entry tests one reason to keep or drop it: a plain file at a level where files are
    // used, one at a level where they are not, empty folders, and a file below a folder that is
    // not entered.
    makeFile(at("top.log"));
    makeFile(at("Vendor/old.log"));
    makeFolder(at("Vendor/Product"));
    makeFolder(at("Vendor/Other"));
    // Whether a folder is a bundle is read from these entries, plain or not.
    makeFile(at("Bundled/info.PLIST"));
    makeFile(at("Bundled/readme.txt"));
    makeFile(at("Skipped/Inner/deep.log"));
    // As a vendor's cache folder: plain files one level down are never
    // handed over, and the walk does not go into "Skipped".
    const auto rule = ruleOf(QStringLiteral("<rule path=\"%1\" deep=\"2\"><f group=\"caches\"/>"
                                            "<f name=\"Skipped\" goDeeper=\"no\"/>"
                                            "<f deep=\"2\" type=\"file\" separate=\"no\"/></rule>")
                                 .arg(kRoot));
    ASSERT_NE(rule, nullptr);
    // At level 1 the first filter can hand over plain files such as "top.log". At level 2 the last
    // filter refuses every plain file, so reading them into the tree would be of no use.
    EXPECT_TRUE(rule->usesPlainFilesAt(1));
    EXPECT_FALSE(rule->usesPlainFilesAt(2));

    // The rule is passed along as the guide for what to read, which makes this tree smaller than
    // the folder on the disk.
    const auto tree = FileItem::createTreeForPath(kRoot, 2, *rule);
    ASSERT_NE(tree, nullptr);
    // Gives an empty list both for a missing folder and for one whose entries were not read or
    // were let go. Where that difference matters, the test checks childrenInNameOrder() for null
    // directly.
    const auto names = [](const std::shared_ptr<FileItem>& folder) {
        QStringList listed;
        if (const FileItem::ChildList* children = folder ? folder->childrenInNameOrder() : nullptr) {
            for (const std::shared_ptr<FileItem>& child : *children)
                listed << child->getNameWithExt();
        }
        return listed;
    };
    // Not sorted here, so the order itself is tested: capitals come before small letters, which
    // puts "top.log" last.
    EXPECT_EQ(names(tree), (QStringList { "Bundled", "Skipped", "Vendor", "top.log" }));
    // "old.log" is left out as a plain file at level 2. In "Bundled" the same rule drops
    // "readme.txt", while "info.PLIST" stays because it tells of a bundle.
    EXPECT_EQ(names(tree->getChildrenWithName("Vendor")), (QStringList { "Other", "Product" }));
    EXPECT_EQ(names(tree->getChildrenWithName("Bundled")), QStringList { "info.PLIST" });
    ASSERT_NE(tree->getChildrenWithName("Skipped"), nullptr);
    // Null means that the entries were never read, since goDeeper is off for this folder.
    EXPECT_EQ(tree->getChildrenWithName("Skipped")->childrenInNameOrder(), nullptr);

    // The walk hands over what it did with the whole tree; the separator
    // keeps the accepted items and the folders leading to them, the
    // accepted items without their entries but for whether they tell a
    // bundle.
    const auto separator = walk(rule, [](const DepFileItem& item) {
        return item.getPath().endsWith(QLatin1String("/Product")) || item.getPath().endsWith(QLatin1String("/Bundled"));
    });
    QStringList handed = separator->paths();
    handed.sort();
    // "info.PLIST" is in the tree and yet missing here: it serves the bundle question, and the
    // last filter keeps it from being handed over.
    EXPECT_EQ(handed,
        (QStringList {
            at("Bundled"), at("Skipped"), at("Vendor"), at("Vendor/Other"), at("Vendor/Product"), at("top.log") }));
    ASSERT_EQ(separator->trees.size(), 1u);
    const std::shared_ptr<FileItem>& kept = separator->trees.front();
    // "Vendor" was refused but stays, because the accepted "Product" lies below it. "Skipped" and
    // "top.log" were refused and lead to nothing accepted, so they are gone.
    EXPECT_EQ(names(kept), (QStringList { "Bundled", "Vendor" }));
    EXPECT_EQ(names(kept->getChildrenWithName("Vendor")), QStringList { "Product" });
    ASSERT_NE(kept->getChildrenWithName("Bundled"), nullptr);
    EXPECT_EQ(kept->getChildrenWithName("Bundled")->childrenInNameOrder(), nullptr);
    // The answer was taken before the entries were let go, so it outlives "info.PLIST", whose
    // unusual letter case does not matter.
    EXPECT_EQ(kept->getChildrenWithName("Bundled")->holdsBundleMark(), std::optional<bool>(true));
}

TEST(SearchRuleTest, AcceptedFoldersLetGoOfTheirEntriesAndStillTellWhetherTheyAreBundles)
{
    // A bundle that is no package (the walk reads its entries) and a plain
    // folder with a plain folder inside, all three accepted.
    const QString helper = at("Kept/Helper");
    // The rule below starts at "Kept" with deep 3, so "Contents" is at level 2 and its
    // "Info.plist" at level 3, just within reach of the walk.
    QDir().mkpath(helper + QStringLiteral("/Contents/MacOS"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(helper + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.rulefixture.helper") },
            { QStringLiteral("CFBundleExecutable"), QStringLiteral("Helper") } },
        Platform::PropertyList::Format::Xml));
    makeFile(helper + QStringLiteral("/Contents/MacOS/Helper"));
    makeFile(at("Kept/Plain/notes.txt"));
    makeFile(at("Kept/Plain/Inner/more.txt"));
    const QStringList accepted { helper, at("Kept/Plain"), at("Kept/Plain/Inner") };
    // The function holds the accepted list by reference and stays in the separator. The list is
    // declared first and so outlives it.
    const auto separator
        = walk(ruleOf(QStringLiteral("<rule path=\"%1\" deep=\"3\"><f group=\"caches\"/></rule>").arg(at("Kept"))),
            [&accepted](const DepFileItem& item) { return accepted.contains(item.getPath()); });
    std::map<QString, std::shared_ptr<DepFileItem>> found;
    // Refused items are recorded as well, so the three accepted ones have to be picked out by
    // path.
    for (const RecordingSeparator::Handed& handed : separator->handedItems) {
        if (accepted.contains(handed.item->getPath()))
            found[handed.item->getPath()] = handed.item;
    }
    // Looking up a missing path with [] would insert a null pointer, which the lines below would
    // then follow. This check has to come before them.
    ASSERT_EQ(found.size(), 3u);
    // Each accepted folder, one inside another too, holds no entries once
    // the walk is done; what they told of a bundle stays.
    for (const auto& [path, item] : found) {
        EXPECT_EQ(item->getFileItem()->childrenInNameOrder(), nullptr) << path.toStdString();
        // The two plain folders must answer false and not an empty optional: their entries were
        // read and showed no bundle, which is not the same as an unknown answer.
        EXPECT_EQ(item->getFileItem()->holdsBundleMark(), std::optional<bool>(path == helper)) << path.toStdString();
    }
    // The bundle question gets the answer of the entries walked: the
    // bundle is one, the plain folder is none even once it looks like one
    // on the disk (it was not when the walk read it).
    makeFile(at("Kept/Plain/Info.plist"));
    const auto bundle = BundleDepFileItem::CreateFromFileItem(found[helper]->getFileItem(), 8);
    ASSERT_NE(bundle, nullptr);
    // The bundle's path is the outer folder, not the "Contents" folder that holds its property
    // list.
    EXPECT_EQ(bundle->getBundlePath(), helper);
    // A new look at the disk would find the "Info.plist" written just above; the null result shows
    // that the remembered answer is the one that counts.
    EXPECT_EQ(BundleDepFileItem::CreateFromFileItem(found[at("Kept/Plain")]->getFileItem(), 8), nullptr);
}

} // namespace SearchRuleTestFile
