/*
 * Keeps one preferences window for the run and brings it up on request. The first request builds
 * the window, its main view and the controller together, and later ones reuse them through a
 * static pointer.
 */
#include "Views/Dialogs/Preferences/PreferencesWC.h"

#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Dialogs/Preferences/PreferencesMainView.h"
#include "Views/Dialogs/Preferences/PreferencesWindow.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

// Returns the pointer by reference, so callers can fill or clear it as well as read it.
PreferencesWC*& sharedSlot()
{
    static PreferencesWC* controller = nullptr;
    return controller;
}

} // namespace

void PreferencesWC::ShowPreferences()
{
    // Made once per run, on the main thread.
    if (!sharedSlot())
        sharedSlot() = new PreferencesWC;
    PreferencesWC* controller = sharedSlot();
    PreferencesWindow* window = controller->window();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    controller->showWindow();
}

PreferencesWC* PreferencesWC::shared()
{
    return sharedSlot();
}

void PreferencesWC::forgetSharedForTesting()
{
    // The slot is emptied before the delete runs, so shared() already returns null during
    // destruction. With no controller this deletes null, which does nothing.
    delete std::exchange(sharedSlot(), nullptr);
}

PreferencesWC::PreferencesWC()
    : m_window(new PreferencesWindow)
    , m_mainView(new PreferencesMainView(m_window))
{
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mainView);
    m_window->resize(kWindowWidth, kWindowHeight);
    // The size must be final before windowDidLoad, which centres the window by its geometry.
    m_window->setFixedSize(kWindowWidth, kWindowHeight);
    windowDidLoad();
}

PreferencesWC::~PreferencesWC()
{
    // The main view is a child of the window and goes with it.
    delete m_window;
}

void PreferencesWC::windowDidLoad()
{
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_window, UIAccessibilityID::windowPreferences());
    m_window->setWindowTitle(PreferencesWCLocalizable::windowTitle());
    // Sheets hang from the lower edge of the title band.
    m_window->setProperty(Platform::WidgetModalRunner::kSheetTopOffsetProperty, int(m_mainView->titleBarHeight()));
    m_mainView->loadDefaultInformation();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->geometry();
        // With 1920 by 1040 available from the origin, a 620 by 560 window lands at 650, 240.
        // Later shows do not centre it again.
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

void PreferencesWC::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
