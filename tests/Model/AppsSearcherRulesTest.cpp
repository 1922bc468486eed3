// The rules of discovery that need no full search: the identifiers taken
// from the names in the user's Library, the strength of an identifier, and
// the path filter.
#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsSearcherBase.h"
#include "Model/AppsList/BundleIDsSearcher.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"
#include "Platform/Workspace/FilePackages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <unistd.h>

namespace AppsSearcherRulesTestFile {

namespace {

// One row of a naming table: an entry to create on disk and the identifier its name must yield.
// The kind matters as much as the name: the file "com.example.cache" yields nothing, while the
// folder "com.example.container" yields its whole name.
struct NameCase {
    const char* name;
    bool isFolder;
    const char* expected; // empty: no identifier
};

// Lays the entries out for real and answers the identifier found for each.
QHash<QString, QString> identifiersFor(
    const std::vector<NameCase>& cases, QString (*identifierFromChild)(const QString& name, bool isFolder))
{
    // A folder of its own each time: the entries of one table must not meet
    // another's.
    const QTemporaryDir names;
    for (const NameCase& c : cases) {
        const QString path = names.path() + QLatin1Char('/') + QString::fromUtf8(c.name);
        if (c.isFolder) {
            QDir().mkpath(path);
        } else {
            // The file stays empty, since only its name and kind are looked at. It closes when it
            // goes out of scope, so it is on disk before the folder is listed.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
    }
    QHash<QString, QString> found;
    // The kind passed to the rule comes from the listing and not from the table row, so a folder
    // listed as a file would show up as a wrong identifier.
    for (const auto& entry : BundleIDsSearcher::entriesOfFolder(names.path()))
        found.insert(entry.name, identifierFromChild(entry.name, entry.isFolder));
    return found;
}

// What a file tree one level deep holds of the folder: the entries in name
// order, "/" after a folder.
QStringList treeEntries(const QString& folder)
{
    QStringList entries;
    // A path that gives no tree, or a tree without a list of children, answers an empty list
    // instead of failing. The cases that turn the folder into a link or a package can therefore be
    // compared like the others.
    const auto tree = FileItem::createTreeForPath(folder, 1);
    if (!tree || !tree->childrenInNameOrder())
        return entries;
    for (const auto& child : *tree->childrenInNameOrder())
        entries << child->getNameWithExt() + (child->isDir() ? QStringLiteral("/") : QString());
    return entries;
}

// Spells the entries exactly as treeEntries does and keeps the order in which the search lists
// them, so the two results can be compared as text and a difference in order counts as a failure.
QStringList searchedEntries(const QString& folder)
{
    QStringList entries;
    for (const auto& entry : BundleIDsSearcher::entriesOfFolder(folder))
        entries << entry.name + (entry.isFolder ? QStringLiteral("/") : QString());
    return entries;
}

bool makeLink(const QString& target, const QString& link)
{
    // symlink answers 0 on success and fails when the name is already taken, so a caller that
    // replaces an entry has to remove it first. The encoded names are temporaries that live until
    // the call returns, which keeps both pointers valid.
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

TEST(BundleIDsSearcher, IdentifiersFromContainerAndPreferenceNames)
{
    // After the extension, the prefix or the list suffix is gone, three parts must remain.
    // "widget-com.example.weather.plist" comes down to "com.example.weather" and counts;
    // "com.example.plist" comes down to "com.example" and does not.
    const std::vector<NameCase> cases = {
        { "com.example.notes.plist", false, "com.example.notes" },
        { "com.example.shared.LSSharedFileList.plist", false, "com.example.shared" },
        { "com.example.plist", false, "" },
        { "loginwindow.plist", false, "" },
        { ".GlobalPreferences.plist", false, "" },
        { "widget-com.example.clock", true, "com.example.clock" },
        { "widget-com.example.weather.plist", false, "com.example.weather" },
        { "com.example.container", true, "com.example.container" },
        // A file loses its last extension even when it is no ".plist".
        { "com.example.cache", false, "" },
        { "com.example.twice.plist.plist", false, "com.example.twice" },
        { "com.example.list.LSSharedFileList", true, "com.example.list" },
        { ".plist", false, "" },
        { ".LSSharedFileList.plist", false, "" },
        { "ByHost", true, "" },
        // No top level of a domain is made of digits alone.
        { "1.example.notes.plist", false, "" },
        { "2.1.3.plist", false, "" },
        { "12.example.notes", true, "" },
        { "a1.example.notes", true, "a1.example.notes" },
    };
    const QHash<QString, QString> found = identifiersFor(cases, &BundleIDsSearcher::separateBundleID);
    // Looking up a missing name gives an empty string, which would satisfy the rows that expect no
    // identifier. The count makes sure that the listing dropped none of the entries.
    ASSERT_EQ(found.size(), qsizetype(cases.size()));
    for (const NameCase& c : cases)
        EXPECT_EQ(found.value(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(BundleIDsSearcher, IdentifiersFromSavedStateNames)
{
    // Only the exact ending ".savedState" counts: a longer ending, a bare identifier and a
    // preferences file yield nothing here, although the last two would give an identifier under
    // the rule for containers and preferences.
    const std::vector<NameCase> cases = {
        { "com.example.notes.savedState", true, "com.example.notes" },
        { "com.example.notes", true, "" },
        { "com.example.notes.savedStateOld", true, "" },
        { "com.example.notes.plist", false, "" },
    };
    const QHash<QString, QString> found
        = identifiersFor(cases, &BundleIDsSearcher::savedApplicationStateBundleIdFromFile);
    // As above, the count keeps an entry that was never listed from passing as one without an
    // identifier.
    ASSERT_EQ(found.size(), qsizetype(cases.size()));
    for (const NameCase& c : cases)
        EXPECT_EQ(found.value(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

// The folders searched for identifiers are listed from what was kept of
// them while at rest; every change after that shows in the next search, as
// in a tree read afresh.
TEST(BundleIDsSearcher, EntriesOfAFolderAtRestFollowEveryChange)
{
    const QString base = QStringLiteral("/tmp/searched");
    const QString elsewhere = QStringLiteral("/tmp/elsewhere");
    // The link target has an entry of its own, so a search that followed the link would list
    // "com.example.target" and miss the empty result expected for a folder that became a link.
    QDir().mkpath(elsewhere + QStringLiteral("/com.example.target"));
    // Opening for writing creates the file when it is absent. The answer tells whether that
    // worked, so a change that could not be made stops the test instead of looking like an
    // unnoticed one.
    const auto touch = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // The change receives the folder of its own case and answers whether it was carried out;
    // expected is the complete listing afterwards, with "/" behind folders.
    struct ChangeCase {
        const char* name;
        std::function<bool(const QString& folder)> change;
        QStringList expected;
    };
    // Written in name order, with "/" only behind the folder, because the listings are compared as
    // joined text.
    const QStringList before { "com.example.app/", "com.example.notes.plist", "com.example.tool.cache" };
    const std::vector<ChangeCase> cases = {
        { "unchanged", [](const QString&) { return true; }, before },
        { "entry added", [&](const QString& folder) { return touch(folder + "/com.example.added.plist"); },
            { "com.example.added.plist", "com.example.app/", "com.example.notes.plist", "com.example.tool.cache" } },
        { "entry removed", [](const QString& folder) { return QFile::remove(folder + "/com.example.notes.plist"); },
            { "com.example.app/", "com.example.tool.cache" } },
        { "entry renamed",
            [](const QString& folder) {
                return QFile::rename(folder + "/com.example.notes.plist", folder + "/com.example.renamed.plist");
            },
            { "com.example.app/", "com.example.renamed.plist", "com.example.tool.cache" } },
        { "file become a folder",
            [](const QString& folder) {
                // The name stays the same and only the kind changes, from "com.example.tool.cache"
                // to "com.example.tool.cache/". Comparing names alone would not notice this.
                return QFile::remove(folder + "/com.example.tool.cache")
                    && QDir().mkdir(folder + "/com.example.tool.cache");
            },
            { "com.example.app/", "com.example.notes.plist", "com.example.tool.cache/" } },
        { "folder become a link to a folder",
            [&](const QString& folder) {
                // The folder must go before a link can take its name. The link is then listed
                // without "/", although it leads to a folder.
                return QDir(folder + "/com.example.app").removeRecursively()
                    && makeLink(elsewhere + "/com.example.target", folder + "/com.example.app");
            },
            { "com.example.app", "com.example.notes.plist", "com.example.tool.cache" } },
        { "folder become a link",
            [&](const QString& folder) { return QDir(folder).removeRecursively() && makeLink(elsewhere, folder); },
            {} },
        { "folder marked as a package",
            [](const QString& folder) { return Platform::FilePackages::setPackageMark(folder, true).isNull(); }, {} },
    };
    // A folder for each case, such as /tmp/searched/case0, keeps one change from showing in the
    // listing of another case.
    const auto folderOf = [&](size_t index) { return base + QStringLiteral("/case%1").arg(index); };
    // The folders are all built before the wait, so a single pause brings them to rest together.
    for (size_t index = 0; index < cases.size(); ++index) {
        const QString folder = folderOf(index);
        ASSERT_TRUE(QDir().mkpath(folder + "/com.example.app"));
        ASSERT_TRUE(touch(folder + "/com.example.notes.plist"));
        ASSERT_TRUE(touch(folder + "/com.example.tool.cache"));
    }
    // At rest, each folder is listed once and kept.
    sleep(3);
    // This first listing is what gives the search something to keep. It has to be finished for all
    // the folders before the first change, or a later case would be listed afresh and prove
    // nothing.
    for (size_t index = 0; index < cases.size(); ++index)
        ASSERT_EQ(searchedEntries(folderOf(index)).join(','), before.join(',')) << cases[index].name;
    for (size_t index = 0; index < cases.size(); ++index) {
        const ChangeCase& c = cases[index];
        const QString folder = folderOf(index);
        ASSERT_TRUE(c.change(folder)) << c.name;
        // The search comes straight after the change, with no pause, so an answer still taken from
        // the kept entries shows up as the old listing.
        EXPECT_EQ(searchedEntries(folder).join(','), c.expected.join(',')) << c.name;
        // Lists once more after the change has been seen and compares with a tree read from disk,
        // so the table's expectation and the real tree have to agree.
        EXPECT_EQ(searchedEntries(folder).join(','), treeEntries(folder).join(',')) << c.name;
    }
}

TEST(BundleIdItem, StrongOnlyWhenAskedNotSystemAndNotKnownAsPartOfAnotherApp)
{
    // Builds a key and its record. The key is the domain's own uniqueIdentifier, not the text
    // passed in, and separate has three states: true, false and not stated.
    auto group = [](const char* id, std::optional<bool> separate) {
        const auto domain = DomainBundleIdentifier::initWithBundleId(QString::fromUtf8(id));
        return std::pair { domain->uniqueIdentifier(),
            KnowledgeRecordGroup::initWithDomainIdentifier(domain, std::nullopt, separate, std::nullopt, nullptr) };
    };
    KnowledgeBase::RecordGroups groups;
    for (const auto& [key, value] :
        { group("com.example.yes", true), group("com.example.no", false), group("com.example.unstated", std::nullopt) })
        groups.insert(key, value);
    // The groups go into the shared knowledge base before any item is made, since the items are
    // given only an identifier and a wish for strength.
    KnowledgeBase::sharedInstance()->setRecordGroups(groups);

    struct Case {
        const char* id;
        bool askedStrong;
        bool expected;
    };
    // Only a record that says false weakens an identifier; one without a record, or with nothing
    // stated, stays strong when asked. "com.applesauce.mixer" shows that Apple's prefix has to end
    // at a dot.
    const Case cases[] = {
        { "com.example.free", true, true },
        { "com.example.free", false, false },
        { "com.example.yes", true, true },
        { "com.example.unstated", true, true },
        { "com.example.no", true, false },
        // The knowledge base keys without case.
        { "COM.EXAMPLE.NO", true, false },
        { "com.apple.Safari", true, false },
        { "com.applesauce.mixer", true, true },
    };
    for (const Case& c : cases) {
        const auto item = BundleIdItem::bundleId(QString::fromUtf8(c.id), c.askedStrong);
        ASSERT_TRUE(item) << c.id;
        // The item keeps the spelling it was given: "COM.EXAMPLE.NO" comes back in capitals even
        // though its record is found without regard to case.
        EXPECT_EQ(item->str(), QString::fromUtf8(c.id));
        EXPECT_EQ(item->strongAppReference(), c.expected) << c.id;
    }
    // Without an identifier there is no item at all, so callers have to test the pointer before
    // using it.
    EXPECT_FALSE(BundleIdItem::bundleId(QString(), true));
    EXPECT_FALSE(BundleIdItem::bundleId(QStringLiteral(""), false));
}

TEST(AppsSearcherBase, PathFilter)
{
    // The location has to be registered before the rows are checked, because one of them lies in a
    // subfolder of it.
    ASSERT_TRUE(ScanLocationManager::shared().addUserLocation(QStringLiteral("/Volumes/Disk/Apps")));
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    struct Case {
        QString path;
        int32_t source;
        bool expected;
    };
    // The same path appears with different sources because the source can matter. The temporary
    // folder is refused even for the file manager, while /Volumes/Other is accepted from the file
    // manager and, being readable, from an identifier too.
    const Case cases[] = {
        { QStringLiteral("/private/var/folders/ab/T/X.app"), SearchSourceFileManager, false },
        { QStringLiteral("/private/var/folders/ab/T/X.app"), SearchSourceBundleId, false },
        { QStringLiteral("/Applications/X.app"), SearchSourceSpotlight, true },
        { home + QStringLiteral("/Downloads/X.app"), SearchSourceBundleId, true },
        { QStringLiteral("/Volumes/Disk/Apps/Sub/X.app"), SearchSourceSpotlight, true },
        { QStringLiteral("/Volumes/Other/X.app"), SearchSourceFileManager, true },
        // Elsewhere the folder's access decides; every folder is readable here.
        { QStringLiteral("/Volumes/Other/X.app"), SearchSourceBundleId, true },
    };
    // One searcher answers all the rows, and no search is started: the filter needs only the path
    // and the source.
    const auto searcher = AppsSearcherBase::init();
    for (const Case& c : cases)
        EXPECT_EQ(searcher->shouldDisplayAppWithPath(c.path, c.source), c.expected)
            << c.path.toStdString() << " from " << c.source;
}

} // namespace

} // namespace AppsSearcherRulesTestFile
