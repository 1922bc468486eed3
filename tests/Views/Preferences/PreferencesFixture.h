#pragma once

// The preferences window as the main menu opens it, with the settings of a
// first run.

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestSupport.h"
#include "Views/Dialogs/Preferences/PreferencesMainView.h"
#include "Views/Dialogs/Preferences/PreferencesToolBarButton.h"
#include "Views/Dialogs/Preferences/PreferencesWC.h"
#include "Views/Dialogs/Preferences/PreferencesWindow.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QTest>

#include <gtest/gtest.h>

namespace PreferencesFixture {

// Counts the posts of the named notifications.
class Posts {
public:
    explicit Posts(const QStringList& names)
    {
        for (const QString& name : names)
            Platform::NotificationCenter::defaultCenter().addObserver(
                m_token, name, [this, name](const Platform::Notification&) { ++counts[name]; });
    }
    int of(const QString& name) const { return counts.value(name); }

    QMap<QString, int> counts;

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferencesWC::ShowPreferences();
        ASSERT_NE(PreferencesWC::shared(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 30000));
    }

    PreferencesWindow& window() const { return *PreferencesWC::shared()->window(); }
    PreferencesMainView& mainView() const { return *PreferencesWC::shared()->mainView(); }
    static Platform::UserDefaults& defaults() { return Platform::UserDefaults::standardUserDefaults(); }
    // Presses the tab's button as the user does.
    void pressTab(unsigned tab) const
    {
        mainView().buttonForTab(tab)->click();
        // The tab shows as the click comes; what it left to the main queue
        // runs before the look.
        ASSERT_EQ(mainView().currentView(), mainView().viewForTab(tab));
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }

    ViewsTestSupport::RunnerScope runner;
};

} // namespace PreferencesFixture
