/*
 * Checks the About window against bundles made up for the purpose and follows its links without a
 * browser. A test that needs known names writes an Info.plist and points the main bundle at it
 * before it creates the window. Links go to a recording opener, which lets the tests inspect each
 * address or have the opening refused. The bundle path and the opener are shared by the whole
 * process, so the fixture puts both back after each test.
 */
#include <gtest/gtest.h>

#include "Network/PromoManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/ModalRunner.h"
#include "RecordingOpener.h"
#include "TestSupport.h"
#include "Views/Controls/DarkBlueUnderlineTitleButton.h"
#include "Views/Dialogs/AboutWC.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace AboutWCTestFile {

namespace {

// The program's bundle as a release names it: version 7.2, build 123, with
// the shipped resources.
void useReleaseBundle(const QVariantMap& info)
{
    const QString bundle = QStringLiteral("/tmp/Release.app");
    QDir().mkpath(bundle + "/Contents");
    // QFile::link does not replace an existing file. Where an earlier test has left the link, the
    // call fails and the old link goes on serving, so the result is not checked.
    QFile::link(TestSupport::mainAppBundlePath() + "/Contents/Resources", bundle + "/Contents/Resources");
    ASSERT_TRUE(
        Platform::PropertyList::writeFile(bundle + "/Contents/Info.plist", info, Platform::PropertyList::Format::Xml));
    // Switched only once the plist is written, so a reader of the main bundle finds it on disk.
    Platform::Bundle::setMainBundlePathForTesting(bundle);
}

class AboutWCTest : public testing::Test {
protected:
    void SetUp() override { Platform::URLOpener::setShared(opener); }
    void TearDown() override
    {
        Platform::URLOpener::setShared(nullptr);
        // Restored even for tests that never changed it, so that no test inherits the release
        // bundle of another.
        Platform::Bundle::setMainBundlePathForTesting(TestSupport::mainAppBundlePath());
    }
    // GoogleTest builds a new fixture for each test, so the recorded addresses and the refusal
    // flag start afresh.
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

} // namespace

TEST_F(AboutWCTest, TheWindowNamesTheProductItsVersionAndBuildAndTheRights)
{
    // The bundle is in place before AboutWC exists, so the window cannot pick up the test
    // program's own values, whenever it reads them.
    useReleaseBundle({ { "CFBundleIdentifier", "com.oruvex.Brisko-Pro" }, { "CFBundleName", "Brisko" },
        { "CFBundleShortVersionString", "7.2" }, { "CFBundleVersion", "123" } });
    AboutWC about;
    about.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.window(), 30000));
    EXPECT_EQ(about.window()->windowTitle(), "About Brisko");
    EXPECT_EQ(about.window()->objectName(), "uaid:AboutWindow");
    EXPECT_EQ(about.logoLabel()->text(), "Brisko");
    // The short version comes first and the bundle version follows in parentheses: 7.2 and 123
    // give "7.2 (123)".
    EXPECT_EQ(about.versionLabel()->text(), "Version 7.2 (123) Pro");
    EXPECT_EQ(about.copyrightLabel()->text(), "Copyright \u00A9 2026 Oruvex. All rights reserved.");
    EXPECT_EQ(about.productTourButton()->title(), "Product Tour");
    EXPECT_EQ(about.moreAppsButton()->title(), "More Apps");
    EXPECT_EQ(about.creditsButton()->title(), "Credits.");
    EXPECT_FALSE(about.hiddenNoteLabel()->isVisible());
    EXPECT_EQ(about.hiddenNoteLabel()->height(), 9);
    EXPECT_FALSE(about.linkButton()->icon().isNull());
    EXPECT_EQ(about.window()->palette().color(QPalette::Window), QColor(236, 236, 236));
    ViewsTestSupport::saveScreenshot(*about.window(), QStringLiteral("about-window"));

    about.close();
    EXPECT_FALSE(about.window()->isVisible());
}

TEST_F(AboutWCTest, WithoutABundleNameTheTitleStaysAndTheNameIsEmpty)
{
    // Both the name and the build number are left out here. The version text must then drop the
    // parentheses as well, and not read "7.2 () Pro".
    useReleaseBundle({ { "CFBundleIdentifier", "com.oruvex.Brisko-Pro" }, { "CFBundleShortVersionString", "7.2" } });
    AboutWC about;
    // In Qt a null string equals an empty one, so this accepts either.
    EXPECT_EQ(about.window()->windowTitle(), QString());
    EXPECT_EQ(about.logoLabel()->text(), QString());
    EXPECT_EQ(about.versionLabel()->text(), "Version 7.2 Pro");
}

TEST_F(AboutWCTest, OnlyTheProductTourLinkCarriesTheCampaignMarks)
{
    AboutWC about;
    struct Case {
        const char* name;
        QAbstractButton* button;
        const char* path;
        bool marks;
    };
    const Case cases[] = {
        { "product tour", about.productTourButton(), "/mac-brisko/product-tour/", true },
        { "more apps", about.moreAppsButton(), "/products/", false },
        { "credits", about.creditsButton(), "/products/credits", false },
        { "web site", about.linkButton(), "/", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each link, so that the count of one below belongs to this click alone.
        opener->opened.clear();
        c.button->click();
        // No event loop runs after the click, so the opener must be called from within it. The
        // assertion also guards first() against an empty list.
        ASSERT_EQ(opener->opened.size(), 1);
        const QUrl url = opener->opened.first();
        EXPECT_EQ(url.scheme(), "https");
        // QUrl keeps the query apart from the path, so the same comparison works with and without
        // the campaign marks.
        EXPECT_EQ(url.path(), QLatin1String(c.path));
        EXPECT_EQ(QUrlQuery(url).hasQueryItem(QStringLiteral("utm_source")), c.marks) << url.toString().toStdString();
    }
}

// A desktop without a browser: each link says so on the About window, with
// its address.
TEST_F(AboutWCTest, ALinkNoProgramOpensIsToldWithItsAddress)
{
    ViewsTestSupport::RunnerScope runner;
    QStringList told;
    ViewsTestSupport::tellAlertsInto(told);
    // A refused address is still recorded, which the expected text below depends on.
    opener->refuses = true;
    AboutWC about;
    about.showWindow();
    const QList<QAbstractButton*> links
        = { about.productTourButton(), about.moreAppsButton(), about.creditsButton(), about.linkButton() };
    for (QAbstractButton* button : links) {
        // Emptied before the click, or the wait below would end at once on the alert of the
        // previous link.
        told.clear();
        opener->opened.clear();
        button->click();
        // The alert may come after click() has returned, so the loop runs until its texts arrive,
        // for at most 30 seconds.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !told.isEmpty(); }, 30.0));
        ASSERT_EQ(opener->opened.size(), 1);
        // The expected address is taken from what the opener received, so the alert must name the
        // very page that failed, including the query of the product tour link.
        EXPECT_EQ(told,
            QStringList({ "Can’t open the page",
                QStringLiteral("No program on this computer opened “%1”.")
                    .arg(opener->opened.first().toDisplayString()) }));
    }
}

} // namespace AboutWCTestFile
