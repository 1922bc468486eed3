// Browser extensions removed through the removal road: their folders go,
// and the browser's own files no longer name them, rewritten with every
// other key in its order (byte-compared with stored files). A file of the
// browser that cannot be parsed, or a browser that runs, leaves everything
// as it was and the extension not removed.

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ChromePluginExtItem.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/BrowserItems.h"
#include "Model/Extensions/ExtensionScan.h"
#include "Model/Extensions/FirefoxPluginExtItem.h"
#include "Model/Extensions/FirefoxPluginsCleaner.h"
#include "Model/Extensions/OperaPluginExtItem.h"
#include "Model/Extensions/OperaPluginsCleaner.h"
#include "Model/Extensions/SafariExtensionsList.h"
#include "Model/Extensions/SafariPluginExtItem.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/Extensions/V8Cleaner.h"
#include "Model/Removal/RemoveDisplayBrowserExtensionItem.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "RemovalTestSupport.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace BrowserExtensionRemovalTestFile {

using namespace SampleMacBrowsers;

namespace {

// A file that cannot be opened reads as empty, so the tests ask QFileInfo::exists where they need
// to know whether a file is there.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is fixed when the tests are compiled, from the source directory, so the stored files
// are found whatever the working directory is.
QByteArray golden(const QString& name)
{
    return contents(QStringLiteral(BRISKO_SOURCE_DIR "/tests/Removal/golden/") + name);
}

// What one try left behind, copied out of the review so that it can be checked later. rowErrors
// follows the order of the review's rows and has an empty entry for a row without an error, so its
// size is the number of rows and not of errors.
struct RemovalRun {
    int errors = 0;
    bool fullyRemoved = false;
    std::vector<std::optional<Platform::Error>> rowErrors;
};

// Selects the items and fills a review with them.
std::shared_ptr<RemoverDisplayInfo> reviewOf(const std::vector<std::shared_ptr<GenericExtItem>>& items)
{
    // The review is filled from the current selection and not from this list, so the items have to
    // be selected first; the access object is opened for changes before it is applied.
    for (const auto& item : items) {
        auto access = SelectionAccess::initWithSelectedState(true, nullptr);
        access->allowToChangeSelection();
        item->applySelectionStateWithAccess(access);
    }
    // Work that selecting has put on the main queue is run before the selection is read.
    EXPECT_TRUE(TestSupport::drainMainQueue());
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(
        job, TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo());
    // Equal counts show that nothing selected earlier slipped into the review and that no item was
    // left out.
    EXPECT_EQ(job->items().size(), items.size());
    for (const auto& row : job->items())
        EXPECT_TRUE(std::dynamic_pointer_cast<RemoveDisplayBrowserExtensionItem>(row)) << "one row per extension";
    return job;
}

// Removes the review to the Trash.
RemovalRun removeThrough(const std::shared_ptr<RemoverDisplayInfo>& job)
{
    RemovalRun run;
    job->checkPosibilityOfRemoveWithListener(nullptr);
    // The check goes on after the call returns, and the removal has to wait until it says yes. The
    // short interval set in SetUp keeps this wait small.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));
    // A plain object is enough to stand for the main window. It is declared here so that it lives
    // until the removal has ended.
    QObject window;
    job->removeWithMainWindow(&window);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 90.0));
    // The results are read after the main queue has run dry, so that updates of the rows still
    // waiting there are counted.
    EXPECT_TRUE(TestSupport::drainMainQueue());
    run.errors = int(job->getCountOfErrorsLastTry());
    run.fullyRemoved = job->isFullyRemoved();
    for (const auto& row : job->items())
        run.rowErrors.push_back(row->removeError());
    return run;
}

// Makes a new review for each call, so a second call with the same item is a new selection and a
// new check. A test that wants to try the same review again keeps it and calls removeThrough.
RemovalRun removeThroughTheReview(const std::vector<std::shared_ptr<GenericExtItem>>& items)
{
    return removeThrough(reviewOf(items));
}

// Gives each test a newly built set of browser files and a new scan of them. The tests change or
// break these files, so nothing may be carried over from one to the next.
class BrowserExtensionRemovalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        // The tests of this fixture remove to the Trash, so the setting is put back in case an
        // earlier test changed it.
        NSUserDefaultsSettings::setRemoveFilesPermanently(false);
        SampleMac mac;
        addTo(mac);
        ASSERT_TRUE(mac.build());
        // The group of extensions is shared by the tests, so it is read again from the files just
        // built; the items looked up by name afterwards belong to this scan.
        ASSERT_TRUE(ExtensionScan::refresh(BrowserItems::group()));
        // Waits until the sizes are known, so that measuring is over before a test moves or
        // deletes the folders.
        ASSERT_TRUE(ExtensionScan::waitForSizes(BrowserItems::group()));
    }
};

} // namespace

TEST_F(BrowserExtensionRemovalTest, AChromeExtensionLeavesItsProfileAndItsPreferences)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    const auto ruler = BrowserItems::named<ChromePluginExtItem>("Page Ruler");
    ASSERT_TRUE(tidy && ruler);
    // Asked for while the extension is still there; the same list then serves to check that the
    // folders are gone.
    const QStringList folders = BrowserItems::relatedPaths(*tidy);
    ASSERT_EQ(folders.size(), 4);
    const QString preferences = chromeDefaultProfile() + "/Preferences";
    const QString secure = chromeDefaultProfile() + "/Secure Preferences";

    const RemovalRun run = removeThroughTheReview({ tidy });
    EXPECT_EQ(run.errors, 0);
    EXPECT_TRUE(run.fullyRemoved);
    for (const QString& folder : folders)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    // Exactly its folders: the other extension and the profile's own stay.
    for (const QString& kept : BrowserItems::relatedPaths(*ruler))
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    // The folder that holds the settings of several extensions is the profile's own and stays,
    // though one extension's part of it goes.
    EXPECT_TRUE(QFileInfo::exists(chromeDefaultProfile() + "/Local Extension Settings"));
    // Compared byte for byte, so a changed order of keys or a different spacing would fail as well
    // as a leftover entry.
    EXPECT_EQ(contents(preferences), golden("chrome-Preferences-without-tab-tidy.json"));
    EXPECT_EQ(contents(secure), golden("chrome-Secure-Preferences-without-tab-tidy.json"));
    // For a file of the current user Qt reports the owner's rights twice, as Owner and as User, so
    // these four flags together mean mode 0600. A rewrite that made a new file with default rights
    // would add group or others.
    EXPECT_EQ(QFileInfo(preferences).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "the file keeps its mode";
    EXPECT_FALSE(BrowserItems::group()->hasItem(tidy));
    EXPECT_TRUE(BrowserItems::group()->hasItem(ruler));
}

TEST_F(BrowserExtensionRemovalTest, AProfileFileThatCannotBeParsedLeavesEverythingAsItWas)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy);
    const QString preferences = chromeDefaultProfile() + "/Preferences";
    // The first 200 bytes end in the middle of the document, with its braces still open, so it is
    // no longer valid JSON.
    const QByteArray broken = contents(preferences).left(200);
    {
        QFile file(preferences);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
    }
    const QStringList folders = BrowserItems::relatedPaths(*tidy);
    const RemovalRun run = removeThroughTheReview({ tidy });
    EXPECT_EQ(run.errors, 1);
    EXPECT_FALSE(run.fullyRemoved);
    ASSERT_EQ(run.rowErrors.size(), 1u);
    ASSERT_TRUE(run.rowErrors[0]);
    // The error carries the path of the file that stood in the way, which tells it apart from a
    // failure to delete one of the folders.
    EXPECT_EQ(run.rowErrors[0]->userInfo().value(Platform::Error::FilePathKey).toString(), preferences);
    EXPECT_EQ(contents(preferences), broken);
    // The folders are still there, so the file has to be read before the first of them is moved.
    // Otherwise the extension would be half removed, with its browser still naming it.
    for (const QString& folder : folders)
        EXPECT_TRUE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_TRUE(BrowserItems::group()->hasItem(tidy));
}

// A profile file larger than any a browser writes is not read (its parsed
// document would take about twenty times its size): the extension is not
// removed, and nothing is.
TEST_F(BrowserExtensionRemovalTest, AProfileFileLargerThanABrowserWritesLeavesEverythingAsItWas)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy);
    const QString preferences = chromeDefaultProfile() + "/Preferences";
    QByteArray large = contents(preferences);
    // The new key goes right behind the first brace and ends with a comma, so the rest of the
    // document follows unchanged. Its value alone is as long as the limit, which puts the whole
    // file above it.
    large.insert(large.indexOf('{') + 1, "\"padding\":\"" + QByteArray(BrowserFiles::kMaximumFileSize, 'x') + "\",");
    {
        QFile file(preferences);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(large);
    }
    // The padded text is still valid JSON, so the refusal below comes from the size and not from a
    // parsing error.
    ASSERT_TRUE(BrowserFiles::parseJson(large));
    const QStringList folders = BrowserItems::relatedPaths(*tidy);
    const RemovalRun run = removeThroughTheReview({ tidy });
    EXPECT_EQ(run.errors, 1);
    ASSERT_EQ(run.rowErrors.size(), 1u);
    ASSERT_TRUE(run.rowErrors[0]);
    EXPECT_EQ(run.rowErrors[0]->userInfo().value(Platform::Error::FilePathKey).toString(), preferences);
    EXPECT_EQ(contents(preferences), large);
    for (const QString& folder : folders)
        EXPECT_TRUE(QFileInfo::exists(folder)) << folder.toStdString();
}

TEST_F(BrowserExtensionRemovalTest, ARunningBrowsersFilesAreNotRewritten)
{
    // The bundle gets Chrome's identifier and name, so a program started from it counts as the
    // running browser.
    const QString executable = RemovalTest::makeApplication(
        SampleMac::expandPath("~/Applications/Google Chrome.app"), "com.google.Chrome", "Google Chrome");
    RemovalTest::RunningProgram chrome(executable);
    ASSERT_TRUE(chrome.isRunning());
    const auto ruler = BrowserItems::named<ChromePluginExtItem>("Page Ruler");
    ASSERT_TRUE(ruler);
    const QString preferences = chromeDefaultProfile() + "/Preferences";
    const QByteArray before = contents(preferences);
    // The user is asked to quit Chrome, and goes on without quitting it.
    QStringList asked;
    Platform::ModalRunner::setAlertAnswererForTesting([&asked](const Platform::Alert& alert) {
        asked << alert.messageText;
        return std::optional(Platform::ModalRunner::AlertAnswer::clicking("Continue"));
    });
    const RemovalRun run = removeThroughTheReview({ ruler });
    // Taken away again at once, because the answerer writes into the local list and is set for the
    // whole process.
    Platform::ModalRunner::setAlertAnswererForTesting({});
    // value(0) gives an empty text when no question was asked, so that case fails here as a plain
    // mismatch.
    EXPECT_EQ(asked.value(0), "Web browser \u201cGoogle Chrome\u201d needs to be closed before Extensions removal");
    EXPECT_EQ(run.errors, 1);
    EXPECT_EQ(contents(preferences), before);
    // If the item had no paths, value(0) would be an empty path, which does not exist, and the
    // check would fail too.
    EXPECT_TRUE(QFileInfo::exists(BrowserItems::relatedPaths(*ruler).value(0)));
}

TEST_F(BrowserExtensionRemovalTest, OperaLosesItsBackupAndItsSettingsEntry)
{
    const auto notes = BrowserItems::named<OperaPluginExtItem>("Sticky Notes");
    ASSERT_TRUE(notes);
    const QStringList folders = BrowserItems::relatedPaths(*notes);
    const RemovalRun run = removeThroughTheReview({ notes });
    EXPECT_EQ(run.errors, 0);
    for (const QString& folder : folders)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    // The backup is deleted as a whole, while Preferences is edited and keeps its other keys.
    EXPECT_FALSE(QFileInfo::exists(operaFolder() + "/Preferences.backup"));
    EXPECT_EQ(contents(operaFolder() + "/Preferences"), golden("opera-Preferences-without-sticky-notes.json"));
}

TEST_F(BrowserExtensionRemovalTest, FirefoxAndSafariListsLoseTheRemovedEntriesOnly)
{
    const auto stash = BrowserItems::named<FirefoxPluginExtItem>("Tab Stash");
    const auto coupon = BrowserItems::named<SafariPluginExtItem>("Coupon Finder");
    ASSERT_TRUE(stash && coupon);
    const QString addons = firefoxProfile() + "/addons.json";
    // A second Firefox profile. The extension is removed from the first one, and this file has to
    // stay the same to the byte.
    const QString other
        = SampleMac::expandPath("~/Library/Application Support/Firefox/Profiles/7hd02kqm.default/addons.json");
    const QByteArray otherBefore = contents(other);
    // Both extensions go in one removal, so the clean-ups of two browsers run within the same try.
    const RemovalRun run = removeThroughTheReview({ stash, coupon });
    EXPECT_EQ(run.errors, 0);
    EXPECT_FALSE(QFileInfo::exists(firefoxProfile() + "/extensions/" + kFirefoxTabs + ".xpi"));
    EXPECT_FALSE(QFileInfo::exists(firefoxProfile() + "/browser-extension-data/" + kFirefoxTabs));
    EXPECT_EQ(contents(addons), golden("firefox-addons-without-tab-stash.json"));
    EXPECT_EQ(contents(other), otherBefore);

    // The second of three entries went; the others stay in their order, and
    // the list stays a binary property list as Safari wrote it.
    const QByteArray safari = contents(SafariExtensionsList::extensionsPlistPath());
    // These eight bytes open a binary property list; an XML one would begin differently although
    // it could hold the same entries.
    EXPECT_TRUE(safari.startsWith("bplist00"));
    const auto list = Platform::PropertyList::fromData(safari);
    ASSERT_TRUE(list);
    QStringList names;
    for (const QVariant& entry : list->toMap().value("Installed Extensions").toList())
        names << entry.toMap().value("Archive File Name").toString();
    EXPECT_EQ(names, (QStringList { "Read Later.safariextz", "Word Count.safariextz" }));
    // A key beside the list of extensions is still there, so the file was edited and not built
    // anew from the entries alone.
    EXPECT_TRUE(list->toMap().contains("Available Updates"));
    EXPECT_FALSE(QFileInfo::exists(safariExtensionsFolder() + "/Old/Coupon Finder.safariextz"));
}

namespace {

// The browser, or anyone, writes its file again: a key of its own on top.
void writeMeanwhile(const QString& path)
{
    const QByteArray before = contents(path);
    QByteArray after;
    // The first bytes tell a binary property list from JSON, so one helper serves the files of the
    // different browsers.
    if (before.startsWith("bplist")) {
        QVariantMap list = Platform::PropertyList::fromData(before)->toMap();
        list.insert("Written Meanwhile", true);
        after = Platform::PropertyList::toData(list, Platform::PropertyList::Format::Binary);
    } else {
        after = before;
        // Puts text in and leaves the rest alone: {"a":1} becomes
        // {"written_meanwhile":true,"a":1}. The comma needs a key to follow, so the object must
        // not be empty.
        after.insert(after.indexOf('{') + 1, "\"written_meanwhile\":true,");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(after);
}

// The counterpart of writeMeanwhile. For JSON it looks for the exact text without a space after
// the colon, so it also expects the clean-up to write the key back in that compact form.
bool holdsWhatWasWrittenMeanwhile(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist"))
        return Platform::PropertyList::fromData(bytes)->toMap().value("Written Meanwhile") == QVariant(true);
    return bytes.contains("\"written_meanwhile\":true");
}

} // namespace

// Each extension's clean-up edits its browser's file as it is then: what
// the browser wrote while the removal ran (it may have been started and
// quit) stays, and the extension is gone from the file at once, not when
// the try ends with what the file held when the try began.
TEST_F(BrowserExtensionRemovalTest, EachCleanUpEditsTheBrowsersFileAsItIsThen)
{
    const QString safariId = "com.couponfinder.safari-QWE456RTY1";
    auto& chrome = V8Cleaner::shared();
    chrome.resetFields();
    // The cleaners are shared objects that hold state for the length of a try, so both are emptied
    // before the first case.
    FirefoxPluginsCleaner::resetShared();
    // One row per file, with the two steps a removal takes: prepare, before the extension's files
    // go, and clean, after them. An empty result means success. For Safari both steps are one
    // function, told apart by its last argument.
    const struct {
        const char* browser;
        QString path;
        QByteArray identifier;
        std::function<std::optional<Platform::Error>()> prepare;
        std::function<std::optional<Platform::Error>()> clean;
    } cases[] = {
        { "Chrome", chromeDefaultProfile() + "/Preferences", kTabTidy.toUtf8(),
            [&] {
                return chrome.preparePreferences(
                    chromeDefaultProfile() + "/Preferences", BrowserPluginExtItemTypeChrome);
            },
            [&] {
                return chrome.cleanPreferencesForExtensionWithId(
                    kTabTidy, chromeDefaultProfile() + "/Preferences", BrowserPluginExtItemTypeChrome);
            } },
        { "Chrome's secure", chromeDefaultProfile() + "/Secure Preferences", kTabTidy.toUtf8(),
            [&] {
                return chrome.prepareSecurePreferences(
                    chromeDefaultProfile() + "/Secure Preferences", BrowserPluginExtItemTypeChrome);
            },
            [&] {
                return chrome.cleanSecurePreferencesForExtensionWithId(
                    kTabTidy, chromeDefaultProfile() + "/Secure Preferences", BrowserPluginExtItemTypeChrome);
            } },
        { "Firefox", firefoxProfile() + "/addons.json", kFirefoxTabs.toUtf8(),
            [] { return FirefoxPluginsCleaner::shared()->prepare(); },
            [] { return FirefoxPluginsCleaner::shared()->removeOccurancesOfAddonWithId(kFirefoxTabs); } },
        { "Safari", SafariExtensionsList::extensionsPlistPath(), safariId.toUtf8(),
            [&] { return SafariExtensionsList::removeBundleIdentifier(safariId, false); },
            [&] { return SafariExtensionsList::removeBundleIdentifier(safariId, true); } },
    };
    for (const auto& c : cases) {
        // The extension has to be in the file at the start, or its absence afterwards would prove
        // nothing.
        ASSERT_TRUE(contents(c.path).contains(c.identifier)) << c.browser;
        EXPECT_FALSE(c.prepare()) << c.browser;
        // Falls between the two steps on purpose. A clean-up that wrote out what prepare had read
        // would lose the key added here.
        writeMeanwhile(c.path);
        EXPECT_FALSE(c.clean()) << c.browser;
        const QByteArray after = contents(c.path);
        // Looked at straight after the clean-up and before any reset, so a change held back until
        // the end of the try would fail.
        EXPECT_FALSE(after.contains(c.identifier)) << c.browser;
        EXPECT_TRUE(holdsWhatWasWrittenMeanwhile(after)) << c.browser;
    }
    // The end of the try writes nothing more.
    const QByteArray written = contents(chromeDefaultProfile() + "/Preferences");
    chrome.resetIfNeeded();
    FirefoxPluginsCleaner::resetShared();
    // Had the reset put back a copy kept since the beginning, the extension or the older text
    // would have returned here.
    EXPECT_EQ(contents(chromeDefaultProfile() + "/Preferences"), written);
    EXPECT_FALSE(chrome.needToReset());
}

// A browser started once the removal was under way keeps its file as it is
// and its extension is not removed, with what the user can do about it;
// Opera's backup, which would bring the extension back, stays with it.
TEST_F(BrowserExtensionRemovalTest, ABrowserStartedDuringTheRemovalKeepsItsFileAndTheExtensionFails)
{
    V8Cleaner::shared().resetFields();
    const QString preferences = operaFolder() + "/Preferences";
    const QString backup = operaFolder() + "/Preferences.backup";
    const QByteArray before = contents(preferences);
    // Succeeds because Opera does not run yet. The browser is started after this, so it is the
    // second step that has to notice it.
    EXPECT_FALSE(OperaPluginsCleaner::shared().prepareCleanExtensionWithId(kOperaNotes));
    const QString executable = RemovalTest::makeApplication(
        SampleMac::expandPath("~/Applications/Opera.app"), "com.operasoftware.Opera", "Opera");
    RemovalTest::RunningProgram opera(executable);
    ASSERT_TRUE(opera.isRunning());
    const auto failure = OperaPluginsCleaner::shared().cleanExtensionWithId(kOperaNotes);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->localizedDescription().startsWith("Quit Opera and try again"))
        << failure->localizedDescription().toStdString();
    EXPECT_EQ(failure->userInfo().value(Platform::Error::FilePathKey).toString(), preferences);
    EXPECT_EQ(contents(preferences), before);
    EXPECT_TRUE(QFileInfo::exists(backup));
    V8Cleaner::shared().resetIfNeeded();
    // The end of the try leaves the file alone as well, though its clean-up failed halfway through
    // the removal.
    EXPECT_EQ(contents(preferences), before);
}

// A file of the browser that cannot be rewritten once the extension's files
// are gone (here its folder is closed to writing) fails the extension, which
// stays listed; the next try, once the folder is open again, has the
// browser forget it and removes it.
TEST_F(BrowserExtensionRemovalTest, AFileThatCannotBeRewrittenFailsTheExtensionUntilATryRewritesIt)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy);
    const QString profile = chromeDefaultProfile();
    const QString preferences = profile + "/Preferences";
    const QByteArray before = contents(preferences);
    const QStringList folders = BrowserItems::relatedPaths(*tidy);
    // The rights are remembered so that the second half of the test can put back exactly these.
    const QFileDevice::Permissions open = QFileInfo(profile).permissions();
    // Mode 0500: the folder can be entered and its files read, but nothing can be created or
    // replaced directly in it. The extension's own folders lie deeper, in folders that stay
    // writable, so they can still go.
    ASSERT_TRUE(QFile::setPermissions(profile, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    const RemovalRun closed = removeThroughTheReview({ tidy });
    EXPECT_EQ(closed.errors, 1);
    EXPECT_FALSE(closed.fullyRemoved);
    ASSERT_EQ(closed.rowErrors.size(), 1u);
    ASSERT_TRUE(closed.rowErrors[0]);
    EXPECT_EQ(closed.rowErrors[0]->userInfo().value(Platform::Error::FilePathKey).toString(), preferences);
    EXPECT_TRUE(closed.rowErrors[0]->localizedDescription().endsWith("Quit Google Chrome and try again"))
        << closed.rowErrors[0]->localizedDescription().toStdString();
    // Here the files are gone although the extension failed, unlike with a file that cannot be
    // parsed: Preferences could be read when the try began, and the trouble shows when it is
    // written.
    for (const QString& folder : folders)
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_EQ(contents(preferences), before);
    EXPECT_TRUE(BrowserItems::group()->hasItem(tidy));
    EXPECT_FALSE(tidy->isRemoved()) << "its browser still names it";

    ASSERT_TRUE(QFile::setPermissions(profile, open));
    // The folders are already gone, so what this try has left to do is the browser's file. The
    // item still has to be accepted into a new review for that.
    const RemovalRun reopened = removeThroughTheReview({ tidy });
    EXPECT_EQ(reopened.errors, 0);
    EXPECT_TRUE(reopened.fullyRemoved);
    EXPECT_EQ(contents(preferences), golden("chrome-Preferences-without-tab-tidy.json"));
    EXPECT_FALSE(BrowserItems::group()->hasItem(tidy));
}

// The review finds an extension's files gone (removed elsewhere) while its
// browser's file cannot be rewritten: the extension is not removed, with
// what the user can do about it, until a try has its browser forget it.
TEST_F(BrowserExtensionRemovalTest, AnExtensionFoundGoneIsNotRemovedWhileItsBrowserStillNamesIt)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy);
    const QString profile = chromeDefaultProfile();
    const QString preferences = profile + "/Preferences";
    const QByteArray before = contents(preferences);
    // Made while the folders still exist, so the extension has its row before they vanish.
    const auto job = reviewOf({ tidy });
    ASSERT_EQ(job->items().size(), 1u);
    const auto row = job->items().front();
    for (const QString& folder : BrowserItems::relatedPaths(*tidy))
        ASSERT_TRUE(QDir(folder).removeRecursively()) << folder.toStdString();
    const QFileDevice::Permissions open = QFileInfo(profile).permissions();
    ASSERT_TRUE(QFile::setPermissions(profile, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    // The completion writes to this local, which is why the test waits for it before going on.
    bool checked = false;
    job->checkAlreadyRemovedItemsWithCompletion([&checked] { checked = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return checked; }, 10.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(row->isMarkedAsRemoved());
    // Finding the files gone is not enough for the row to count as removed: the check also tries
    // to have the browser forget the extension, and keeps the error when that fails.
    ASSERT_TRUE(row->removeError());
    EXPECT_EQ(row->removeError()->userInfo().value(Platform::Error::FilePathKey).toString(), preferences);
    EXPECT_TRUE(row->removeError()->localizedDescription().endsWith("and try again"))
        << row->removeError()->localizedDescription().toStdString();
    // The failed check counts as an error of the last try, though no removal was started.
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 1);
    EXPECT_FALSE(job->isFullyRemoved());
    EXPECT_EQ(contents(preferences), before);
    EXPECT_FALSE(tidy->isRemoved()) << "its browser still names it";
    EXPECT_TRUE(BrowserItems::group()->hasItem(tidy));

    ASSERT_TRUE(QFile::setPermissions(profile, open));
    // The same review is used again, so a row that failed the check must not be stuck: the next
    // try clears its error and finishes the work.
    const RemovalRun reopened = removeThrough(job);
    EXPECT_EQ(reopened.errors, 0);
    EXPECT_TRUE(reopened.fullyRemoved);
    EXPECT_EQ(contents(preferences), golden("chrome-Preferences-without-tab-tidy.json"));
    EXPECT_FALSE(BrowserItems::group()->hasItem(tidy));
}

} // namespace BrowserExtensionRemovalTestFile
