/*
 * Checks the tab that decides how files are removed: three boxes that store each click at once,
 * and the button that shows the log folder. The boxes are run from one table that pairs each
 * button with its key and its getter. The log folder is followed from missing, to present, to a
 * desktop that can't show it. A recording opener stands in for the desktop's file manager and can
 * be told to refuse.
 */
#include "Views/Preferences/PreferencesFixture.h"

#include "Views/Support/RunnerScope.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/VQLog.h"
#include "RecordingOpener.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesRemoveView.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

namespace PreferencesRemoveTestFile {

namespace {

class PreferencesRemoveTest : public PreferencesFixture::PreferencesTest {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp(), which opens the window. Nothing follows that call, so no
        // check for a fatal failure is needed here.
        Platform::URLOpener::setShared(opener);
        PreferencesTest::SetUp();
    }
    void TearDown() override { Platform::URLOpener::setShared(nullptr); }

    PreferencesRemoveView& remove() const { return *mainView().removeView(); }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

// A box, the key it stores under and how the setting reads it.
struct Box {
    const char* name;
    // Pointers to the view's getter and to the setting's reader let one loop cover all the boxes.
    // A new box needs just a row in the table.
    PreferencesCheckboxButton* (PreferencesRemoveView::*box)() const;
    const char* key;
    bool (*setting)();
    bool firstRun;
};
// The keys are written as they are stored and don't follow the getters' names; the last has no
// "KEY_" at all. Changing one here or in the settings would cut users off from their saved choice.
const Box kBoxes[] = {
    { "remove permanently", &PreferencesRemoveView::removePermanentlyButton, "KEY_removeFilesPermanently",
        &NSUserDefaultsSettings::removeFilesPermanently, false },
    { "log removed files", &PreferencesRemoveView::logRemovedButton, "KEY_logRemovedFiles",
        &NSUserDefaultsSettings::logRemovedFiles, true },
    { "confirmation", &PreferencesRemoveView::showSuccessfulRemoveWindowButton, "showSuccessfullRemoveWindow",
        &NSUserDefaultsSettings::showSuccessfulRemoveWindow, true },
};

} // namespace

TEST_F(PreferencesRemoveTest, TheThreeBoxesShowTheFirstRunAndStoreEachClickAtOnce)
{
    pressTab(PreferencesMainView::kRemoveTab);
    ASSERT_EQ(mainView().currentView(), &remove());
    EXPECT_EQ(remove().removePermanentlyButton()->title(), "Remove files permanently");
    EXPECT_EQ(remove().logRemovedButton()->title(), "Log removed files");
    EXPECT_EQ(
        remove().showSuccessfulRemoveWindowButton()->title(), "Show the confirmation window after successful removal");
    EXPECT_EQ(remove().removePermanentlyDescriptionTextField()->text(),
        "Enable the option to remove files instantly without moving into Trash.");
    EXPECT_EQ(remove().showLogsButton()->text(), "Show Logs");
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("preferences-remove"));

    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        PreferencesCheckboxButton* button = (remove().*box.box)();
        EXPECT_EQ(button->isOn(), box.firstRun);
        // Two clicks test both directions and leave the box as it was found: "remove permanently"
        // goes false, true, false.
        for (int click = 0; click < 2; ++click) {
            const bool before = button->isOn();
            button->click();
            EXPECT_EQ(button->isOn(), !before);
            EXPECT_EQ(box.setting(), !before);
            EXPECT_EQ(defaults().objectForKey(QString::fromLatin1(box.key)).toBool(), !before);
        }
    }
}

TEST_F(PreferencesRemoveTest, TheConfirmationBoxFollowsTheSettingChangedElsewhereWhileTheWindowIsOpen)
{
    pressTab(PreferencesMainView::kRemoveTab);
    ASSERT_TRUE(remove().showSuccessfulRemoveWindowButton()->isOn());
    // As the review screen's own box stores it.
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(false);
    // Nothing is drained or reloaded between the setter and this look, so the box has to follow
    // within the setter's own call.
    EXPECT_FALSE(remove().showSuccessfulRemoveWindowButton()->isOn());
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(true);
    EXPECT_TRUE(remove().showSuccessfulRemoveWindowButton()->isOn());
}

TEST_F(PreferencesRemoveTest, ShowLogsMakesTheMissingFolderForTheUserAloneAndOpensIt)
{
    const QString folder = VQLog::shared().logFolderPath();
    ASSERT_FALSE(folder.isEmpty());
    // The folder must not be there yet, or the first click would test opening it and not making
    // it.
    ASSERT_FALSE(QFileInfo::exists(folder));
    pressTab(PreferencesMainView::kRemoveTab);
    // With no mask, the mode seen below is the one the code asked for; a mask of 077 would turn
    // 0777 into 0700 and hide the difference. The mask belongs to the whole process, so it is put
    // back before any check can end the test.
    const mode_t previous = ::umask(0);
    remove().showLogsButton()->click();
    ::umask(previous);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The & 0777 drops the file type bits that stat() puts in the same field, leaving the
    // permissions alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(opener->foldersShown, QStringList { folder });

    // A folder that is there is opened as it is.
    ASSERT_TRUE(QFile(folder).setPermissions(
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    remove().showLogsButton()->click();
    EXPECT_EQ(opener->foldersShown, (QStringList { folder, folder }));
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    // The user opened the folder to the group, 0750, and the second click must not set it back to
    // 0700.
    EXPECT_EQ(status.st_mode & 0777, 0750u);

    // No file manager on the desktop: the tab says so.
    QStringList told;
    // Installed before the click, so that the alert is collected and doesn't wait for an answer.
    ViewsTestSupport::tellAlertsInto(told);
    opener->refuses = true;
    remove().showLogsButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !told.isEmpty(); }, 30.0));
    EXPECT_EQ(told,
        QStringList(
            { "Can’t show the folder", QStringLiteral("No file manager on this computer showed “%1”.").arg(folder) }));
}

} // namespace PreferencesRemoveTestFile
