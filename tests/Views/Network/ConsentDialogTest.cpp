/*
 * Drives the consent question that follows an application removal, from the collected record to
 * the answer and the web requests it causes. A test adds a record to the shared data collector,
 * asks ServerCommunication to send it, drains the main queue and then takes the shared
 * SendAnonymousDataWC as the dialog. Answers are judged by the two user-default flags, by what the
 * collector still holds and by the requests counted at a local HTTPS server. Dialog, collector and
 * settings are shared objects, so a later removal in the same test builds on the state the earlier
 * one left.
 */
#include "Core/NSUserDefaultsSettings.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Network/UI/NetworkWindows.h"
#include "Network/UI/SendAnonymousDataWC.h"
#include "Platform/Dispatch/RunLoop.h"
#include "RecordingOpener.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "Views/Controls/TQTextViewContainer.h"
#include "Views/Controls/UneditableTextView.h"
#include "Views/Support/Screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace ConsentDialogTestFile {

namespace {

const QString kSwitches = QStringLiteral("/promo/mac-brisko/settings.dat");
const QString kRemoved = QStringLiteral("/actions/Mondrake/SaveRemovedAppsInfo.php");

class ConsentDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::URLOpener::setShared(m_opener);
        m_server.useAsMakersWebSite();
        m_server.setResponse(kSwitches, { 200, R"({"ga-removed": true})" });
        m_server.setResponse(kRemoved, { 200, "saved" });
        NetworkWindows::install();
        // Its page downloaders make first checks of their own, at their own
        // time: the tests count only the requests of the reports.
        PromoManager::GetInstance();
    }
    // Every SetUp installs its own opener, so the shared slot is emptied here and URLs recorded by
    // one test cannot be counted in the next.
    void TearDown() override { Platform::URLOpener::setShared(nullptr); }

    // A removal run that removed one application.
    SendAnonymousDataWC* removeAndEndTheRun(const QString& name)
    {
        // The address of this int becomes the source key of the record. Keeping each int alive in
        // m_sources stops the allocator from handing the same address to a later run, which would
        // give two runs one key.
        m_sources.push_back(std::make_shared<int>(0));
        ServerCommunication::shared().removeDataCollector()->addData(RemovedItemDataCollected::CreateWithName(name,
            "1.0", "com.example.app", RemovedItemDataCollected::DeletedBundleTypeApplication,
            RemovedItemDataCollected::GenerateSourceKeyUsingObject(m_sources.back().get())));
        ServerCommunication::shared().sendCollectedRemovedData();
        // The dialog is asked for on the main queue.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return SendAnonymousDataWC::shared();
    }

    // The requests of the reports and of the switches they read.
    int reportRequests() const { return m_server.requestCount(kSwitches) + m_server.requestCount(kRemoved); }

    TestHttpsServer m_server;
    std::shared_ptr<RecordingOpener> m_opener = std::make_shared<RecordingOpener>();
    std::vector<std::shared_ptr<int>> m_sources;
};

} // namespace

TEST_F(ConsentDialogTest, TheFirstRemovalAsksAndAgreeSendsTheWaitingRecords)
{
    SendAnonymousDataWC* dialog = removeAndEndTheRun("Alpha");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The question must not block the application: the second removal below has to be able to run
    // while the dialog is still open.
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(dialog->windowTitle(), "User experience improvement");
    EXPECT_EQ(dialog->titleTextField()->text(),
        "Would you like to share diagnostic reports and non-sensitive usage information?");
    EXPECT_EQ(dialog->descriptionTextViewContainer()->text().string(),
        "No sensitive data is collected, and we don't receive any information that could tell us who you are.  "
        "Learn More.");
    EXPECT_EQ(dialog->acceptButton()->text(), "Agree");
    EXPECT_EQ(dialog->declineButton()->text(), "No");
    EXPECT_TRUE(dialog->acceptButton()->isDefault());
    ViewsTestSupport::saveScreenshot(*dialog, QStringLiteral("consent-dialog"));

    // A second removal before the answer: the same window, the records wait.
    EXPECT_EQ(removeAndEndTheRun("Beta"), dialog);
    EXPECT_EQ(reportRequests(), 0);
    // This flag, not the value of sendAnonymousData, tells "not asked yet" from "answered". It has
    // to stay false until a button is pressed.
    EXPECT_FALSE(NSUserDefaultsSettings::sendAnonymousDataChangedByUser());

    QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(NSUserDefaultsSettings::sendAnonymousData());
    EXPECT_TRUE(NSUserDefaultsSettings::sendAnonymousDataChangedByUser());
    // The request arrives some time after the click, so the test waits for it before reading any
    // body.
    ASSERT_TRUE(m_server.waitForRequests(1, 10, kRemoved));
    QByteArray body;
    // Keeps the body of the last matching request. Finding both names in it proves that Alpha and
    // Beta travelled together; sent one by one, the last body would lack one of them.
    for (const auto& request : m_server.requests()) {
        if (request.path == kRemoved)
            body = request.body;
    }
    EXPECT_TRUE(body.contains(R"("name":"Alpha")")) << body.toStdString();
    EXPECT_TRUE(body.contains(R"("name":"Beta")")) << body.toStdString();
    EXPECT_FALSE(ServerCommunication::shared().removeDataCollector()->hasData());

    // Decided: a later removal asks nothing and sends its record.
    removeAndEndTheRun("Gamma");
    EXPECT_FALSE(dialog->isVisible());
    // The count runs over the whole test: one request after Agree plus one for Gamma makes 2.
    ASSERT_TRUE(m_server.waitForRequests(2, 10, kRemoved));
}

TEST_F(ConsentDialogTest, ReturnAgrees)
{
    SendAnonymousDataWC* dialog = removeAndEndTheRun("Alpha");
    ASSERT_TRUE(dialog);
    // The key goes to the dialog itself and not to acceptButton, so the window has to turn Return
    // into agreement.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(NSUserDefaultsSettings::sendAnonymousData());
    EXPECT_TRUE(m_server.waitForRequests(1, 10, kRemoved));
}

// "No" and closing the window are the same answer: the waiting records are
// dropped, and nothing is ever sent.
TEST_F(ConsentDialogTest, NoOrClosingDropsTheRecordsForGood)
{
    for (const bool byCloseControl : { false, true }) {
        // The first pass leaves the question answered. Clearing the flag makes the second pass ask
        // again, so closing the window is tried from the same undecided state as "No".
        NSUserDefaultsSettings::setSendAnonymousDataChangedByUser(false);
        SendAnonymousDataWC* dialog = removeAndEndTheRun("Alpha");
        ASSERT_TRUE(dialog && dialog->isVisible());
        if (byCloseControl)
            dialog->close();
        else
            QTest::mouseClick(dialog->declineButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(NSUserDefaultsSettings::sendAnonymousData());
        // A refusal is stored as a decision too: sending is false while changed-by-user is true,
        // which is what keeps the next run from asking.
        EXPECT_TRUE(NSUserDefaultsSettings::sendAnonymousDataChangedByUser());
        EXPECT_FALSE(ServerCommunication::shared().removeDataCollector()->hasData());
    }
    // Declined: the end of the next run drops its record at once, asking
    // nothing.
    removeAndEndTheRun("Beta");
    EXPECT_FALSE(ServerCommunication::shared().removeDataCollector()->hasData());
    // Covers both passes and the Beta run. Because reportRequests also counts the switches, a
    // refusal must not even cause those to be read.
    EXPECT_EQ(reportRequests(), 0);
    EXPECT_FALSE(SendAnonymousDataWC::shared()->isVisible());
}

TEST_F(ConsentDialogTest, LearnMoreOpensTheTermsPage)
{
    SendAnonymousDataWC* dialog = removeAndEndTheRun("Alpha");
    ASSERT_TRUE(dialog);
    // The link the explanation shows, clicked.
    QTextDocument* document = dialog->descriptionTextViewContainer()->textView()->document();
    // Stays empty if no anchor with exactly this text is found, and the assertion after the loop
    // then stops the test before an empty link is clicked.
    QString href;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isAnchor() && it.fragment().text() == "Learn More.")
                href = it.fragment().charFormat().anchorHref();
        }
    }
    ASSERT_FALSE(href.isEmpty());
    emit dialog->descriptionTextViewContainer()->textView()->anchorClicked(QUrl(href));
    ASSERT_EQ(m_opener->opened.size(), 1);
    // Compared in fully encoded form so that the spaces in the query show as %20, as in
    // "Brisko%20Pro".
    EXPECT_EQ(m_opener->opened[0].toString(QUrl::FullyEncoded),
        m_server.origin() + "/mac-brisko/privacy_policy?utm_source=Brisko%20Pro&utm_medium=from%20app");
    // Reading the terms is not an answer, so the question must still be open afterwards.
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace ConsentDialogTestFile
