/*
 * Opens the folder panel on a click or a Return or Enter press and turns its answer into
 * notifications, one for each chosen path. Both inputs end in showOpenPanel, and m_openPanel is
 * the state they share: while it is set, no second panel opens. The answer arrives later through a
 * callback, which clears it again.
 */
#include "Views/Dialogs/WelcomeScreenInnerView.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Dialogs/WelcomeScreenVC.h"
#include "Views/Texts/WelcomeScreenLocalizable.h"

#include <QKeyEvent>
#include <QPointer>

WelcomeScreenInnerView::WelcomeScreenInnerView(QWidget* parent)
    : GrantAccessConfirmView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void WelcomeScreenInnerView::confirmClicked()
{
    if (!m_openPanel)
        showOpenPanel();
}

void WelcomeScreenInnerView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    if (!m_openPanel)
        showOpenPanel();
}

void WelcomeScreenInnerView::showOpenPanel()
{
    const auto& access = DiskAccessRestoreManager::GetInstance();
    if (access.isApplicationsFolderAccessible() || !window() || m_openPanel)
        return;
    m_openPanel = makeFolderPanel(WelcomeScreenLocalizable::openPanelMessage(),
        WelcomeScreenLocalizable::openPanelConfirmButton(), access.getApplicationsFolderPath());
    // The answer may come after this view is deleted, so the callback checks self before it
    // touches m_openPanel.
    const QPointer<WelcomeScreenInnerView> self(this);
    const std::weak_ptr<Platform::OpenPanel> panel = m_openPanel;
    Platform::ModalRunner::shared()->beginPanelSheet(*m_openPanel, window(), [self, panel](long response) {
        // The lock keeps the panel alive past the reset below, so that its chosenPaths can still
        // be read.
        const auto shown = panel.lock();
        if (self && self->m_openPanel == shown)
            self->m_openPanel.reset();
        if (response != Platform::ModalRunner::ModalResponseOK || !shown)
            return;
        for (const QString& path : shown->chosenPaths)
            Platform::NotificationCenter::defaultCenter().post(
                WelcomeScreenVC::FolderAddedNotificationName(), { { QStringLiteral("Path"), path } });
    });
}
