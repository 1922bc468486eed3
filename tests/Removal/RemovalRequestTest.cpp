// Removal requests and the filling of a removal job from them, over the
// real lists of a scanned Mac.

#include "ExtensionDoubles.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelection.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelectionDefinition.h"
#include "Model/Removal/TrashManager.h"
#include "RemovalFixture.h"

#include <gtest/gtest.h>

namespace RemovalRequestTestFile {

using namespace RemovalFixture;
using namespace ExtensionDoubles;

namespace {

using Definition = SpecificRemoveInfoCustomSelectionDefinition;

// Builds the input the tests hand to addCustomSelectionsThatRepresentDefinitions. With both flags
// left false the definition asks for the whole application, files shared with others included.
std::shared_ptr<Definition> definition(
    const std::shared_ptr<AppsListEntry>& item, bool withoutCommonFiles = false, bool selectForReset = false)
{
    auto made = Definition::initWithItem(item);
    made->setWithoutCommonFiles(withoutCommonFiles);
    made->setSelectForReset(selectForReset);
    return made;
}

// "identifier: path, path…" for every custom selection, paths sorted.
QStringList describe(const SpecificRemoveInfo& request)
{
    // The lines keep the order of the request's selections, and only the paths within a line are
    // sorted, so a caller expecting several applications sorts the result as well.
    QStringList lines;
    for (const auto& selection : request.customSelections()) {
        QStringList paths = pathsOf(selection->dependencies());
        paths.sort();
        lines << selection->item()->domainIdentifier()->uniqueIdentifier() + QStringLiteral(": ")
                + paths.join(QStringLiteral(", "));
    }
    return lines;
}

// Takes its list by value, so the caller's list keeps its order and a temporary can be passed
// directly.
QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// "identifier type" for every top-level row; extension rows by name.
QStringList describe(const RemoverDisplayInfo& job)
{
    // Rows stay in the job's own order, which lets a test check that applications come before
    // leftovers and extensions. In an application row the number is the remove type: 1 when
    // everything goes, 0 when only some files do.
    QStringList lines;
    job.iterateItemsWithBlock([&](const std::shared_ptr<RemoveDisplayItem>& item) {
        // Leftovers pass this cast too and are written by identifier and remove type. Only rows of
        // another class, such as extensions, reach the name and kind form.
        if (const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item))
            lines << app->getCachedId()->uniqueIdentifier() + QStringLiteral(" %1").arg(app->removeType());
        else
            lines << item->getCachedName() + QStringLiteral(" kind %1").arg(item->type());
    });
    return lines;
}

// Adds to the scanned lists one file of Tallyho that a test can turn into a shared one. Nothing is
// shared until shareTheCaches() is called.
class RemovalRequestTest : public ScannedMacTest {
protected:
    void SetUp() override
    {
        ScannedMacTest::SetUp();
        caches = relatedFile(tallyho, fromHome(QStringLiteral("Library/Caches/com.tallyho.mac")));
        // A fatal failure here keeps the test body from running, so the tests can use the file
        // without checking it again.
        ASSERT_TRUE(caches);
    }

    // Marlin claims Tallyho's caches too.
    void shareTheCaches() { ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(caches, int32_t(8))); }

    // Tallyho's caches entry. Sharing hands this same object to Marlin, so a test can recognise
    // the file under either application by comparing pointers.
    std::shared_ptr<AppDependencyItem> caches;
};

} // namespace

TEST_F(RemovalRequestTest, TheCurrentSelectionAddsTheFolderOfEveryWholeSuite)
{
    // With nothing selected the builder still returns a request, one without selections or
    // folders, and filling a job from it adds no rows.
    const auto nothing = TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo();
    EXPECT_FALSE(nothing->ignoringSelection());
    EXPECT_TRUE(nothing->customSelections().empty());
    EXPECT_TRUE(nothing->emptyFolderPathsForRemove().isEmpty());
    EXPECT_TRUE(nothing->displayRemoveDialogAnimated());
    EXPECT_FALSE(nothing->dragAndDrop());
    const auto empty = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(empty, nothing);
    EXPECT_TRUE(empty->items().empty());
    EXPECT_TRUE(empty->emptyFolderPaths().isEmpty());

    ASSERT_TRUE(pier->canRemoveCombinedPath());
    EXPECT_EQ(pier->commonPath(), kSuite);
    // Selecting the whole container is what brings the suite's common folder into the request. The
    // fill then copies the folder to the job, next to the application's own row.
    pier->dependenciesContainer()->setSelection(true);
    const auto request = TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo();
    EXPECT_EQ(request->emptyFolderPathsForRemove(), QStringList { kSuite });
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(job, request);
    EXPECT_EQ(job->emptyFolderPaths(), QStringList { kSuite });
    EXPECT_EQ(text(describe(*job)), text({ pier->domainIdentifier()->uniqueIdentifier() + " 1" }));
}

TEST_F(RemovalRequestTest, KeepingCommonFilesShowsTheOtherApplicationWithTheSharedFile)
{
    // Must come before the request is built, because the request works out the other owners of a
    // file when the definitions are added.
    shareTheCaches();
    const QStringList tallyhoPaths = sorted(relatedPaths(tallyho));

    // Only Tallyho is passed in, yet two selections come out: its own with every file, and one for
    // Marlin holding just the shared caches. The list of selected applications still names Tallyho
    // alone.
    const auto keep = SpecificRemoveInfo::init();
    keep->addCustomSelectionsThatRepresentDefinitions({ definition(tallyho) });
    EXPECT_EQ(keep->appsSelected(), SpecificRemoveInfo::Apps { tallyho });
    EXPECT_EQ(text(sorted(describe(*keep))),
        text(sorted({ "bi:com.tallyho.mac: " + tallyhoPaths.join(", "),
            "bi:com.marlin.editor: ~/Library/Caches/com.tallyho.mac" })));
    const auto info = keep->calculateDependencyInfo();
    // The shared file counts once under each application that lists it, so if Tallyho had 5 files
    // the count would be 6.
    EXPECT_EQ(info.count, tallyhoPaths.size() + 1);
    EXPECT_TRUE(info.isSizeCalculated);

    // Filled from it: Tallyho goes whole, Marlin loses only the shared
    // file, and its row says the file is shared.
    keep->setIgnoringSelection(true);
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(job, keep);
    EXPECT_EQ(text(sorted(describe(*job))), text(sorted({ "bi:com.tallyho.mac 1", "bi:com.marlin.editor 0" })));
    job->iterateItemsWithBlock([&](const std::shared_ptr<RemoveDisplayItem>& item) {
        for (const auto& sub : item->subItems()) {
            const auto file = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(sub);
            // The flag belongs to the file and not to the row, so the caches must be marked shared
            // under Tallyho as well as under Marlin, and no other file may be.
            EXPECT_EQ(file->cachedIsShared(), file->item() == caches) << file->cachedPath().toStdString();
        }
    });

    // Leaving common files out drops the caches from Tallyho's own selection, and with them the
    // only reason for Marlin to have one, so a single line is expected.
    const auto without = SpecificRemoveInfo::init();
    without->addCustomSelectionsThatRepresentDefinitions({ definition(tallyho, true) });
    QStringList withoutShared = tallyhoPaths;
    withoutShared.removeAll(QStringLiteral("~/Library/Caches/com.tallyho.mac"));
    EXPECT_EQ(text(describe(*without)), text({ "bi:com.tallyho.mac: " + withoutShared.join(", ") }));
}

TEST_F(RemovalRequestTest, AnApplicationWhoseFilesAreAllSharedGetsNoSelectionButIsListed)
{
    // Marlin's own files are all claimed by Tallyho too.
    std::vector<std::shared_ptr<AppDependencyItem>> marlinFiles;
    // The files are collected first so that the assertion can stand in the test body. Inside the
    // block a fatal failure would leave only the block, and the test would go on.
    marlin->getDependencies()->iterateAllDependencyItemsWithBlock(
        [&](const std::shared_ptr<AppDependencyItem>& file) { marlinFiles.push_back(file); });
    for (const auto& file : marlinFiles) {
        ASSERT_TRUE(tallyho->getDependencies()->addDependencyItem(file, file->getDepFileItem()->getGroupType()))
            << file->getPath().toStdString();
    }
    const auto request = SpecificRemoveInfo::init();
    request->addCustomSelectionsThatRepresentDefinitions({ definition(marlin, true) });
    EXPECT_TRUE(request->customSelections().empty());
    EXPECT_EQ(request->appsSelected(), SpecificRemoveInfo::Apps { marlin });
    // A request without files has nothing to wait for, so its size of 0 already counts as
    // calculated.
    const auto info = request->calculateDependencyInfo();
    EXPECT_EQ(info.count, 0);
    EXPECT_EQ(info.size, 0);
    EXPECT_TRUE(info.isSizeCalculated);
}

TEST_F(RemovalRequestTest, AResetLeavesOutWhatTheApplicationNeedsToRun)
{
    const auto request = SpecificRemoveInfo::init();
    request->addCustomSelectionsThatRepresentDefinitions({ definition(tallyho, false, true) });
    // Its bundle, Application Support, Dock icon and login item stay.
    EXPECT_EQ(text(describe(*request)),
        text({ "bi:com.tallyho.mac: ~/Library/Caches/com.tallyho.mac, ~/Library/Preferences/com.tallyho.mac.plist" }));
    // Bolt & <Nut> has nothing but its bundle and its preferences: reset
    // leaves the preferences.
    const auto onlyBundle = SpecificRemoveInfo::init();
    const auto bolt = application(kBoltNut);
    ASSERT_TRUE(bolt);
    // With the preferences gone only the bundle remains, and a reset keeps that. No selection is
    // added for an application left with nothing to remove.
    bolt->getDependencies()->removeItem(
        relatedFile(bolt, fromHome("Library/Preferences/com.boltnut.app.plist")), QStringLiteral("Preferences"));
    onlyBundle->addCustomSelectionsThatRepresentDefinitions({ definition(bolt, false, true) });
    EXPECT_TRUE(onlyBundle->customSelections().empty());

    // A selection lacking one file cleans up; one with every file
    // uninstalls.
    request->setIgnoringSelection(true);
    // Adding definitions again extends the request: the reset selection for Tallyho stays, and the
    // job gets a row for each application.
    request->addCustomSelectionsThatRepresentDefinitions({ definition(marlin) });
    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(job, request);
    EXPECT_EQ(text(describe(*job)), text({ "bi:com.tallyho.mac 0", "bi:com.marlin.editor 1" }));
}

TEST_F(RemovalRequestTest, TheCurrentSelectionFillsApplicationsThenLeftoversThenExtensions)
{
    const auto agent = std::make_shared<TestExtension>(fromHome("Library/LaunchAgents/com.a.plist"), 700);
    installGroup({ agent }, 1);
    tallyho->dependenciesContainer()->setSelection(true);
    // One file of Marlin against all of Tallyho gives the two remove types, 0 and 1, in the same
    // job.
    const auto marlinCaches = relatedFile(marlin, fromHome("Library/Caches/com.marlin.editor"));
    ASSERT_TRUE(marlinCaches);
    marlinCaches->setSelection(true);
    gone->dependenciesContainer()->setSelection(true);

    const auto job = RemoverDisplayInfo::init();
    // A null request makes the job fill itself from what is selected in the lists at this moment.
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(job, nullptr);
    const QStringList rows = describe(*job);
    // Stops the test on a wrong count, since the indexed reads below need all four rows.
    ASSERT_EQ(rows.size(), 4);
    // The applications come in the list's own order.
    EXPECT_EQ(text(sorted(rows.mid(0, 2))), text(sorted({ "bi:com.tallyho.mac 1", "bi:com.marlin.editor 0" })));
    // A leftover has type 0 even though all its files are selected, unlike Tallyho, which was
    // selected the same way and has type 1.
    EXPECT_EQ(rows[2], leftover(kGone)->domainIdentifier()->uniqueIdentifier() + " 0");
    EXPECT_EQ(rows[3], "com.a.plist kind 2");
    job->iterateItemsWithBlock([&](const std::shared_ptr<RemoveDisplayItem>& item) {
        const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item);
        if (app && app->item() == marlin) {
            EXPECT_EQ(pathsOf(app->getCachedRemoveList()), QStringList { "~/Library/Caches/com.marlin.editor" });
        }
        if (app && app->item() == gone) {
            EXPECT_TRUE(app->getCachedIsLeftover());
        }
    });
    EXPECT_TRUE(job->emptyFolderPaths().isEmpty());

    // A request that ignores the selection takes no extension.
    const auto request = SpecificRemoveInfo::init();
    // The selections made above are still in place. With this flag Tallyho, the leftover and the
    // extension stay out, and Marlin is listed with type 1 from its definition instead of 0 from
    // its one selected file.
    request->setIgnoringSelection(true);
    request->addCustomSelectionsThatRepresentDefinitions({ definition(marlin) });
    const auto custom = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(custom, request);
    EXPECT_EQ(text(describe(*custom)), text({ "bi:com.marlin.editor 1" }));

    // What the job shows is sized: the check completes.
    job->checkPosibilityOfRemoveWithListener(nullptr);
    // No listener was given, so the test runs the run loop and polls the job until the check has
    // finished, giving up after the time limit.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));
}

} // namespace RemovalRequestTestFile
