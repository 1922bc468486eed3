#pragma once

#include <QObject>
#include <QAbstractButton>
#include <QPointer>

class OneClickCleanUpButtonController;

class OneClickCleanUpButtonDelegate {
public:
    virtual ~OneClickCleanUpButtonDelegate() = default;
    virtual void onCleanUpButtonVisibilityChanged(OneClickCleanUpButtonController* controller) = 0;
    virtual void performCleanUp(OneClickCleanUpButtonController* controller) = 0;
};

// Between an application cell and its one-click "Uninstall" button: shows
// and hides the button (enabled exactly while shown) and hands its clicks
// to the cell.
class OneClickCleanUpButtonController : public QObject {
    Q_OBJECT
public:
    explicit OneClickCleanUpButtonController(QObject* parent = nullptr);

    OneClickCleanUpButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(OneClickCleanUpButtonDelegate* delegate) { m_delegate = delegate; }
    QAbstractButton* cleanUpButton() const { return m_cleanUpButton; }

    void setupWithButton(QAbstractButton* button);
    // An unchanged state does nothing.
    void updateButtonStateWithButtonHidden(bool hidden);
    void tryToRemoveFully(QObject* sender);

private:
    OneClickCleanUpButtonDelegate* m_delegate = nullptr;
    QPointer<QAbstractButton> m_cleanUpButton;
};
