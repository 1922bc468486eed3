// The whole road of one removal in the model: a scan, a selection, the
// request of the Remove button, a job filled from it, the check, one try to
// the Trash, and what the Mac and the lists look like afterwards.

#include "Core/NSUserDefaultsSettings.h"
#include "Core/VQLog.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/TrashManager.h"
#include "RemovalFixture.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace EndToEndRemovalTestFile {

using namespace RemovalFixture;

namespace {

// Every entry below the folder with a digest of its contents, by path
// relative to the folder.
QMap<QString, QByteArray> contentsBelow(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    const QString root = QFileInfo(folder).absoluteFilePath();
    contents.insert(QStringLiteral("."), QByteArray());
    // Hidden and system entries are included, so a lost dot file shows up as a difference. Links
    // to folders are listed but not entered, because following them is not switched on.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Stays empty for folders and for files that cannot be opened; their paths are still
        // recorded.
        QByteArray digest;
        if (it.fileInfo().isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        }
        // Cutting off the root makes maps comparable after a move:
        // /Applications/Tallyho.app/Contents becomes "/Contents", and so does the same folder
        // below ~/.Trash/Tallyho.app.
        contents.insert(path.mid(root.size()), digest);
    }
    return contents;
}

// Gives one line per entry, its identifier followed by its related paths. Both the paths and the
// lines are sorted, so two scans that find the same things in another order compare equal.
QStringList describeLists()
{
    const auto manager = AppsListManager::GetInstance();
    QStringList lines;
    for (const auto& list : { manager->getList(), manager->getLeftovers() }) {
        for (const auto& item : list->getAppsWithSort(SortType::Unsorted)) {
            QStringList files = relatedPaths(item);
            files.sort();
            lines << item->domainIdentifier()->uniqueIdentifier() + QStringLiteral(": ")
                    + files.join(QStringLiteral(", "));
        }
    }
    lines.sort();
    return lines;
}

QStringList dockPaths()
{
    // A Dock list that cannot be had counts as an empty one. That is why the test first asserts
    // that the application is in the Dock before it later expects it to be absent.
    QStringList paths;
    for (const QVariant& tile : DockChanger::GetInstance().getDockApps().value_or(QVariantList()))
        paths << DockChanger::getDockAppPath(tile);
    return paths;
}

QStringList loginItemNames()
{
    QStringList names;
    for (const auto& entry : Platform::SessionLoginItemList::items())
        names << entry.displayName;
    return names;
}

// "original → name in the Trash" of every "moved to trash" entry of the
// one log written.
QStringList movedToTrashInLog()
{
    // Problems come back as text in place of entries, for example "0 logs" while nothing has been
    // written. A caller can therefore poll by comparing with the expected lines, and a failed
    // comparison shows the reason.
    const QDir folder(VQLog::shared().logFolderPath());
    const QStringList logs = folder.entryList({ QStringLiteral("*.log") }, QDir::Files);
    if (logs.size() != 1)
        return { QStringLiteral("%1 logs").arg(logs.size()) };
    QFile file(folder.filePath(logs.front()));
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("unreadable") };
    // Text that does not parse yields an empty object and so no lines, which lets a poll simply go
    // on. The entries are nested by application identifier, then by "moved to trash", then as an
    // array of path pairs.
    const QJsonObject changes = QJsonDocument::fromJson(file.readAll()).object().value("changes").toObject();
    QStringList lines;
    for (const QString& application : changes.keys()) {
        for (const QJsonValue& entry : changes.value(application).toObject().value("moved to trash").toArray()) {
            const QJsonObject moved = entry.toObject();
            lines << application + QStringLiteral(": ") + tilde(moved.value("original path").toString())
                    + QStringLiteral(" -> ") + tilde(moved.value("path in trash").toString());
        }
    }
    lines.sort();
    return lines;
}

} // namespace

TEST(EndToEndRemovalTest, AWholeApplicationGoesToTheTrashAndNothingElseChanges)
{
    RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
    // The log must be on for movedToTrashInLog to find anything, and permanent removal must be off
    // for the contents to be compared in the Trash.
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    NSUserDefaultsSettings::setRemoveFilesPermanently(false);
    ASSERT_TRUE(buildAndScan());
    const auto tallyho = application(kTallyho);
    ASSERT_TRUE(tallyho);
    const QString support = fromHome(QStringLiteral("Library/Application Support/Tallyho"));
    const QString caches = fromHome(QStringLiteral("Library/Caches/com.tallyho.mac"));
    const QString preferences = fromHome(QStringLiteral("Library/Preferences/com.tallyho.mac.plist"));
    // Taken while the files are still in place. The Trash path is later derived from the last part
    // of each key, so the four names have to differ: Tallyho.app, Tallyho, com.tallyho.mac and
    // com.tallyho.mac.plist.
    const QMap<QString, QMap<QString, QByteArray>> before { { kTallyhoBundle, contentsBelow(kTallyhoBundle) },
        { support, contentsBelow(support) }, { caches, contentsBelow(caches) },
        { preferences, contentsBelow(preferences) } };
    ASSERT_TRUE(dockPaths().contains(kTallyhoBundle));
    ASSERT_TRUE(loginItemNames().contains("Tallyho"));
    QStringList othersBefore = describeLists();
    // The closing colon limits the match to this one identifier; a line starting with
    // "bi:com.tallyho.mac.helper:" would stay in the comparison.
    othersBefore.removeIf([](const QString& line) { return line.startsWith("bi:com.tallyho.mac:"); });

    // The user selects the application whole and presses Remove.
    tallyho->dependenciesContainer()->setSelection(true);
    // The counts below are read only after the work that the selection put on the main queue has
    // run.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(TrashManager::sharedInstance()->countOfSelectedApps(), 1);
    EXPECT_EQ(TrashManager::sharedInstance()->countOfPartlySelectedApps(), 0);
    const auto request = TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo();
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(job, request);
    ASSERT_EQ(job->items().size(), 1u);
    const auto row = std::dynamic_pointer_cast<RemoveDisplayAppItem>(job->items().front());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->removeType(), RemoveDisplayAppItemRemoveTypeWholeApp);
    // No listener is passed, so the test learns the outcome by polling isPossibleToRemove while
    // the run loop turns.
    job->checkPosibilityOfRemoveWithListener(nullptr);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));

    QObject window;
    job->removeWithMainWindow(&window);
    // This wait relies on isRemoving being true by the time removeWithMainWindow returns;
    // otherwise it would end before the removal had begun. The window object is declared in the
    // test's own scope and so outlives the wait.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    flushMainQueue();

    // Every row removed, none failed.
    EXPECT_TRUE(job->isFullyRemoved());
    EXPECT_FALSE(job->isRemoveStopedLastTry());
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 0);
    // The total counts the sub rows, not the single application row that holds them.
    EXPECT_EQ(job->getTotalRemovedCountOfItems(), int64_t(row->subItems().size()));
    for (const auto& sub : row->subItems()) {
        EXPECT_TRUE(sub->isMarkedAsRemoved()) << sub->getCachedName().toStdString();
        EXPECT_FALSE(sub->removeError()) << sub->getCachedName().toStdString();
    }
    SelectedFilesGroupsByRemoveStatus status;
    status.addItemsFrom(job);
    EXPECT_TRUE(status.notRemovedItems().empty());
    EXPECT_EQ(job->getTotalRemovedSize(), job->calculateTotalSize());

    // Each file is in the Trash under its own name, byte for byte.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Only the last part of the path survives: ~/Library/Caches/com.tallyho.mac is looked for
        // at ~/.Trash/com.tallyho.mac. An item renamed because its name was taken in the Trash
        // would not be found.
        const QString inTrash = home() + QStringLiteral("/.Trash/") + QFileInfo(it.key()).fileName();
        EXPECT_FALSE(QFileInfo::exists(it.key())) << it.key().toStdString();
        EXPECT_EQ(contentsBelow(inTrash), it.value()) << inTrash.toStdString();
    }
    // The log is written on a queue of its own after the try.
    const QStringList expectedLog { "bi:com.tallyho.mac: /Applications/Tallyho.app -> ~/.Trash/Tallyho.app",
        "bi:com.tallyho.mac: ~/Library/Application Support/Tallyho -> ~/.Trash/Tallyho",
        "bi:com.tallyho.mac: ~/Library/Caches/com.tallyho.mac -> ~/.Trash/com.tallyho.mac",
        "bi:com.tallyho.mac: ~/Library/Preferences/com.tallyho.mac.plist -> ~/.Trash/com.tallyho.mac.plist" };
    // The result is ignored on purpose: after a timeout the comparison below fails and prints both
    // lists, which says more than a false would.
    Platform::RunLoop::runUntil([&] { return movedToTrashInLog() == expectedLog; }, 10.0);
    EXPECT_EQ(text(movedToTrashInLog()), text(expectedLog));
    EXPECT_FALSE(dockPaths().contains(kTallyhoBundle));
    EXPECT_FALSE(loginItemNames().contains("Tallyho"));

    // After a rescan the application is gone and nothing else changed.
    ASSERT_TRUE(scan());
    EXPECT_FALSE(application(kTallyho));
    QStringList othersAfter = describeLists();
    othersAfter.removeIf([](const QString& line) { return line.startsWith("bi:com.tallyho.mac:"); });
    EXPECT_EQ(text(othersAfter), text(othersBefore));
}

} // namespace EndToEndRemovalTestFile
