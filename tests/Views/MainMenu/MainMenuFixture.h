#pragma once

// The program's main window on the small removal Mac, scanned, with its
// menu bar as the program makes it.

#include "Views/Review/ReviewFixture.h"

#include "Platform/UI/Widgets/MenuValidator.h"
#include "TestSupport.h"
#include "Views/Main/MainMenuDelegate.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

namespace MainMenuFixture {

class MainMenuTest : public ReviewFixture::ReviewTest {
protected:
    void SetUp() override
    {
        WindowController::setOptionKeyStateForTesting(false);
        ReviewTest::SetUp();
        if (HasFatalFailure())
            return;
        menu = std::make_unique<MainMenuDelegate>(delegate.get());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 30000));
    }
    void TearDown() override
    {
        menu.reset();
        ReviewTest::TearDown();
        WindowController::setOptionKeyStateForTesting(std::nullopt);
    }

    // The item with the outlet's name, in whichever menu it is.
    QAction* item(const QString& name) const
    {
        for (QMenu* top : menu->menus()) {
            for (QMenu* each : QList<QMenu*> { top } + top->findChildren<QMenu*>()) {
                for (QAction* action : each->actions()) {
                    if (action->objectName() == name)
                        return action;
                }
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
        static QAction none;
        return &none;
    }
    // Validates the item's menu as its opening does and answers the item.
    QAction& validated(const QString& name) const
    {
        QAction* found = item(name);
        for (QMenu* top : menu->menus()) {
            for (QMenu* each : QList<QMenu*> { top } + top->findChildren<QMenu*>()) {
                if (each->actions().contains(found))
                    emit each->aboutToShow();
            }
        }
        return *found;
    }
    bool enabled(const QString& name) const { return validated(name).isEnabled(); }
    // What the user reads: the title without the marks Qt keeps for "&".
    QString title(const QString& name) const { return validated(name).text().replace(QStringLiteral("&&"), "&"); }
    bool shown(const QString& name) const { return validated(name).isVisible(); }

    // Switches the screen and lets the lists follow.
    void showScreen(unsigned state)
    {
        bool done = false;
        screen().appsListVC()->showScreenState(state, false, [&](bool) { done = true; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done; }, 30.0));
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }

    // Opens the menu on screen (for its screenshot), runs `look`, closes it.
    template <class Look> void withMenuOpen(QMenu* opened, Look look)
    {
        QMenuBar* bar = delegate->getMainWindowCtrl()->mainMenuBar();
        ASSERT_NE(bar, nullptr);
        bar->setActiveAction(opened->menuAction());
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return opened->isVisible(); }, 30.0));
        look();
        opened->hide();
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] { return !opened->isVisible() && !QApplication::activePopupWidget(); }, 30.0));
    }

    std::unique_ptr<MainMenuDelegate> menu;
};

} // namespace MainMenuFixture
