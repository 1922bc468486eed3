// The browser extensions on the extensions screen: one section per browser
// with its picture, the row asking for Full Disk Access while Safari's
// folder cannot be read with its sheet, and the alert asking to quit the
// browsers whose extensions are removed.

#include <gtest/gtest.h>

#include "Core/FullDiskAccessManager.h"
#include "Model/Extensions/BrowserItems.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ChromePluginExtItem.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Model/Extensions/ExtensionScan.h"
#include "Model/Extensions/OperaPluginExtItem.h"
#include "Model/Removal/AssociatedBrowserItem.h"
#include "Model/Removal/BrowserExtensionsRemoveAlertManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Platform/Workspace/URLOpener.h"
#include "RecordingOpener.h"
#include "Views/Controls/CustomButton.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Details/FullDiskAccessCellView.h"
#include "Views/Details/GroupLabelWithIconCell.h"
#include "Views/Dialogs/FullDiskAccessWindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>

namespace BrowserExtensionsViewTestFile {

using Platform::OutlineItem;

namespace {

// What the rows show: a section title as "# title", an item by its name.
QStringList shownRows(AppDepExtensionsVC& pane)
{
    // A row that is neither a text nor an item is left out, so the list can be shorter than the
    // outline. The row asking for access carries a text too, its marker, and so appears as "# "
    // and that marker.
    QStringList rows;
    auto* outline = pane.outlineView();
    for (qsizetype row = 0; row < outline->numberOfRows(); ++row) {
        const OutlineItem item = outline->itemAtRow(row);
        if (const auto title = item.as<QString>())
            rows << QStringLiteral("# ") + *title;
        else if (const auto extItem = item.as<GenericExtItem>())
            rows << extItem->displayName();
    }
    return rows;
}

// Icons have no comparison of their own, so they are drawn at one fixed size and the tests compare
// the pixels.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage();
}

// Each test gets a sample home folder with browsers and a pane in a shown window, but no scan: a
// test first sets up the files and rights it needs, then calls scan and hands the group to the
// pane.
class BrowserExtensionsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        SampleMacBrowsers::addTo(mac);
        // Safari's bookmarks, which only a program with Full Disk Access may
        // read.
        bookmarks = mac.addFileWithContents("~/Library/Safari/Bookmarks.plist", "bplist00", 0600);
        // A fatal failure in SetUp skips the test's body but not TearDown, which uses only the
        // paths and not the pane.
        ASSERT_TRUE(mac.build());
        window.resize(1000, 700);
        pane = new AppDepExtensionsVC(&window);
        pane->setGeometry(window.rect());
        window.show();
    }
    void TearDown() override
    {
        ::chmod(QFile::encodeName(bookmarks).constData(), 0600);
        ::chmod(QFile::encodeName(SampleMacBrowsers::safariExtensionsFolder()).constData(), 0755);
        // The rights are given back even when a test stopped halfway, so the files do not stay
        // locked. The recording opener is dropped as well, for it is shared by the whole program.
        Platform::URLOpener::setShared(nullptr);
    }
    // Searches the files as they are at this moment, so changes to rights have to be made before
    // the call.
    bool scan() { return ExtensionScan::refresh(BrowserItems::group(), 0.3); }

    ViewsTestSupport::RunnerScope runner;
    QMainWindow window;
    AppDepExtensionsVC* pane = nullptr;
    QString bookmarks;
};

// The alert manager takes its items as AssociatedBrowserItem, so a browser's name is all these
// need; no extension has to exist on disk.
struct Extension : AssociatedBrowserItem {
    explicit Extension(QString browser)
        : browser(std::move(browser))
    {
    }
    QString associatedBrowserName() const override { return browser; }
    QString browser;
};

// A browser's application whose executable is a copy of sleep, running.
class RunningBrowser {
public:
    // Builds the bundle first and starts its executable afterwards, as often as asked. The
    // processes live as long as this object, so a test keeps it in scope while the browser should
    // count as running.
    RunningBrowser(const QString& name, const QString& bundleId, int processes = 1)
    {
        const QString bundle = SampleMac::expandPath(QStringLiteral("~/Applications/%1.app").arg(name));
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        // CFBundleExecutable has to match the file name under Contents/MacOS, and the identifier
        // is what ties the process to a known browser.
        Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
            QVariantMap {
                { "CFBundleIdentifier", bundleId }, { "CFBundleName", name }, { "CFBundleExecutable", "run" } },
            Platform::PropertyList::Format::Xml);
        // A copy and not a link, so that the running program's path lies inside the bundle.
        QFile::copy(QStringLiteral("/usr/bin/sleep"), bundle + QStringLiteral("/Contents/MacOS/run"));
        QFile::setPermissions(
            bundle + QStringLiteral("/Contents/MacOS/run"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        for (int index = 0; index < processes; ++index) {
            auto process = std::make_unique<QProcess>();
            // Sleeping for 600 seconds outlasts the test; the destructor ends the process long
            // before that.
            process->start(bundle + QStringLiteral("/Contents/MacOS/run"), { QStringLiteral("600") });
            // Waits until the process runs, so that a search for running browsers right after the
            // constructor can find it.
            process->waitForStarted(30000);
            m_processes.push_back(std::move(process));
        }
    }
    ~RunningBrowser()
    {
        for (auto& process : m_processes) {
            // kill only sends the signal, so the end is waited for. Otherwise the browser could
            // still be running when the next step looks for it.
            process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

TEST_F(BrowserExtensionsViewTest, EachBrowserHasItsSectionWithItsPicture)
{
    ASSERT_TRUE(scan());
    pane->updateWithGroup(BrowserItems::group());
    // The rows come on a later turn: four sections of fourteen rows.
    Platform::RunLoop::runUntil([&] { return shownRows(*pane).size() == 14; }, 30.0);
    // Four titles and ten items make the fourteen rows: two for Safari, five for Chrome, two for
    // Firefox and one for Opera. The wait's own result is not checked, since this comparison fails
    // with the rows that did arrive.
    EXPECT_EQ(shownRows(*pane),
        (QStringList { "# Safari Extensions", "Coupon Finder", "Read Later", "# Google Chrome Extensions",
            "Broken Extension", "Default " + SampleMacBrowsers::kShimApp, "Night Shade", "Page Ruler", "Tab Tidy",
            "# Firefox Extensions", "Privacy Shield", "Tab Stash", "# Opera Extensions", "Sticky Notes" }));
    // Each section's title shows its browser's picture; Opera's is the
    // removed browser's, for Opera is no longer installed.
    auto* outline = pane->outlineView();
    // Counted because the loop skips rows with another kind of cell. Without the count, an outline
    // that has no title cells would pass.
    int titlesWithPicture = 0;
    for (qsizetype row = 0; row < outline->numberOfRows(); ++row) {
        auto* cell = qobject_cast<GroupLabelWithIconCell*>(outline->viewAtColumn(0, row, false));
        if (!cell)
            continue;
        ++titlesWithPicture;
        EXPECT_FALSE(cell->titleImage()->pixmap().isNull()) << cell->titleLabel()->text().toStdString();
    }
    EXPECT_EQ(titlesWithPicture, 4);
    const auto notes = BrowserItems::named<OperaPluginExtItem>("Sticky Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(
        imageOf(notes->buildLeftBottomIconBadge()), imageOf(ExtGroupConstData::iconNamed("removed_browser_icon")));
    // The counterpart to Opera: Chrome is installed, so its item carries Chrome's own picture as
    // the badge.
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy);
    EXPECT_EQ(imageOf(tidy->buildLeftBottomIconBadge()), imageOf(ExtGroupConstData::iconNamed("chrome_icon")));
    EXPECT_FALSE(imageOf(tidy->buildIcon()).isNull());
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-browsers"));

    // Sorted by name, the browsers' items are one list and name their browser.
    BrowserItems::group()->setSortType(GenericExtGroup::SortByNameAZ);
    // The new order shows once the group is handed over again.
    pane->updateWithGroup(BrowserItems::group());
    // One list of the items, without the sections' rows.
    Platform::RunLoop::runUntil([&] { return shownRows(*pane).size() == 10; }, 30.0);
    // The four titles are gone, which leaves ten rows. Since no title names the browser now, "Tab
    // Tidy" becomes "Google Chrome - Tab Tidy".
    EXPECT_TRUE(shownRows(*pane).contains("Google Chrome - Tab Tidy"));
    EXPECT_TRUE(shownRows(*pane).contains("Firefox - Tab Stash"));
    // The group is shared between the tests, so the order by kind is put back; otherwise the next
    // one would find no sections.
    BrowserItems::group()->setSortType(GenericExtGroup::SortByKind);
}

TEST_F(BrowserExtensionsViewTest, WithoutFullDiskAccessTheLastRowAsksForItAndItsSheetClosesOnceGranted)
{
    // The rights are taken away before the scan. The bookmarks are the file that needs Full Disk
    // Access, and the closed folder keeps Safari's extensions from being found.
    ASSERT_EQ(::chmod(QFile::encodeName(bookmarks).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(SampleMacBrowsers::safariExtensionsFolder()).constData(), 0), 0);
    // Without this condition the row under test would not appear, so the test stops here and not
    // at a wait that runs out.
    ASSERT_FALSE(FullDiskAccessManager::fullAccessGranted());
    const auto opener = std::make_shared<RecordingOpener>();
    // Set before the button is pressed, so that the address of the settings is recorded and
    // nothing is opened on the machine.
    Platform::URLOpener::setShared(opener);
    ASSERT_TRUE(scan());
    pane->updateWithGroup(BrowserItems::group());
    const QString marker = "# " + AppDepExtensionsVC::FullDiskAccessMarker;
    // The last row is read with value(), which returns an empty string for an index out of range.
    // While there are no rows yet the index is -1, and the wait simply goes on.
    Platform::RunLoop::runUntil([&] { return shownRows(*pane).value(shownRows(*pane).size() - 1) == marker; }, 30.0);
    QStringList rows = shownRows(*pane);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last(), "# " + AppDepExtensionsVC::FullDiskAccessMarker);
    EXPECT_FALSE(rows.contains("Read Later")) << "Safari's folder cannot be read";
    auto* outline = pane->outlineView();
    // Taken after the rows have arrived, since the index depends on how many there are.
    const qsizetype last = outline->numberOfRows() - 1;
    EXPECT_EQ(outline->rectOfRow(last).height(), 90);
    auto* cell = qobject_cast<FullDiskAccessCellView*>(outline->viewAtColumn(0, last, true));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "Brisko needs access to show installed Safari Extensions");
    EXPECT_EQ(cell->grantAccessButton()->title(), "Grant Access");
    outline->scrollRowToVisible(last);
    Platform::RunLoop::runFor(0.1);
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-browsers-full-disk-access"));

    // Started before the press, so the measured time includes the whole delay and cannot come out
    // shorter than it.
    QElapsedTimer sincePress;
    sincePress.start();
    cell->grantAccessPressed();
    auto* sheet = cell->childWindow();
    ASSERT_TRUE(sheet);
    // No event loop has run since the press, so a timer cannot have fired yet.
    EXPECT_TRUE(opener->opened.isEmpty()) << "the settings open a moment after the sheet";
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return sheet->isVisible(); }, 30));
    EXPECT_EQ(sheet->titleLabel()->text(), "Grant Full Disk Access");
    EXPECT_TRUE(sheet->textView()->text().contains("Privacy Settings in System Preferences"));
    // Never before their moment (a busy machine only makes it later); a
    // timer is exact to the millisecond.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !opener->opened.isEmpty(); }, 30));
    EXPECT_GE(sincePress.elapsed(), FullDiskAccessCellView::SettingsDelayMs - 5);
    EXPECT_EQ(opener->opened.first(), FullDiskAccessManager::fullDiskAccessUrl());
    Platform::RunLoop::runFor(0.3);
    ViewsTestSupport::saveScreenshot(window, { sheet }, QStringLiteral("Extensions-full-disk-access-window"));

    // The user grants the access elsewhere: the sheet closes by itself, and
    // Safari's extensions are searched again, the first one selected.
    ASSERT_EQ(::chmod(QFile::encodeName(bookmarks).constData(), 0600), 0);
    // The event loop does not turn between the two changes, so a check made from it finds both
    // rights restored together.
    ASSERT_EQ(::chmod(QFile::encodeName(SampleMacBrowsers::safariExtensionsFolder()).constData(), 0755), 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !sheet || !sheet->isVisible(); }, 30));
    // The sheet closes first and the new search takes longer, so the rows are waited for
    // separately.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shownRows(*pane).contains("Read Later"); }, 30));
    rows = shownRows(*pane);
    EXPECT_NE(rows.last(), "# " + AppDepExtensionsVC::FullDiskAccessMarker);
    const qsizetype selected = outline->selectedRow();
    ASSERT_GE(selected, 0);
    // A section title is a row as well, and for one this would be null; the selection has to be on
    // an extension.
    const auto item = outline->itemAtRow(selected).as<GenericExtItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->extGroup(), BrowserItems::group());
}

TEST_F(BrowserExtensionsViewTest, TheCloseAlertNamesTheRunningBrowsersAndAnswers)
{
    QStringList titles;
    QStringList messages;
    // Tells the handler below how to end the next dialog: with a name it presses that button,
    // without one it closes the dialog by rejecting it. Set it before calling ask.
    std::optional<QString> click;
    runner.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        QStringList buttons;
        for (QPushButton* button : dialog.buttons())
            buttons << button->text();
        EXPECT_EQ(buttons, (QStringList { "Continue", "Cancel" }));
        if (titles.size() <= 2)
            ViewsTestSupport::saveScreenshot(
                dialog, QStringLiteral("Extensions-close-browsers-alert-%1").arg(titles.size()));
        for (QPushButton* button : dialog.buttons()) {
            if (click && button->text() == *click)
                button->click();
        }
        if (!click)
            dialog.reject();
    });
    // Only notes the texts. The empty optional leaves the alert unanswered, so the real dialog
    // opens and the handler above ends it.
    Platform::ModalRunner::setAlertAnswererForTesting([&](const Platform::Alert& alert) {
        titles << alert.messageText;
        messages << alert.informativeText;
        return std::optional<Platform::ModalRunner::AlertAnswer>();
    });
    // Uses a fresh manager for each question, so browsers from an earlier one do not count. The
    // response can come later through the callback, hence the wait; if it runs out, the EXPECT has
    // already failed and the value returned is only a fallback.
    const auto ask = [&](const std::vector<QString>& browsers, QObject* on) {
        BrowserExtensionsRemoveAlertManager manager;
        for (const QString& browser : browsers)
            manager.addInfoAboutExtensionItem(std::make_shared<Extension>(browser));
        std::optional<PreremovalCloseAlertResponse> answer;
        manager.showAlertWithSheetWindow(on, [&](PreremovalCloseAlertResponse response) { answer = response; });
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return answer.has_value(); }, 30.0));
        return answer.value_or(PreremovalCloseAlertResponse::PreremovalCloseAlertResponseProceed);
    };

    // Nothing runs, or no window: nothing is asked.
    EXPECT_EQ(ask({ "Google Chrome" }, &window), PreremovalCloseAlertResponse::PreremovalCloseAlertResponseProceed);
    // Started only after the first question, which needs Chrome not to be running. It runs until
    // the end of the test.
    const RunningBrowser chrome("Google Chrome", "com.google.Chrome");
    EXPECT_EQ(ask({ "Google Chrome" }, nullptr), PreremovalCloseAlertResponse::PreremovalCloseAlertResponseProceed);
    EXPECT_TRUE(titles.isEmpty());

    click = "Continue";
    // Chrome is given twice and Opera does not run, yet the title speaks of one browser: names are
    // merged, and those without a process are left out.
    EXPECT_EQ(ask({ "Google Chrome", "Google Chrome", "Opera" }, &window),
        PreremovalCloseAlertResponse::PreremovalCloseAlertResponseContinue);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.last(), "Web browser \u201cGoogle Chrome\u201d needs to be closed before Extensions removal");
    EXPECT_EQ(messages.last(), "Quit Google Chrome and click Continue to remove the selected extensions.");

    const RunningBrowser firefox("Firefox", "org.mozilla.firefox", 2);
    click = "Cancel";
    EXPECT_EQ(
        ask({ "Firefox", "Google Chrome" }, &window), PreremovalCloseAlertResponse::PreremovalCloseAlertResponseCancel);
    ASSERT_EQ(titles.size(), 2);
    // Two Firefox processes and one of Chrome give the 3, and each process has its own line.
    EXPECT_EQ(
        titles.last(), "3 web browsers need to be closed before Extensions removal\nFirefox\nFirefox\nGoogle Chrome")
        << "a browser running twice counts twice";
    EXPECT_EQ(messages.last(), "Quit web browsers and click Continue to remove the selected extensions.");

    // With no button to press, the handler rejects the dialog.
    click.reset();
    EXPECT_EQ(ask({ "Firefox" }, &window), PreremovalCloseAlertResponse::PreremovalCloseAlertResponseCancel)
        << "an alert closed otherwise than by its first button cancels";
}

} // namespace BrowserExtensionsViewTestFile
