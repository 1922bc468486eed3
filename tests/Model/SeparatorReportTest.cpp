// The diagnostic report: the exact lines of every section, the order of the
// sections, and writing the report to a file.
#include "AppItemsTestDoubles.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NSMutableStringTreeSeparatorReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ReportSavePresenter.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

namespace SeparatorReportTestFile {

using namespace AppItemsTest;
using RelatedFilesTest::foundFile;
using RelatedFilesTest::writeFile;
using Report = NSMutableStringTreeSeparatorReport;

namespace {

// Expected texts build their home paths from this call and not from literals, because the report
// prints absolute paths and the home folder depends on the environment.
QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// A file that cannot be opened gives an empty array, just like an empty file, so a comparison
// proves something only when the expected content is not empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A found file of a real file written at the path.
std::shared_ptr<DepFileItem> fileAt(const QString& path, int32_t groupType = APP_DEPENDENCY_GROUP_TYPE_CACHES)
{
    // The write comes first, so the path already exists when the item is made from it.
    writeFile(path);
    return foundFile(path, groupType);
}

// A found bundle of a real application bundle written at the path.
std::shared_ptr<BundleDepFileItem> appBundleAt(const QString& path, const QString& bundleId)
{
    writeBundle(path, { { "CFBundleIdentifier", bundleId } });
    return BundleDepFileItem::CreateFromFileItem(
        FileItem::createTreeForPath(path, 0), APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
}

// All items go into the caches group, the default of fileAt. Callers pass the paths out of order,
// so a sorted section cannot come from echoing the arguments.
Report::DepFileItems setOf(const QStringList& paths)
{
    Report::DepFileItems set;
    for (const QString& path : paths)
        set.insert(fileAt(path));
    return set;
}

// A separator as a scan leaves it, with nodes created by hand.
struct Separation {
    std::shared_ptr<DependenciesTreeSeparator> separator = DependenciesTreeSeparator::init();

    // Goes through the separator, so the node lands in the tree that rootTreeElement and
    // createReport print. Parent domains appear there as well: creating org.sample.suite also
    // gives a line for org.sample. The method can be const because only the pointed-to separator
    // changes, not the pointer.
    std::shared_ptr<BundleTreeNode> node(const QString& bundleId) const
    {
        return separator->createDomainWithIdentifier(DomainBundleIdentifier::initWithBundleId(bundleId));
    }
};

// Answers the save panel with a fixed path (none: cancelled) and records
// what the report asked of it.
class RecordingPresenter : public ReportSavePresenter {
public:
    explicit RecordingPresenter(QString answer)
        : m_answer(std::move(answer))
    {
    }

    // Both arguments are joined into one string, so a single comparison such as "txt|report"
    // checks the file type, the proposed name and, through the list, the number of questions.
    QString askForReportPath(const QString& allowedFileType, const QString& proposedName) override
    {
        asked << allowedFileType + "|" + proposedName;
        return m_answer;
    }
    void showReportWriteFailure(const QString& path) override { failures << path; }
    void openReport(const QString& path) override { opened << path; }

    // Lists and not flags: a call made twice, or with the wrong path, makes the comparison fail
    // too.
    QStringList asked;
    QStringList failures;
    QStringList opened;

private:
    QString m_answer;
};

} // namespace

TEST(SeparatorReport, EmptyCollectionsGiveTheirFixedLinesOnly)
{
    // Gives each appender a fresh string, since appenders add to the text they receive and would
    // otherwise run into each other.
    const auto section = [](const std::function<void(QString&)>& append) {
        QString text;
        append(text);
        return text;
    };
    // The appenders run while this table is built; the loop below only compares. Four empty name
    // tables still give four dashed lines, one per table. The partly section ends without a blank
    // line because its blank lines belong to the parent entries, and there are none here.
    const struct {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        { "groups", section([](QString& t) { Report::appendGroups(t, {}); }), " === Created Groups ===\n\n" },
        { "system", section([](QString& t) { Report::appendSystemPaths(t, {}); }), " === System Paths ===\n\n" },
        { "partly", section([](QString& t) { Report::appendPartlyNotSeparatedPaths(t, {}); }),
            " === Not Separated Paths #partly ===\n" },
        { "fully", section([](QString& t) { Report::appendFullyNotSeparatedPaths(t, {}); }),
            " === Not Separated Paths #fully ===\n\n" },
        { "status", section([](QString& t) { Report::appendStatusHistory(t, {}); }), " === Status ===\n\n" },
        { "skip", section([](QString& t) { Report::appendSkipPaths(t, {}, {}); }),
            " === Skip Paths ===\n\n === Skip Unique Identifiers ===\n\n" },
        { "tables", section([](QString& t) { Report::appendSeparatorInfo(t, QList<Report::NameTable>(4)); }),
            " === Apps Info ===\n- - - - - - -\n- - - - - - -\n- - - - - - -\n- - - - - - -\n\n" },
        { "no list", section([](QString& t) { Report::appendModelContentOfAppsList(t, nullptr); }), "" },
        { "no extensions",
            section([](QString& t) { Report::appendModelContentOfExtensions(t, ExtGroups::initWithGroups({})); }), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

// The inputs are deliberately not alphabetical: Zeta comes before Alpha, uid-b before uid-a, and
// "Start" before "End". Sorting any of the lists would break the expected text.
TEST(SeparatorReport, StatusAndSkipListsKeepTheGivenOrder)
{
    QString text;
    Report::appendSkipPaths(text, { "/Library/Zeta", "/Applications/Alpha.app" }, { "uid-b", "uid-a" });
    // Appended to the same string, which also shows that the skip sections already in it are left
    // alone.
    Report::appendStatusHistory(text, { "Start scanning...", "Start separation...", "End search apps..." });
    EXPECT_EQ(text,
        " === Skip Paths ===\n/Library/Zeta\n/Applications/Alpha.app\n\n"
        " === Skip Unique Identifiers ===\nuid-b\nuid-a\n\n"
        " === Status ===\nStart scanning...\nStart separation...\nEnd search apps...\n\n");
}

TEST(SeparatorReport, PathListsAreSortedUnderTheLocalizedComparison)
{
    // Plain order would put "Banana" before "apple".
    const QString folder = home() + "/Library/Caches";
    const Report::DepFileItems items = setOf({ folder + "/cherry", folder + "/Banana", folder + "/apple" });
    // One expected block serves all three sections, as they are to share the same order. Ignoring
    // case gives apple, Banana, cherry, whatever the order of insertion.
    const QString sorted = folder + "/apple\n" + folder + "/Banana\n" + folder + "/cherry\n";

    QString system;
    Report::appendSystemPaths(system, items);
    EXPECT_EQ(system, " === System Paths ===\n" + sorted + "\n");

    QString fully;
    Report::appendFullyNotSeparatedPaths(fully, items);
    EXPECT_EQ(fully, " === Not Separated Paths #fully ===\n" + sorted + "\n");

    Report::PartlyNotProcessed partly;
    // The home folder goes in first but is expected second, below /Library/Parent, so the parents
    // do not come out in insertion order. Each parent starts with an arrow line and closes its own
    // block with a blank line.
    partly.insert(folder, items);
    partly.insert("/Library/Parent", setOf({ "/Library/Parent/b", "/Library/Parent/A" }));
    QString partlyText;
    Report::appendPartlyNotSeparatedPaths(partlyText, partly);
    EXPECT_EQ(partlyText,
        " === Not Separated Paths #partly ===\n"
        "-> /Library/Parent\n/Library/Parent/A\n/Library/Parent/b\n\n"
        "-> "
            + folder + "\n" + sorted + "\n");
}

TEST(SeparatorReport, NameTablesListKeysAndNodesInPlainOrder)
{
    // A bare root is enough here, since name tables print only the identifiers of their nodes; no
    // separator is needed.
    const auto root = RootTreeNode::initWithParent(nullptr, nullptr);
    const auto node = [&](const QString& id) {
        return BundleTreeNode::GetTreeWithDomainIdentifier(DomainBundleIdentifier::initWithBundleId(id), root, true);
    };
    const auto comB = node("com.b"), comA = node("com.a"), orgX = node("org.x");
    QList<Report::NameTable> tables(4);
    // Inserted before "Zed" but printed after it: in plain order 'Z' (0x5A) comes before 'a'
    // (0x61). This differs from the path lists, which ignore case.
    tables[0].insert("apple", { orgX });
    // The nodes are given as com.b, com.a and must come out as "com.a; com.b;", so the values are
    // sorted as well as the keys.
    tables[0].insert("Zed", { comB, comA });
    // Table 2 is left empty between filled ones. It must still print its dashed line, or the
    // tables after it could no longer be told apart by position.
    tables[1].insert("zed", { comA });
    tables[3].insert("app", { orgX, comA });

    QString text;
    Report::appendSeparatorInfo(text, tables);
    EXPECT_EQ(text,
        " === Apps Info ===\n"
        "Zed -> com.a; com.b;\napple -> org.x;\n- - - - - - -\n"
        "zed -> com.a;\n- - - - - - -\n"
        "- - - - - - -\n"
        "app -> com.a; org.x;\n- - - - - - -\n"
        "\n");
}

TEST(SeparatorReport, TreeNodesShowFlagsMarksAndFilesThenSubtreesByKey)
{
    Separation separation;
    const auto suite = separation.node("org.sample.suite");
    // Created before the flags are set: a system domain passes its flag to
    // domains created below it later.
    const auto zeta = separation.node("org.sample.suite.zeta");
    // Created after zeta but expected before it, because subtrees are printed by key and not by
    // creation.
    const auto alpha = separation.node("org.sample.suite.alpha");
    ASSERT_TRUE(suite && zeta && alpha);

    // Marks keep the order in which they were added, while the files below are sorted.
    suite->addReportMark("first mark");
    suite->addReportMark("second mark");
    // Added before apple.txt but listed after it, as in the path lists. Plain files carry no
    // bracketed mark.
    fileAt("/Applications/Banana.txt")->addToBundleTreeNode(suite, SEPARATOR_TYPE_DIRECT);
    fileAt("/Applications/apple.txt")->addToBundleTreeNode(suite, SEPARATOR_TYPE_DIRECT);
    // Lies under /System and is expected with [b,s], while Suite.app under /Applications gets only
    // [b]. It is added before Suite.app yet printed last, since the files are ordered by path.
    appBundleAt("/System/Applications/Tool.app", "org.sample.suite.tool")
        ->addToBundleTreeNode(suite, SEPARATOR_TYPE_DIRECT);
    appBundleAt("/Applications/Suite.app", "org.sample.suite")->addToBundleTreeNode(suite, SEPARATOR_TYPE_DIRECT);

    // Alpha gets all three flags, which fixes their order on the line: system, strong,
    // commonDomain. Its sibling zeta is expected without flags, so setting them on one node must
    // not reach the other.
    alpha->setIsSystemBundleID(true);
    alpha->markAsTreeWithStrongAppReference();
    alpha->markAsCommonDomain();
    zeta->addReportMark("only mark");

    QString text;
    // Starting at suite leaves out its parents; the printed text begins with the node that was
    // passed in and then goes down into its subtrees.
    Report::printInfoOfTree(suite, text);
    // The application bundles made the node a strong application reference.
    EXPECT_EQ(text.toStdString(),
        "org.sample.suite [strong]\n"
        " : first mark\n"
        " : second mark\n"
        " - /Applications/apple.txt\n"
        " - /Applications/Banana.txt\n"
        " - [b] /Applications/Suite.app\n"
        " - [b,s] /System/Applications/Tool.app\n"
        "\n"
        "org.sample.suite.alpha [system] [strong] [commonDomain]\n"
        "\n"
        "org.sample.suite.zeta\n"
        " : only mark\n"
        "\n");

    // The whole tree holds the same lines, below its heading.
    QString tree;
    // Printed from the root this time. The org.sample domain has no flags, marks or files, so it
    // gives its name and a blank line, and the block of suite must follow directly.
    Report::appendTreeSeparation(tree, separation.separator->rootTreeElement());
    EXPECT_TRUE(tree.startsWith(" === Tree Separation ===\n"));
    EXPECT_TRUE(tree.contains("\norg.sample\n\n" + text)) << tree.right(2000).toStdString();
}

TEST(SeparatorReport, CreatedGroupsShowMembersFolderAndExtraFiles)
{
    auto owner = TestListsOwner::install();
    const QString folder = "/Applications/Suite";

    // The report heads the group with this first argument, "g-full", and not with the name
    // "Suite".
    auto full = std::make_shared<AppsGroupInfo>("g-full", "Suite");
    full->setGroupPath(folder);
    for (const QString& id : { QString("com.suite.writer"), QString("com.suite.painter") }) {
        // Takes the last part of the identifier, so com.suite.writer is written as
        // /Applications/Suite/writer.app. Members are expected in the order they were added,
        // writer before painter.
        const QString path = folder + "/" + id.section('.', -1) + ".app";
        writeBundle(path, { { "CFBundleIdentifier", id } });
        full->addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(path), bundleDomain(id)));
    }
    // Writing a file inside creates the Shared Resources folder. Only the folder is added to the
    // group, so the report lists the folder and not fonts.dat.
    writeFile(folder + "/Shared Resources/fonts.dat");
    writeFile(folder + "/Manual.pdf");
    full->addFolderEntryAtPath(folder + "/Shared Resources");
    full->addFolderEntryAtPath(folder + "/Manual.pdf");
    // Stops here if an entry was not taken, so that a later text mismatch points at the report and
    // not at the setup.
    ASSERT_EQ(full->filesFromFolderCombining().size(), 2u);
    full->addExtraDependency(fileAt(home() + "/Library/Caches/com.suite.shared"));

    // No folder, no extra files, no members.
    auto bare = std::make_shared<AppsGroupInfo>("g-bare", "Bare");

    // The bare group shows which lines depend on content: "bundles:" is printed even with no
    // members, while the combined folder and extra dependencies headings disappear when there is
    // nothing below them.
    QString text;
    Report::appendGroups(text, { full, bare });
    EXPECT_EQ(text.toStdString(),
        (" === Created Groups ===\n"
         "\n"
         "Group g-full\n"
         " bundles:\n"
         "  - /Applications/Suite/writer.app com.suite.writer\n"
         "  - /Applications/Suite/painter.app com.suite.painter\n"
         " combined folder /Applications/Suite:\n"
         "  - /Applications/Suite/Shared Resources\n"
         "  - /Applications/Suite/Manual.pdf\n"
         " extra dependencies:\n"
         "  - "
            + home()
            + "/Library/Caches/com.suite.shared\n"
              "\n"
              "Group g-bare\n"
              " bundles:\n"
              "\n")
            .toStdString());
}

TEST(SeparatorReport, ListItemsAreSortedPlainlyWithTheirFilesByGroup)
{
    auto owner = TestListsOwner::install();
    // Plain order: upper case before lower case.
    for (const QString& name : { QString("alpha"), QString("Zephyr"), QString("Beta") }) {
        // The identifier is in lower case while the display name keeps its case, so Zephyr becomes
        // com.test.zephyr. The expected headings and their order follow the display name.
        const QString id = "com.test." + name.toLower();
        const QString bundle = "/Applications/" + name + ".app";
        writeBundle(bundle, { { "CFBundleIdentifier", id }, { "CFBundleDisplayName", name } });
        auto item = std::dynamic_pointer_cast<BaseAppItem>(owner->apps->addAppWithIdentifier(bundleDomain(id)));
        ASSERT_TRUE(item);
        addFoundFile(item, bundle, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
        writeFile(home() + "/Library/Preferences/" + id + ".plist");
        // Preferences are added before caches but expected after them: the order of the file
        // groups does not follow the order in which files were found.
        addFoundFile(item, home() + "/Library/Preferences/" + id + ".plist", APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
        // The data file only brings the cache folder into being; the item is given the folder, and
        // the report lists just that path.
        writeFile(home() + "/Library/Caches/" + id + "/data");
        addFoundFile(item, home() + "/Library/Caches/" + id, APP_DEPENDENCY_GROUP_TYPE_CACHES);
    }
    const auto itemText = [&](const QString& name) {
        const QString id = "com.test." + name.toLower();
        // Read back from the model, so the test does not depend on how a unique identifier is made
        // up.
        const QString uid = owner->apps->getAppWithIdentifier(bundleDomain(id))->domainIdentifier()->uniqueIdentifier();
        return "= \"" + name + "\" [item, " + uid + "]\n" + "  -- Executables --\n/Applications/" + name + ".app\n"
            + "  -- Caches --\n" + home() + "/Library/Caches/" + id + "\n" + "  -- Preferences --\n" + home()
            + "/Library/Preferences/" + id + ".plist\n" + "\n";
    };

    QString text;
    Report::appendModelContentOfAppsList(text, owner->apps);
    // By character code 'B' (0x42) comes before 'Z' (0x5A) and 'a' (0x61), which gives Beta,
    // Zephyr, alpha. The items were added in exactly the opposite order.
    EXPECT_EQ(text.toStdString(), (itemText("Beta") + itemText("Zephyr") + itemText("alpha")).toStdString());
}

TEST(SeparatorReport, GroupItemsNestTheirApplications)
{
    auto owner = TestListsOwner::install();
    const QString folder = "/Applications/Suite";
    auto info = std::make_shared<AppsGroupInfo>(folder, "Suite");
    info->setGroupPath(folder);
    // Remembers the top-level items so they can be taken out of the model once the group exists.
    std::vector<std::shared_ptr<BaseAppItem>> originals;
    for (const QString& name : { QString("Writer"), QString("Painter") }) {
        const QString id = "com.suite." + name.toLower();
        const QString path = folder + "/" + name + ".app";
        writeBundle(path, { { "CFBundleIdentifier", id }, { "CFBundleDisplayName", name } });
        auto item = std::dynamic_pointer_cast<BaseAppItem>(owner->apps->addAppWithIdentifier(bundleDomain(id)));
        addFoundFile(item, path, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES);
        // The same bundle goes both into the list as an application and into the group info, which
        // ties the group to its members.
        info->addSeparatedBundle(SeparatedBundleItem::initWithBundle(bundleAt(path), bundleDomain(id)));
        originals.push_back(item);
    }
    // Comes after the loop because the group is made from the info, which must hold its bundles by
    // then.
    const auto group = owner->addGroup(info);
    ASSERT_TRUE(group);
    // As after a scan: applications that went to the group as a whole are
    // listed only there.
    for (const auto& original : originals)
        owner->apps->removeFromModelAppItem(original);
    // The expected text walks this same list, so the test checks the nesting without fixing the
    // order of the members.
    const AppsGroupItem::Members members = group->childrenCopy();
    ASSERT_EQ(members.size(), 2u);

    QString expected = "= \"Suite\" [group, " + group->domainIdentifier()->uniqueIdentifier() + "]\n";
    // The group holds its members' bundles, written in the group's own
    // order (which follows how the group was filled).
    const auto executables = group->getDependencies()->getGroupWithName("Executables");
    // Both checks must hold before the items at index 0 and 1 are read below.
    ASSERT_TRUE(executables);
    ASSERT_EQ(executables->getCountOfItems(), 2);
    expected += "  -- Executables --\n" + executables->getItemWithIndex(0)->getPath() + "\n"
        + executables->getItemWithIndex(1)->getPath() + "\n";
    // The blank line that ends the group's own files comes before the opening marker; members are
    // then written just like top-level items, and the closing marker ends the group.
    expected += "\n >>> Sub Items >>\n";
    for (const auto& member : members) {
        expected += "= \"" + member->displayName() + "\" [item, " + member->domainIdentifier()->uniqueIdentifier()
            + "]\n  -- Executables --\n" + folder + "/" + member->displayName() + ".app\n\n";
    }
    expected += " <<<\n\n";

    QString text;
    Report::appendModelContentOfAppsList(text, owner->apps);
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST(SeparatorReport, ExtensionGroupsListTheirItems)
{
    const auto agents = ExtensionGroupsDoubles::Group::make(ExtGroupTypeLaunchAgents);
    for (const auto& [name, bundleId, path] :
        { std::tuple<QString, QString, QString> { "Updater", "com.example.updater", "/Library/LaunchAgents/u.plist" },
            { "Helper", "", "~/Library/LaunchAgents/h.plist" } }) {
        // Items are expected in the order they were added, Updater before Helper. Helper has an
        // empty bundle identifier, whose field stays in the line as "; ;" so that the path remains
        // the third field.
        const auto item = ExtensionGroupsDoubles::Item::make(agents, path, 0);
        item->setName(name);
        item->setBundleID(bundleId);
        agents->addItem(item);
    }
    // The widgets group has no items but still prints its heading and a blank line, unlike a set
    // without groups, which prints nothing.
    const auto groups = ExtGroups::initWithGroups({ agents, ExtensionGroupsDoubles::Group::make(ExtGroupTypeWidgets) });
    QString text;
    Report::appendModelContentOfExtensions(text, groups);
    EXPECT_EQ(text,
        " -- Launch Agents --\n"
        "Updater; com.example.updater; /Library/LaunchAgents/u.plist;\n"
        "Helper; ; ~/Library/LaunchAgents/h.plist;\n"
        "\n"
        " -- Widgets --\n"
        "\n");
}

TEST(SeparatorReport, GlobalInfoNamesProgramSystemAndKnowledgeBase)
{
    QDir().mkpath("/System/Library/CoreServices");
    // Supplies the values for the system line: version and build become "OS Version 10.15.7 (Build
    // 19H2)". The product name does not appear in the report.
    Platform::PropertyList::writeFile("/System/Library/CoreServices/SystemVersion.plist",
        QVariantMap {
            { "ProductName", "Mac OS X" }, { "ProductVersion", "10.15.7" }, { "ProductBuildVersion", "19H2" } },
        Platform::PropertyList::Format::Xml);
    // Program name, version and build are read from the running bundle, so the test need not
    // change with each release.
    const auto bundle = Platform::Bundle::mainBundle();
    const QString name = bundle->objectForInfoDictionaryKey("CFBundleName").toString();
    const QString version = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").toString();
    const QString build = bundle->objectForInfoDictionaryKey("CFBundleVersion").toString();
    // With an empty value the expected line would still match a report that lost the same value,
    // so the test stops here.
    ASSERT_FALSE(name.isEmpty() || version.isEmpty() || build.isEmpty());

    QString text;
    Report::appendGlobalInfo(text);
    EXPECT_EQ(text.toStdString(),
        (name + " v" + version + " (" + build + ") Pro\n" + "OS Version 10.15.7 (Build 19H2)\n" + "KB v"
            + KnowledgeBase::sharedInstance()->versionDescription() + "\n\n")
            .toStdString());
}

TEST(SeparatorReport, CreateReportWritesTheSectionsInOrder)
{
    auto owner = TestListsOwner::install();
    Separation separation;
    // This identifier, the mark and the status below each put a recognizable line into a different
    // section, showing that createReport gathers from the separator, its tree and the shared
    // status history.
    separation.separator->changeSkipUniqueIdentifiers({ "uid-skipped" });
    separation.node("org.sample.report")->addReportMark("report mark");
    // The history belongs to a shared object and not to this separator. The expected status
    // section holds just this line, so it relies on a history that was empty before.
    AppReport::shared().updateStatus("Start scanning...");

    const QString report = separation.separator->createReport();
    // Entries that end in a blank line pin down a whole section, while the others fix only its
    // beginning, because lines the test does not control may follow.
    const QStringList headings { "   === Applications ===\n\n", "   === Remains ===\n\n", "   === Extensions ===\n\n",
        " === Apps Info ===\n", " === Skip Paths ===\n", " === Skip Unique Identifiers ===\nuid-skipped\n\n",
        " === Tree Separation ===\n", "org.sample.report\n : report mark\n\n", " === Created Groups ===\n\n",
        " === System Paths ===\n\n", " === Not Separated Paths #partly ===\n",
        " === Not Separated Paths #fully ===\n\n", " === Status ===\nStart scanning...\n\n" };
    QString globalInfo;
    Report::appendGlobalInfo(globalInfo);
    EXPECT_TRUE(report.startsWith(globalInfo));
    // Each search starts where the last match ended, so a heading that exists but comes too early
    // counts as missing.
    qsizetype at = 0;
    for (const QString& heading : headings) {
        const qsizetype found = report.indexOf(heading, at);
        EXPECT_GE(found, at) << heading.toStdString();
        // indexOf gives -1 for a missing heading. The position then stays put, so the remaining
        // headings are still checked from a valid place.
        if (found >= 0)
            at = found + heading.size();
    }
    // The last match must reach the end of the text: nothing may follow the status section.
    EXPECT_EQ(at, report.size());
}

TEST(SeparatorReport, WritesTextAtomicallyInUtf8)
{
    const QString path = home() + "/Desktop/report.txt";
    // Longer than the new text, so writing over it without dropping the old content would leave a
    // tail behind.
    writeFile(path, "an older and much longer report that must not survive");
    // The accented letter takes two bytes in UTF-8 and the check mark three, so any other encoding
    // would give different bytes.
    const QString text = QString::fromUtf8("Caf\u00e9 \u2713\nsecond line\n");
    ASSERT_TRUE(DependenciesTreeSeparator::saveReport(text, path));
    EXPECT_EQ(readAll(path), text.toUtf8());
    // Nothing is left beside the report.
    EXPECT_EQ(QDir(home() + "/Desktop").entryList(QDir::Files | QDir::Hidden), QStringList { "report.txt" });
}

TEST(SeparatorReport, WritesNothingWithoutTextOrPathOrFolder)
{
    const QString folder = home() + "/Desktop";
    // The folder exists for every case, so each one fails only for the reason in its name.
    QDir().mkpath(folder);
    const struct {
        const char* name;
        QString text;
        QString path;
    } cases[] = {
        { "no text", QString(), folder + "/a.txt" },
        { "no path", "report", QString() },
        { "missing folder", "report", folder + "/Missing/b.txt" },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(DependenciesTreeSeparator::saveReport(c.text, c.path)) << c.name;
    // Folders and hidden files are listed too, so a leftover temporary file or a newly created
    // Missing folder would be noticed.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(SeparatorReport, SaveReportAtPathWritesTheWholeReport)
{
    Separation separation;
    separation.node("org.sample.saved")->addReportMark("saved mark");
    const QString path = home() + "/Desktop/saved.txt";
    QDir().mkpath(home() + "/Desktop");
    ASSERT_TRUE(separation.separator->saveReportAtPath(path));
    // The report is built a second time for the comparison; nothing changes the separator in
    // between, so both texts must be equal.
    EXPECT_EQ(QString::fromUtf8(readAll(path)), separation.separator->createReport());
    // The Missing folder was never created, and the failure of the write has to come back through
    // the return value.
    EXPECT_FALSE(separation.separator->saveReportAtPath(home() + "/Missing/saved.txt"));
}

TEST(SeparatorReport, SaveReportAsksThePanelWritesAndOpens)
{
    const QString folder = home() + "/Desktop";
    QDir().mkpath(folder);
    const struct {
        const char* name;
        QString answer;
        bool scanning;
        bool written;
        bool failed;
    } cases[] = {
        { "confirmed", folder + "/chosen.txt", false, true, false },
        { "cancelled", QString(), false, false, false },
        { "write fails", folder + "/Missing/chosen.txt", false, false, true },
    };
    Separation separation;
    for (const auto& c : cases) {
        // Removes what an earlier case wrote, so the existence check below speaks for the current
        // case only.
        QFile::remove(folder + "/chosen.txt");
        // A new presenter for each case starts with empty records.
        auto presenter = std::make_shared<RecordingPresenter>(c.answer);
        ReportSavePresenter::setShared(presenter);
        separation.separator->saveReport();
        // The panel is asked in all three cases, including the cancelled one; the cases differ
        // only in what happens after the answer.
        EXPECT_EQ(presenter->asked, QStringList { "txt|report" }) << c.name;
        EXPECT_EQ(QFile::exists(folder + "/chosen.txt"), c.written) << c.name;
        EXPECT_EQ(presenter->opened, c.written ? QStringList { c.answer } : QStringList()) << c.name;
        // Cancelling is not a failure: a null answer must leave both the opened and the failures
        // list empty.
        EXPECT_EQ(presenter->failures, c.failed ? QStringList { c.answer } : QStringList()) << c.name;
    }
    // The presenter is shared state, so it is cleared to keep it from answering in later tests.
    ReportSavePresenter::setShared(nullptr);
}

TEST(SeparatorReport, SaveReportIsNotOfferedDuringAScanOrWithoutPanel)
{
    Separation separation;
    // Without a panel nothing can be asked; nothing fails either.
    ReportSavePresenter::setShared(nullptr);
    separation.separator->saveReport();

    auto presenter = std::make_shared<RecordingPresenter>(home() + "/Desktop/scan.txt");
    ReportSavePresenter::setShared(presenter);
    // Replaces the source of the scanning state, so the test can pretend that a scan is running
    // without starting one.
    DependenciesScanningState::setIsScanningHandler([] { return true; });
    separation.separator->saveReport();
    EXPECT_TRUE(presenter->asked.isEmpty());
    EXPECT_FALSE(QFile::exists(home() + "/Desktop/scan.txt"));

    // With the handler gone, the same separator and presenter must work again, which shows that
    // the scanning state alone held the report back.
    DependenciesScanningState::setIsScanningHandler(nullptr);
    QDir().mkpath(home() + "/Desktop");
    separation.separator->saveReport();
    // Exactly one entry: the call made during the scan opened nothing, and the one after it opened
    // the written file.
    EXPECT_EQ(presenter->opened, QStringList { home() + "/Desktop/scan.txt" });
    ReportSavePresenter::setShared(nullptr);
}

} // namespace SeparatorReportTestFile
