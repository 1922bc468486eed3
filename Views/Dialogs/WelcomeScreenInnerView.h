#pragma once

#include "Views/Dialogs/GrantAccessConfirmView.h"

// The confirm band of the welcome screen: a click or the Return key opens
// the panel that chooses the Applications folder, unless one is open.
class WelcomeScreenInnerView : public GrantAccessConfirmView {
    Q_OBJECT
public:
    explicit WelcomeScreenInnerView(QWidget* parent = nullptr);

    // The panel while it is shown, else none.
    std::shared_ptr<Platform::OpenPanel> openPanel() const { return m_openPanel; }
    // Posts "WelcomeScreenVC::FolderAddedNotification" for the folder
    // chosen; nothing while the Applications folder is accessible already
    // or the band has no window.
    void showOpenPanel();

    void keyPressEvent(QKeyEvent* event) override;

protected:
    void confirmClicked() override;

private:
    std::shared_ptr<Platform::OpenPanel> m_openPanel;
};
