/*
 * Shows and hides one button and passes its clicks to a delegate, if one is set. setupWithButton()
 * must come first: without a button, or after the button is deleted and the QPointer cleared, the
 * other calls do nothing.
 */
#include "Views/Main/OneClickCleanUpButtonController.h"

#include "Views/Controls/CustomButton.h"

#include <QAbstractButton>

OneClickCleanUpButtonController::OneClickCleanUpButtonController(QObject* parent)
    : QObject(parent)
{
}

void OneClickCleanUpButtonController::setupWithButton(QAbstractButton* button)
{
    // Connecting the same button again would make one click call performCleanUp() twice.
    if (m_cleanUpButton == button)
        return;
    if (m_cleanUpButton)
        disconnect(m_cleanUpButton, nullptr, this, nullptr);
    m_cleanUpButton = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this, button] { tryToRemoveFully(button); });
}

void OneClickCleanUpButtonController::updateButtonStateWithButtonHidden(bool hidden)
{
    // isHidden() is the button's own flag, so a hidden parent does not count.
    if (!m_cleanUpButton || m_cleanUpButton->isHidden() == hidden)
        return;
    m_cleanUpButton->setHidden(hidden);
    if (auto* styled = qobject_cast<CustomButton*>(m_cleanUpButton.data()))
        styled->setEnabled(!hidden);
    else
        m_cleanUpButton->setEnabled(!hidden);
    if (m_delegate)
        m_delegate->onCleanUpButtonVisibilityChanged(this);
}

void OneClickCleanUpButtonController::tryToRemoveFully(QObject* sender)
{
    if (sender && sender == m_cleanUpButton && m_delegate)
        m_delegate->performCleanUp(this);
}
