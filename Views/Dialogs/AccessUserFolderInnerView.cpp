/*
 * Passes the band's click on to its screen while that exists.
 */
#include "Views/Dialogs/AccessUserFolderInnerView.h"

#include "Views/Dialogs/AccessUserFolderVC.h"

void AccessUserFolderInnerView::confirmClicked()
{
    if (m_accessUserFolderVC)
        m_accessUserFolderVC->showOpenPanel();
}
