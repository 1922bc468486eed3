/*
 * Runs removals on real files and checks the JSON log that records what became of them. A log is
 * opened with the items about to be removed and takes a reference to each file; the test then
 * deletes or trashes files, and closing the log looks at each reference again and hands the result
 * to a queue that writes it. The order open, touch, close, wait is therefore essential: a file
 * gone before the opening is not recorded, and a log read before the wait may not be there yet.
 * The later tests go below the files and check the ordering tables, the groups and the single
 * items directly. The shared log object, the logging setting and the log folder outlive a case, so
 * the fixture closes and drains the log after each one.
 */
#include <gtest/gtest.h>

#include "Core/LogManager.h"
#include "Core/NSBundleInfo.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Core/VQLogFactory.h"
#include "Core/VQLogGroup.h"
#include "Core/VQLogItem.h"
#include "Core/WritableLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Trash.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace RemoveLogTestFile {

namespace {

// The application's side of the removal: identities, application items,
// related files and review-screen rows, as the removal engine hands them over.
class TestDomain : public DomainIdentifier {
public:
    explicit TestDomain(QString id)
        : m_id(std::move(id))
    {
    }
    QString uniqueIdentifier() const override { return m_id; }

private:
    QString m_id;
};

// An application that is little more than its identifier: no dependencies, no leftovers, and a
// display name equal to the identifier. The identifier is what its group in the log is named
// after.
class TestApp : public AppsContainer {
public:
    explicit TestApp(const QString& id)
        : m_domain(std::make_shared<TestDomain>(id))
    {
    }
    std::shared_ptr<DomainIdentifier> domainIdentifier() const override { return m_domain; }
    QString displayName() const override { return m_domain->uniqueIdentifier(); }
    bool isGroupContainer() const override { return false; }
    bool isLeftover() const override { return false; }
    std::shared_ptr<DependenciesContainer> dependenciesContainer() const override { return nullptr; }
    std::shared_ptr<AppDependenciesList> getDependencies() const override { return nullptr; }
    void updateLeftoverInfoBecauseItemsChanged() override { }
    void updateInfoBecausePathsChanged() override { }

private:
    std::shared_ptr<DomainIdentifier> m_domain;
};

// A file that can belong to several applications or to none. With an empty list the block below is
// not called at all, which is how the log learns that the file has no application.
class TestRelatedFile : public AppDependencyItem {
public:
    TestRelatedFile(QString path, std::vector<std::shared_ptr<AppsContainer>> apps)
        : m_path(std::move(path))
        , m_apps(std::move(apps))
    {
    }
    QString getUnifiedRemoveFileItemPath() const override { return m_path; }
    void forEachAppItem(const std::function<void(const std::shared_ptr<AppsContainer>&)>& block) const override
    {
        for (const auto& app : m_apps)
            block(app);
    }

private:
    QString m_path;
    std::vector<std::shared_ptr<AppsContainer>> m_apps;
};

// The delegate of a review row for one path: of an application when it is
// a FastRemoveItem, of none otherwise.
template <class Base> class TestPathDelegate : public Base {
public:
    explicit TestPathDelegate(QString path)
        : m_path(std::move(path))
    {
    }
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeFile; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return m_path.section(QLatin1Char('/'), -1); }
    QString removeDisplayPath() const override { return m_path; }
    int64_t removeDisplayFileSize() const override { return 0; }
    bool isRemoveDisplayFileSizeCalculated() const override { return true; }
    // Says no even after the file has gone. The golden log still lists such a row as removed, so
    // the log judges by what it finds on disk and not by this answer.
    bool removeDisplayCheckIsActuallyRemoved() const override { return false; }
    void onRemoveDisplayFileItemRemoved() override { }
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }

private:
    QString m_path;
};

// The row's application is given by its domain. An empty id still makes a domain object, one with
// an empty identifier, and that is what a row of no application looks like.
class TestFastRemover : public TestPathDelegate<FastRemoveItem> {
public:
    TestFastRemover(const QString& path, const QString& id)
        : TestPathDelegate<FastRemoveItem>(path)
        , m_domain(std::make_shared<TestDomain>(id))
    {
    }
    std::shared_ptr<DomainIdentifier> getDomainIdentifier() const override { return m_domain; }

private:
    std::shared_ptr<DomainIdentifier> m_domain;
};

// An item that is neither a related file nor a review row, so it offers the log neither a path nor
// an application.
class OtherRemover : public UnifiedRemoveItem { };

// A review row of the path, described by the fast remove item of an
// application (or of none).
std::shared_ptr<RemoveDisplayFileItem> rowOfApplication(const QString& path, const QString& id)
{
    return RemoveDisplayFileItem::initWithDelegate(std::make_shared<TestFastRemover>(path, id));
}

// A review row whose delegate is no fast remove item.
std::shared_ptr<RemoveDisplayFileItem> rowOfOtherDelegate(const QString& path)
{
    return RemoveDisplayFileItem::initWithDelegate(
        std::make_shared<TestPathDelegate<RemoveDisplayFileItemDelegate>>(path));
}

using Items = std::vector<std::shared_ptr<UnifiedRemoveItem>>;

const QString kNotes = QStringLiteral("bi:com.example.notes");

// What the log of a run holding one deleted folder and one bundle moved to
// the Trash looks like, byte for byte (no line feed at the end).
const char* const kGoldenLog = R"({
  "application": "@APPLICATION@",
  "date": "@DATE@",
  "changes": {
    "bi:com.example.notes": {
      "removed": [
        "@HOME@\/Library\/Caches\/com.example.notes",
        "@HOME@\/Library\/Logs\/Notes \"beta\""
      ],
      "moved to trash": [
        {
          "path in trash": "@HOME@\/.Trash\/Notes.app",
          "original path": "\/Applications\/Notes.app"
        }
      ]
    }
  }
})";

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

// Creates the missing folders on the way and replaces a file that is already there, so a case can
// call it again to bring back what it removed. A short write counts as failure.
bool makeFile(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool removeEntry(const QString& path)
{
    return Platform::FileManager::defaultManager().removeItemAtPath(path);
}

bool trashEntry(const QString& path)
{
    QString moved;
    return Platform::Trash::trashItemAtPath(path, &moved, nullptr);
}

QString logFolder()
{
    return VQLog::shared().logFolderPath();
}

// Gives bare names, sorted. A folder that does not exist gives an empty list, so this can be asked
// before the first log has created it.
QStringList logFiles()
{
    return QDir(logFolder()).entryList(QDir::Files, QDir::Name);
}

// A log that cannot be opened reads as empty, which then fails the comparison or the parsing in
// the caller.
QByteArray readLog(const QString& name)
{
    QFile file(logFolder() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The group of the application in the first log.
QJsonObject groupInFirstLog(const QString& identifier)
{
    // Needs at least one log in the folder, so callers wait for it first. A missing key along the
    // way turns into an empty object, so an absent group looks like a group without records.
    return QJsonDocument::fromJson(readLog(logFiles().first()))
        .object()[QStringLiteral("changes")]
        .toObject()[identifier]
        .toObject();
}

// Logs are written on their own queue: wait for the count to reach n.
bool waitForLogs(int count, double seconds = 10.0)
{
    // Keeps the run loop turning while it waits, and gives false when the time is up. More logs
    // than asked for also satisfy it, so a case that cares about the exact number has to count
    // again.
    return Platform::RunLoop::runUntil([count] { return logFiles().size() >= count; }, seconds);
}

// No log came: every log saved so far is written (closing a log saves it
// before it returns), and none is in the folder.
void expectNoLogWritten()
{
    // The wait has to come first. Without it the folder could be empty just because a log is still
    // in the queue, and the check would pass for the wrong reason.
    LogManager::shared().waitForSavedLogs();
    EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(',')).toStdString();
}

class RemoveLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(logFolder().isEmpty());
        // The folder is empty: no name of an earlier case's log is taken.
        VQLog::shared().getFactory()->forgetNamesHandedOutForTesting();
        // The setting counts at the moment a log is opened, so it has to be on before a case
        // begins its log. Some cases switch it off for a while.
        NSUserDefaultsSettings::setLogRemovedFiles(true);
    }
    void TearDown() override
    {
        // No log stays open for the next case, and every one is written.
        VQLog::shared().endLog();
        LogManager::shared().waitForSavedLogs();
    }
};

} // namespace

// The four items cover the outcomes together: a bundle moved to the Trash, a folder and a file
// deleted, and a file left alone. The quotes in one name and the slashes in each path also check
// the escaping.
TEST_F(RemoveLogTest, WritesTheGoldenLogAfterARealMoveToTheTrashAndARealDelete)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString bundle = QStringLiteral("/Applications/Notes.app");
    const QString caches = home() + QStringLiteral("/Library/Caches/com.example.notes");
    const QString logs = home() + QStringLiteral("/Library/Logs/Notes \"beta\"");
    const QString preferences = home() + QStringLiteral("/Library/Preferences/com.example.notes.plist");
    ASSERT_TRUE(makeFile(bundle + QStringLiteral("/Contents/Info.plist")));
    ASSERT_TRUE(makeFile(caches + QStringLiteral("/cache.db")));
    ASSERT_TRUE(makeFile(logs));
    ASSERT_TRUE(makeFile(preferences));

    // A second is allowed on either side, as the log's name carries the time of closing in whole
    // seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    VQLog::shared().beginLogForRemoveItems(Items {
        std::make_shared<TestRelatedFile>(bundle, std::vector<std::shared_ptr<AppsContainer>> { notes }),
        rowOfApplication(caches, kNotes),
        std::make_shared<TestRelatedFile>(logs, std::vector<std::shared_ptr<AppsContainer>> { notes }),
        // Still in place after the run: not written, not even as "kept".
        std::make_shared<TestRelatedFile>(preferences, std::vector<std::shared_ptr<AppsContainer>> { notes }),
    });
    ASSERT_TRUE(trashEntry(bundle));
    ASSERT_TRUE(removeEntry(caches));
    ASSERT_TRUE(removeEntry(logs));
    VQLog::shared().endLog();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    ASSERT_TRUE(waitForLogs(1));
    const QStringList files = logFiles();
    ASSERT_EQ(files.size(), 1);
    // The time in the file name has dots where the date inside the log has colons. The parts are
    // captured separately so that 03.04.05 can be put together again as 03:04:05.
    const QRegularExpression pattern(QStringLiteral(R"(^(\d{4}-\d\d-\d\d) (\d\d)\.(\d\d)\.(\d\d) (\S+)\.log$)"));
    const QRegularExpressionMatch match = pattern.match(files.first());
    ASSERT_TRUE(match.hasMatch()) << files.first().toStdString();
    const QString date = match.captured(1) + QLatin1Char(' ') + match.captured(2) + QLatin1Char(':') + match.captured(3)
        + QLatin1Char(':') + match.captured(4) + QLatin1Char(' ') + match.captured(5);
    // The first 19 characters are the date and the time, 10 + 1 + 8. The part after them is cut
    // off before parsing.
    const QDateTime ended = QDateTime::fromString(date.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The milliseconds are taken off the lower bound because the parsed time has none. With a
    // bound of 12:00:03.700, a log named for 12:00:03 would otherwise seem to come too early.
    EXPECT_TRUE(ended >= before.addMSecs(-before.time().msec()) && ended <= after) << date.toStdString();

    QString expected = QString::fromUtf8(kGoldenLog);
    expected.replace(QStringLiteral("@APPLICATION@"),
        NSBundleInfo::appNameWithReleaseAndBuildNumber(*Platform::Bundle::mainBundle()));
    expected.replace(QStringLiteral("@DATE@"), date);
    // The log escapes slashes, so the home folder has to be escaped as well before it goes into
    // the expected text: /a/b becomes \/a\/b.
    expected.replace(QStringLiteral("@HOME@"), QString(home()).replace(QStringLiteral("/"), QStringLiteral("\\/")));
    EXPECT_EQ(QString::fromUtf8(readLog(files.first())), expected);
}

TEST_F(RemoveLogTest, ALogEndingInASecondThatHasOneAlreadyGetsANumber)
{
    // Any second the runs below may end in already has a log.
    ASSERT_TRUE(QDir().mkpath(logFolder()));
    const QDateTime now = QDateTime::currentDateTime();
    // Twelve names are taken, from one second before now to ten seconds after, so the runs below
    // should meet a taken name whichever of these seconds they end in.
    for (int second = -1; second <= 10; ++second)
        ASSERT_TRUE(
            makeFile(logFolder() + QLatin1Char('/') + VQLogFactory::fileNameOfLogCreatedOnDate(now.addSecs(second)),
                "earlier run"));
    const qsizetype earlier = logFiles().size();

    const auto notes = std::make_shared<TestApp>(kNotes);
    for (const QString& name : { QStringLiteral("first"), QStringLiteral("second") }) {
        const QString path = home() + QStringLiteral("/Library/Caches/") + name;
        ASSERT_TRUE(makeFile(path));
        VQLog::shared().beginLogForRemoveItems(
            Items { std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes }) });
        ASSERT_TRUE(removeEntry(path));
        // The second run usually closes in the same second as the first. It then finds number 2
        // taken as well and gets 3; if the second has changed in between, both logs get 2. The
        // check below accepts either.
        VQLog::shared().endLog();
    }
    ASSERT_TRUE(waitForLogs(int(earlier) + 2));

    int numbered = 0;
    QByteArray both;
    for (const QString& file : logFiles()) {
        const QByteArray content = readLog(file);
        // Skips the logs made in advance. That their text is still the old one, together with the
        // total below, shows that neither run wrote over an existing log.
        if (content == "earlier run")
            continue;
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"( [23]\.log$)")).match(file).hasMatch()) << file.toStdString();
        ++numbered;
        both += content;
    }
    EXPECT_EQ(numbered, 2);
    EXPECT_EQ(logFiles().size(), earlier + 2);
    EXPECT_TRUE(both.contains("Caches\\/first") && both.contains("Caches\\/second"));
}

TEST_F(RemoveLogTest, AFileMissingWhenTheLogOpenedIsNotLoggedAsRemoved)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString removed = home() + QStringLiteral("/Library/Caches/removed");
    const QString missing = home() + QStringLiteral("/Library/Caches/never-there");
    ASSERT_TRUE(makeFile(removed));
    VQLog::shared().beginLogForRemoveItems(Items {
        std::make_shared<TestRelatedFile>(removed, std::vector<std::shared_ptr<AppsContainer>> { notes }),
        std::make_shared<TestRelatedFile>(missing, std::vector<std::shared_ptr<AppsContainer>> { notes }),
    });
    ASSERT_TRUE(removeEntry(removed));
    VQLog::shared().endLog();
    ASSERT_TRUE(waitForLogs(1));

    const QJsonObject group = groupInFirstLog(kNotes);
    // The file that was never there is just as absent at closing as the deleted one. What tells
    // them apart is that the log could take no reference to it at opening.
    EXPECT_EQ(group[QStringLiteral("removed")].toArray(), QJsonArray { removed });
    EXPECT_FALSE(group.contains(QStringLiteral("moved to trash")));
}

TEST_F(RemoveLogTest, AFileALookCannotReachIsNotLoggedAsRemoved)
{
    // A folder on the way made unsearchable after the references were
    // taken: the look at the file is refused, which says nothing of the
    // file, so the log does not record it as gone.
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString caches = home() + QStringLiteral("/Library/Caches");
    const QString removed = caches + QStringLiteral("/removed");
    // The closed folder is the direct parent of the file, its grandparent, and a parent one level
    // deeper. The look has to recognise a refusal wherever on the way it happens.
    const struct {
        QString path;
        QString closed; // the folder made unsearchable
    } cases[] = {
        { caches + QStringLiteral("/closed/kept"), caches + QStringLiteral("/closed") },
        { caches + QStringLiteral("/outer/inner/kept"), caches + QStringLiteral("/outer") },
        { caches + QStringLiteral("/near/inner/kept"), caches + QStringLiteral("/near/inner") },
    };
    ASSERT_TRUE(makeFile(removed));
    Items items { std::make_shared<TestRelatedFile>(removed, std::vector<std::shared_ptr<AppsContainer>> { notes }) };
    for (const auto& c : cases) {
        ASSERT_TRUE(makeFile(c.path));
        items.push_back(
            std::make_shared<TestRelatedFile>(c.path, std::vector<std::shared_ptr<AppsContainer>> { notes }));
    }
    VQLog::shared().beginLogForRemoveItems(items);
    // Closed after the log has taken its references, since it could not have reached the files
    // otherwise. Mode 0 takes away the right to search the folder, so a look at a file below it
    // fails without telling whether the file exists.
    for (const auto& c : cases)
        ASSERT_EQ(chmod(QFile::encodeName(c.closed).constData(), 0), 0);
    ASSERT_TRUE(removeEntry(removed));
    VQLog::shared().endLog();
    ASSERT_TRUE(waitForLogs(1));
    // Opened again once the log is written, so that the looks at closing met the closed folders
    // and later steps can get into them.
    for (const auto& c : cases)
        chmod(QFile::encodeName(c.closed).constData(), 0755);

    const QJsonObject group = groupInFirstLog(kNotes);
    EXPECT_EQ(group[QStringLiteral("removed")].toArray(), QJsonArray { removed });
    EXPECT_FALSE(group.contains(QStringLiteral("moved to trash")));
}

TEST_F(RemoveLogTest, AFileBehindALinkPutOnItsWayIsNotLoggedAsRemoved)
{
    // The folder is set aside and a link to a decoy put in its place, after
    // the references were taken: what the path shows now (another file of
    // the name, or none) says nothing of the file, which is still in its
    // folder. A folder that was a link when the log opened keeps working.
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString caches = home() + QStringLiteral("/Library/Caches");
    const QString removed = caches + QStringLiteral("/removed");
    const QString folder = caches + QStringLiteral("/swapped");
    const QString decoy = caches + QStringLiteral("/decoy");
    const QString linked = caches + QStringLiteral("/linked");
    // The first name also exists in the decoy, so the path leads to a different file. The second
    // does not, so the path leads nowhere. The third goes through a link that was there from the
    // start, and its file is really deleted.
    const QStringList paths = { folder + QStringLiteral("/same name"), folder + QStringLiteral("/no such name"),
        linked + QStringLiteral("/deleted") };
    ASSERT_TRUE(makeFile(removed));
    ASSERT_TRUE(makeFile(paths[0]));
    ASSERT_TRUE(makeFile(paths[1]));
    ASSERT_TRUE(makeFile(decoy + QStringLiteral("/same name")));
    ASSERT_TRUE(makeFile(caches + QStringLiteral("/target/deleted")));
    ASSERT_TRUE(QFile::link(caches + QStringLiteral("/target"), linked));
    Items items { std::make_shared<TestRelatedFile>(removed, std::vector<std::shared_ptr<AppsContainer>> { notes }) };
    for (const QString& path : paths)
        items.push_back(std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes }));
    VQLog::shared().beginLogForRemoveItems(items);
    // The folder has to move away before the link can take its name. The two files stay untouched
    // inside it, now under "aside".
    ASSERT_TRUE(QDir().rename(folder, caches + QStringLiteral("/aside")));
    ASSERT_TRUE(QFile::link(decoy, folder));
    ASSERT_TRUE(removeEntry(removed));
    // Deletes the file in "target" by way of the link. The log is expected to name it as the item
    // was given, through "linked" and not through "target".
    ASSERT_TRUE(removeEntry(paths[2]));
    VQLog::shared().endLog();
    ASSERT_TRUE(waitForLogs(1));

    const QJsonObject group = groupInFirstLog(kNotes);
    // Sorted so that the comparison does not depend on the order of the records: "linked/deleted"
    // comes before "removed".
    QStringList logged = group[QStringLiteral("removed")].toVariant().toStringList();
    logged.sort();
    EXPECT_EQ(logged.join(QLatin1Char('|')).toStdString(), (paths[2] + QLatin1Char('|') + removed).toStdString());
    EXPECT_FALSE(group.contains(QStringLiteral("moved to trash")));
}

// Here the opening returns while references may still be outstanding, and the remover asks before
// each touch whether it has to wait. The numbers passed to the wait are positions in the list
// given at opening.
TEST_F(RemoveLogTest, ALogOpenedInOrderFollowsEachFileFromItsOwnTurn)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString moved = home() + QStringLiteral("/Library/Caches/moved");
    const QString deleted = home() + QStringLiteral("/Library/Caches/deleted");
    const QString missing = home() + QStringLiteral("/Library/Caches/never-there");
    ASSERT_TRUE(makeFile(moved));
    ASSERT_TRUE(makeFile(deleted));
    const auto related = [&](const QString& path) {
        return std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes });
    };
    // The moved file is listed again after the deleted one: its second
    // listing comes after the file went, and shares the first one's
    // reference.
    // A folder goes before the file inside it: the file's reference is
    // taken before the folder is touched, and the file is followed into
    // the Trash with it.
    const QString folder = home() + QStringLiteral("/Library/Caches/folder");
    const QString inside = folder + QStringLiteral("/inside");
    ASSERT_TRUE(makeFile(inside));
    const auto references = VQLog::shared().beginLogForRemoveItemsInOrder(
        Items { related(moved), related(deleted), related(moved), related(missing), related(folder), related(inside) });
    references->waitBeforeTouching(0);
    QString inTrash;
    ASSERT_TRUE(Platform::Trash::trashItemAtPath(moved, &inTrash, nullptr));
    references->waitBeforeTouching(1);
    ASSERT_TRUE(removeEntry(deleted));
    // Item 4 is the folder, and item 5 lies inside it. This wait covers both, because moving the
    // folder changes the path under which the file would have been looked up.
    references->waitBeforeTouching(4);
    QString folderInTrash;
    ASSERT_TRUE(Platform::Trash::trashItemAtPath(folder, &folderInTrash, nullptr));
    // The file has already gone along with its folder. Its reference was taken before that, so
    // this wait has nothing left to hold it up.
    references->waitBeforeTouching(5);
    // The references name the log to close, the one opened above.
    VQLog::shared().endLog(references);
    ASSERT_TRUE(waitForLogs(1));

    const QJsonObject group = groupInFirstLog(kNotes);
    EXPECT_EQ(group[QStringLiteral("removed")].toArray(), QJsonArray { deleted });
    // Keyed by the original path, so that the order of the records does not matter and the moved
    // file, though listed twice, is compared as one entry. The names in the Trash come from the
    // move itself and are not assumed.
    QMap<QString, QString> trashed;
    for (const QJsonValue& record : group[QStringLiteral("moved to trash")].toArray()) {
        trashed.insert(record.toObject()[QStringLiteral("original path")].toString(),
            record.toObject()[QStringLiteral("path in trash")].toString());
    }
    const QMap<QString, QString> expected { { moved, inTrash }, { folder, folderInTrash },
        { inside, folderInTrash + QStringLiteral("/inside") } };
    EXPECT_EQ(trashed, expected);
}

// For each position the table gives the last position, its own or a later one, whose path is the
// same or lies inside. In the first case /A/f waits for position 2, because /A/f/y/z is there,
// while /A/g waits for itself alone.
TEST(RemoveLogOrder, EachItemWaitsForTheLastItemInsideItsPath)
{
    struct Case {
        const char* name;
        QStringList paths;
        std::vector<std::size_t> lastInside;
    };
    const std::vector<Case> cases {
        { "a folder before its files", { "/A/f", "/A/f/x", "/A/f/y/z", "/A/g" }, { 2, 1, 2, 3 } },
        { "files before their folder", { "/A/f/x", "/A/f" }, { 0, 1 } },
        { "a name that only starts alike is not inside", { "/A/f", "/A/f-x", "/A/f.d/y", "/A/fx" }, { 0, 1, 2, 3 } },
        { "names sorting between a folder and its files", { "/A/f", "/A/f-x", "/A/f/y", "/A/f!" }, { 2, 1, 2, 3 } },
        { "a trailing slash", { "/A/f/", "/A/f/x" }, { 1, 1 } },
        { "a path listed twice", { "/A/f", "/A/f", "/A/f/x" }, { 2, 2, 2 } },
        { "items the log does not follow", { "", "/A/f", "", "/A/f/x" }, { 0, 3, 2, 3 } },
        { "the root and a path of slashes", { "/", "///", "/A" }, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VQLog::NamedFiles named;
        // An empty path stands for an item the log does not follow; it gets no group either. Such
        // an item keeps its own position in the result, and so do the root and a path of slashes,
        // which are not treated as containing the rest.
        for (const QString& path : c.paths)
            named.emplace_back(path.isEmpty() ? QString() : kNotes, path);
        EXPECT_EQ(VQLog::lastInsideOf(named), c.lastInside);
    }
    // Many folders, all listed before their files, each find the file
    // inside it however the table fills.
    VQLog::NamedFiles many;
    std::vector<std::size_t> expected;
    constexpr std::size_t kFolders = 3000;
    for (std::size_t i = 0; i < kFolders; ++i) {
        // Folder 5 is at position 5 and its file at 3005, so 3005 is expected for both. Names such
        // as "folder 1" and "folder 10" start alike, which also checks that whole path components
        // are compared.
        many.emplace_back(kNotes, QStringLiteral("/A/folder %1").arg(i));
        expected.push_back(kFolders + i);
    }
    for (std::size_t i = 0; i < kFolders; ++i) {
        many.emplace_back(kNotes, QStringLiteral("/A/folder %1/file").arg(i));
        expected.push_back(kFolders + i);
    }
    EXPECT_EQ(VQLog::lastInsideOf(many), expected);
}

// A path listed again shares the reference of its first listing the log
// follows, in whichever group; an item the log does not follow is no first
// listing.
TEST(RemoveLogOrder, EachPathListedAgainSharesItsFirstListing)
{
    const QString other = QStringLiteral("com.example.Other");
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> named;
        std::vector<std::size_t> first;
    };
    const std::vector<Case> cases {
        { "each path once", { { kNotes, "/A/f" }, { kNotes, "/A/g" }, { kNotes, "/A/f/x" } }, { 0, 1, 2 } },
        { "a path listed three times", { { kNotes, "/A/f" }, { kNotes, "/A/g" }, { kNotes, "/A/f" }, { kNotes, "/A/f" } },
            { 0, 1, 0, 0 } },
        { "again in another group", { { kNotes, "/A/f" }, { other, "/A/f" } }, { 0, 0 } },
        { "a trailing slash is another spelling", { { kNotes, "/A/f" }, { kNotes, "/A/f/" } }, { 0, 1 } },
        { "after an item the log does not follow", { { QString(), "/A/f" }, { kNotes, "/A/f" }, { kNotes, "/A/f" } },
            { 0, 1, 1 } },
        { "items without a path", { { kNotes, QString() }, { kNotes, QString() } }, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VQLog::firstListingsOf(c.named), c.first);
    }
    // Many paths, each listed twice, find their first listings however the
    // table fills.
    VQLog::NamedFiles many;
    std::vector<std::size_t> expected;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) {
            many.emplace_back(kNotes, QStringLiteral("/A/folder %1/file").arg(i));
            // The second round expects the positions of the first one: the entry at 3005 repeats
            // the path at 5 and has to point there.
            expected.push_back(std::size_t(i));
        }
    }
    EXPECT_EQ(VQLog::firstListingsOf(many), expected);
}

// Told without waiting: an item may be touched once the references of the
// item and of every later item inside its path are taken.
TEST_F(RemoveLogTest, AnItemMayBeTouchedOnceItsReferencesAndThoseInsideItAreTaken)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString folder = home() + QStringLiteral("/Library/Caches/folder");
    const QString other = home() + QStringLiteral("/Library/Caches/other");
    const QString inside = folder + QStringLiteral("/inside");
    ASSERT_TRUE(makeFile(inside));
    ASSERT_TRUE(makeFile(other));
    const auto related = [&](const QString& path) {
        return std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes });
    };
    std::atomic<bool> go { false };
    // Runs before the reference at the given position is taken, and holds back position 2, the
    // file inside the folder. The limit of ten seconds lets the thread go on even when the test
    // ends early and nobody sets the flag.
    VQLogReferences::setBeforeReferenceForTesting([&](size_t index) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (index == 2 && !go.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const auto references
        = VQLog::shared().beginLogForRemoveItemsInOrder(Items { related(folder), related(other), related(inside) });
    // The other file comes before the one held back and has nothing listed inside it, so it
    // becomes free while position 2 is still waiting.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return references->mayTouch(1); }, 10));
    EXPECT_FALSE(references->mayTouch(0)) << "the file inside the folder has no reference yet";
    EXPECT_FALSE(references->mayTouch(2));
    // Lets the held reference be taken. That frees the folder and the file in it, since this
    // reference was the one both were waiting for.
    go = true;
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return references->mayTouch(0); }, 10));
    EXPECT_TRUE(references->mayTouch(2));
    // Taken away before the flag goes out of scope, because the function refers to it.
    VQLogReferences::setBeforeReferenceForTesting(nullptr);
    VQLog::shared().endLog(references);
}

TEST_F(RemoveLogTest, ALogOpenedInOrderWithLoggingOffWaitsForNothingAndWritesNothing)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString path = home() + QStringLiteral("/Library/Caches/thing");
    ASSERT_TRUE(makeFile(path));
    // Off for the opening alone and on again before the close. The references that come back can
    // still be waited on and closed, so a remover needs no separate path for the case without a
    // log.
    NSUserDefaultsSettings::setLogRemovedFiles(false);
    const auto references = VQLog::shared().beginLogForRemoveItemsInOrder(
        Items { std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes }) });
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    references->waitBeforeTouching(0);
    ASSERT_TRUE(removeEntry(path));
    VQLog::shared().endLog(references);
    expectNoLogWritten();
}

TEST_F(RemoveLogTest, RunsThatMustLeaveNoLog)
{
    const auto notes = std::make_shared<TestApp>(kNotes);
    const QString path = home() + QStringLiteral("/Library/Caches/thing");
    // A folder the run left in place, named with a trailing slash.
    const QString folder = home() + QStringLiteral("/Library/Caches/folder in place");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The item is made by a function so that each case builds its own when its turn comes. The two
    // flags choose whether logging is on at opening and whether the file is really deleted in
    // between.
    struct Case {
        const char* name;
        bool loggingAtOpening;
        bool removeFile;
        std::function<std::shared_ptr<UnifiedRemoveItem>()> item;
    };
    const std::vector<Case> cases {
        { "logging off at opening, on at closing", false, true,
            [&] {
                return std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes });
            } },
        { "nothing removed", true, false,
            [&] {
                return std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> { notes });
            } },
        { "related file of no application", true, true,
            [&] { return std::make_shared<TestRelatedFile>(path, std::vector<std::shared_ptr<AppsContainer>> {}); } },
        { "row removed by something else", true, true, [&] { return rowOfOtherDelegate(path); } },
        { "row of no application", true, true, [&] { return rowOfApplication(path, QString()); } },
        { "another kind of item", true, true, [&] { return std::make_shared<OtherRemover>(); } },
        { "folder in place named with a trailing slash", true, false,
            [&] {
                return std::make_shared<TestRelatedFile>(
                    folder + QLatin1Char('/'), std::vector<std::shared_ptr<AppsContainer>> { notes });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the file back if an earlier case has deleted it, so that each case starts with the
        // file in place.
        ASSERT_TRUE(makeFile(path));
        NSUserDefaultsSettings::setLogRemovedFiles(c.loggingAtOpening);
        VQLog::shared().beginLogForRemoveItems(Items { c.item() });
        // Switched on before the close in each case. The first case depends on it: a log that was
        // not wanted at opening must not appear because the setting has changed since.
        NSUserDefaultsSettings::setLogRemovedFiles(true);
        if (c.removeFile) {
            ASSERT_TRUE(removeEntry(path));
        }
        VQLog::shared().endLog();
    }
    // One check after the loop is enough, since a log written by any of the cases would still be
    // in the folder.
    expectNoLogWritten();
}

TEST_F(RemoveLogTest, OpeningANewLogWritesTheOpenOneFirst)
{
    const QString first = home() + QStringLiteral("/Library/Caches/first");
    const QString second = home() + QStringLiteral("/Library/Caches/second");
    ASSERT_TRUE(makeFile(first));
    ASSERT_TRUE(makeFile(second));
    // An item takes its reference when it is made, so the group has to be built while its file
    // still exists.
    const auto group = [](const QString& path) {
        auto logGroup = std::make_shared<VQLogGroup>(kNotes);
        logGroup->cacheItem(std::make_shared<VQLogItem>(path));
        return logGroup;
    };
    VQLog::shared().beginLogOfGroups({ group(first) });
    ASSERT_TRUE(removeEntry(first));
    // There is no close between the two openings. The second one has to close the first log
    // itself, or the deletion of the first file would go unrecorded.
    VQLog::shared().beginLogOfGroups({ group(second) });
    ASSERT_TRUE(waitForLogs(1));
    EXPECT_TRUE(readLog(logFiles().first()).contains("Caches\\/first"));
    EXPECT_FALSE(readLog(logFiles().first()).contains("Caches\\/second"));
    // The second log is the open one now and can be asked for its group. Its file is still in
    // place, and the fixture closes the log after the case.
    EXPECT_EQ(VQLog::shared().groupWithIdentifier(kNotes)->getItems().count(second), 1u);
}

namespace {

// Enough records that writing them takes far longer than ending a process.
constexpr int kRecordsAtExit = 20000;

QString cachePathNumber(int number)
{
    return home() + QStringLiteral("/Library/Caches/com.example.notes/file ") + QString::number(number);
}

} // namespace

// Run only by the test below, in a process of its own: saves a large log and
// ends the process at once.
TEST(RemoveLogAtExit, DISABLED_SavesALargeLogAndEnds)
{
    VQLog::shared(); // its factory makes the removal logs
    LogManager& manager = LogManager::shared();
    manager.beginLog();
    const auto log = manager.getCurrentLog();
    ASSERT_TRUE(log);
    for (int number = 0; number < kRecordsAtExit; ++number) {
        LogConfigurator record;
        record.path = cachePathNumber(number);
        // With this set a record consists of the path alone, so the files do not have to exist.
        record.saveOnlyPathData = true;
        log->inGroupWithIdFileRemovedWithConfigurator(kNotes, record);
    }
    // Hands the log to the queue, after which the test and its process end. Nothing here waits for
    // the writing, as the parent test is about what happens then.
    manager.endLog();
}

TEST_F(RemoveLogTest, ALogSavedAsTheProcessEndsIsWrittenWhole)
{
    const QStringList before = logFiles();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same program again with a filter for the one test, and with the switch that lets
    // a disabled test run.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=RemoveLogAtExit.DISABLED_SavesALargeLogAndEnds"),
            QStringLiteral("--gtest_also_run_disabled_tests") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    // The child writes into the same folder, so its log is found by taking away the names that
    // were there before.
    QStringList written = logFiles();
    for (const QString& name : before)
        written.removeAll(name);
    ASSERT_EQ(written.size(), 1) << output.toStdString();
    QJsonParseError error {};
    // A log cut off in the middle would not parse, so this already catches an unfinished write.
    // The count and the two ends below catch lost or reordered records.
    const QJsonDocument document = QJsonDocument::fromJson(readLog(written.first()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray removed = document.object()[QStringLiteral("changes")]
                                   .toObject()[kNotes]
                                   .toObject()[QStringLiteral("removed")]
                                   .toArray();
    ASSERT_EQ(removed.size(), kRecordsAtExit);
    EXPECT_EQ(removed.first().toString(), cachePathNumber(0));
    // The records keep the order in which they were added. Sorted as text, "file 9999" would come
    // last and not "file 19999".
    EXPECT_EQ(removed.last().toString(), cachePathNumber(kRecordsAtExit - 1));
}

// However the paths come (in order, backwards, one again, one between two
// added before), a group holds one item a path, in the order of the paths.
TEST(RemoveLogRecords, AGroupKeepsOneItemAPathInTheOrderOfThePaths)
{
    const std::vector<QStringList> orders {
        { "/A/a", "/A/b", "/A/c", "/A/d" },
        { "/A/d", "/A/c", "/A/b", "/A/a" },
        { "/A/a", "/A/c", "/A/b", "/A/c", "/A/a", "/A/d" },
        { "/A/b", "/A/d", "/A/a", "/A/c", "/A/b/x" },
    };
    for (const QStringList& order : orders) {
        SCOPED_TRACE(order.join(QLatin1Char(' ')).toStdString());
        VQLogGroup group(kNotes);
        // Remembers the item each path got first. A repeated path has to give back the same
        // pointer, even after other items were put in front of it or behind it.
        QMap<QString, VQLogItem*> first;
        for (const QString& path : order) {
            VQLogItem* item = group.itemAtPathOrAdd(path, Platform::FileReference());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getSourcePath(), path);
            if (!first.contains(path))
                first.insert(path, item);
            EXPECT_EQ(item, first.value(path));
        }
        QStringList listed;
        for (const VQLogItem* item : group.itemsInOrder())
            listed.append(item->getSourcePath());
        // The map hands out its keys sorted and once each, which is exactly the order and the set
        // the group is held to. In the last list /A/b/x belongs between /A/b and /A/c.
        EXPECT_EQ(listed, QStringList(first.keys()));
    }
}

TEST(RemoveLogRecords, AGroupOfThousandsRecordsEachFileAsItEndedInTheOrderOfThePaths)
{
    // Files removed, moved to the Trash and left in place, interleaved:
    // thousands of them are recorded on several threads.
    const QString folder = home() + QStringLiteral("/Library/Caches/com.example.many");
    VQLogGroup group(kNotes);
    QStringList paths;
    for (int index = 0; index < 2600; ++index) {
        // Padded to four digits, so that the order of the paths is the order of the numbers: "file
        // 0010" comes after "file 0009".
        const QString path = folder + QStringLiteral("/file %1").arg(index, 4, 10, QLatin1Char('0'));
        ASSERT_TRUE(makeFile(path));
        paths.append(path);
        group.cacheItem(std::make_shared<VQLogItem>(path));
    }
    QMap<QString, QString> trashed;
    for (int index = 0; index < paths.size(); ++index) {
        if (index % 3 == 0) {
            ASSERT_TRUE(removeEntry(paths[index]));
        } else if (index % 3 == 1) {
            QString moved;
            // Keeps the place the file really got, as its name in the Trash need not be the one it
            // had.
            ASSERT_TRUE(Platform::Trash::trashItemAtPath(paths[index], &moved, nullptr));
            trashed[paths[index]] = moved;
        }
    }
    const std::vector<Log::FileRecord> records = group.removedRecords();
    // Of 2600 files 866 stay in place, those whose number leaves 2 when divided by 3. That leaves
    // 867 deleted and 867 trashed files, 1734 records.
    ASSERT_EQ(records.size(), std::size_t(paths.size() - paths.size() / 3));
    std::size_t at = 0;
    for (int index = 0; index < paths.size(); ++index) {
        if (index % 3 == 2)
            continue;
        // Stops the test before the index runs past the end of the records.
        ASSERT_LT(at, records.size());
        const Log::FileRecord& record = records[at++];
        EXPECT_EQ(record.configurator.path, paths[index]);
        EXPECT_TRUE(record.configurator.saveOnlyPathData);
        if (index % 3 == 0) {
            EXPECT_EQ(record.kind, Log::FileRecord::Kind::Removed) << index;
            EXPECT_TRUE(record.newPath.isEmpty()) << index;
        } else {
            EXPECT_EQ(record.kind, Log::FileRecord::Kind::MovedToTrash) << index;
            EXPECT_EQ(record.newPath, trashed.value(paths[index])) << index;
        }
    }
    // Clears away the third of the files that was left in place, together with the folder.
    ASSERT_TRUE(removeEntry(folder));
}

// While a removal goes on, a file it removed settles once it is found
// where our own moves took it: what happens to it afterwards does not
// change its record. Anything else is looked at again when the log closes.
TEST(RemoveLogSettling, OnlyAFileOurMovesTookElsewhereSettlesAndKeepsItsPlace)
{
    const QString folder = home() + QStringLiteral("/Library/Caches/com.example.settling");
    const QString moved = folder + QStringLiteral("/moved");
    const QString deleted = folder + QStringLiteral("/deleted");
    const QString stays = folder + QStringLiteral("/stays");
    const QString movedByOthers = folder + QStringLiteral("/moved by others");
    for (const QString& path : { moved, deleted, stays, movedByOthers })
        ASSERT_TRUE(makeFile(path));
    // The items are made while their files exist, apart from the one that never had a file. What
    // happens afterwards is judged against this moment.
    VQLogItem movedItem(moved);
    VQLogItem deletedItem(deleted);
    VQLogItem staysItem(stays);
    VQLogItem movedByOthersItem(movedByOthers);
    VQLogItem neverThere(folder + QStringLiteral("/never there"));
    QString inTrash;
    ASSERT_TRUE(Platform::Trash::trashItemAtPath(moved, &inTrash, nullptr));
    ASSERT_TRUE(removeEntry(deleted));
    // Moved with a plain rename and not through the Trash, so nothing tells the log where the file
    // went, and its item has to stay open.
    ASSERT_TRUE(QFile::rename(movedByOthers, folder + QStringLiteral("/elsewhere")));

    Platform::FileReference::Resolver resolver;
    // True means that the item has settled with this call, so that a caller can build its record
    // at that moment. A second call gives false because there is nothing new.
    EXPECT_TRUE(movedItem.settle(resolver));
    EXPECT_FALSE(movedItem.settle(resolver)) << "settles once";
    EXPECT_FALSE(deletedItem.settle(resolver)) << "gone, but not by a move: looked at when the log closes";
    EXPECT_FALSE(staysItem.settle(resolver));
    EXPECT_FALSE(movedByOthersItem.settle(resolver));
    EXPECT_TRUE(neverThere.settle(resolver)) << "a file that was never there never counts";
    std::optional<Log::FileRecord> record;
    EXPECT_FALSE(deletedItem.takeSettledRecord(&record));
    EXPECT_FALSE(staysItem.takeSettledRecord(&record));
    // The return value says whether the item has settled, and the record is a separate answer. A
    // file that was never there has settled but has nothing to record, so the call gives true and
    // the record stays empty.
    EXPECT_TRUE(neverThere.takeSettledRecord(&record));
    EXPECT_FALSE(record.has_value());
    // The record is built and kept while the file can still be found in the Trash. After the next
    // step it could no longer be built this way.
    movedItem.keepSettledRecord(VQLogGroup::recordOf(movedItem));

    // Someone empties the Trash before the log closes: the record is the
    // one the file settled with.
    ASSERT_TRUE(removeEntry(inTrash));
    ASSERT_TRUE(movedItem.takeSettledRecord(&record));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->kind, Log::FileRecord::Kind::MovedToTrash);
    EXPECT_EQ(record->configurator.path, moved);
    EXPECT_EQ(record->newPath, inTrash);
    // The item goes on naming the place it settled with, although nothing is there any more.
    EXPECT_EQ(movedItem.pathInTrash(), inTrash);
    // Forgotten, the file is looked at again: it is gone now.
    movedItem.clearCache();
    EXPECT_FALSE(movedItem.takeSettledRecord(&record));
    // Looks at the disk afresh. The file is no longer in the Trash, so it now counts as removed,
    // with no path in the Trash.
    movedItem.lookAgain(resolver);
    EXPECT_TRUE(movedItem.isRemoved());
    EXPECT_TRUE(movedItem.pathInTrash().isEmpty());
    ASSERT_TRUE(removeEntry(folder));
}

} // namespace RemoveLogTestFile
