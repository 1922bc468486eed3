#pragma once

// The main window of the program as a person starts it, scanned, with the
// guided tour at hand.

#include "Model/ScanDriving.h"
#include "Removal/RemovalFixture.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/Dialogs/HowToUseAppOverlayVC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>

namespace TourFixture {

// Lays out the demo's Mac in the test's sandbox, as scripts/run does.
inline bool layOutDemoMac()
{
    QProcess demo;
    demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/demomac"), {});
    if (!demo.waitForFinished(120000) || demo.exitStatus() != QProcess::NormalExit || demo.exitCode() != 0) {
        ADD_FAILURE() << "demomac: " << demo.readAllStandardError().toStdString();
        return false;
    }
    // The demo's settings were written by another process.
    Platform::UserDefaults::resetStandardUserDefaults();
    return true;
}

class TourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        ASSERT_TRUE(layOutMac());
        delegate = std::make_unique<AppDelegate>();
        ScanDriving::ScanNotifications notifications;
        delegate->createWindowController();
        ASSERT_TRUE(delegate->getMainWindowCtrl());
        ASSERT_TRUE(ScanDriving::waitForFirstScan(notifications));
    }
    void TearDown() override
    {
        delegate.reset();
        // The next test of the same run meets a first start again.
        Platform::UserDefaults::standardUserDefaults().removeObjectForKey(HowToUseAppOverlayVC::hasEverBeenShownKey());
        HowToUseAppOverlayVC::setShowsByItselfForTesting(false);
        Platform::AnimationDuration::setFactor(1);
    }

    virtual bool layOutMac() { return RemovalFixture::buildMac(); }

    ApplicationsVC& screen() const { return *delegate->getMainWindowCtrl()->getApplicationsVC(); }
    QWidget& window() const { return *delegate->getMainWindowCtrl()->window(); }
    QWidget& content() const { return *delegate->getMainWindowCtrl()->contentView(); }
    // The tour the screen keeps, when it is one.
    HowToUseAppOverlayVC* tour() const { return dynamic_cast<HowToUseAppOverlayVC*>(screen().overlayVC().get()); }
    int page() const { return tour() ? tour()->multitabView()->dotsSwitcher()->selectedIndex() : -1; }

    ViewsTestSupport::RunnerScope runner;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace TourFixture
