#pragma once

#include "Views/Dialogs/GrantAccessConfirmView.h"

#include <QPointer>

class AccessUserFolderVC;

// The confirm band of the Home-folder screen: a click opens its screen's
// open panel.
class AccessUserFolderInnerView : public GrantAccessConfirmView {
    Q_OBJECT
public:
    using GrantAccessConfirmView::GrantAccessConfirmView;

    AccessUserFolderVC* accessUserFolderVC() const { return m_accessUserFolderVC; }
    void setAccessUserFolderVC(AccessUserFolderVC* screen) { m_accessUserFolderVC = screen; }

protected:
    void confirmClicked() override;

private:
    QPointer<AccessUserFolderVC> m_accessUserFolderVC;
};
