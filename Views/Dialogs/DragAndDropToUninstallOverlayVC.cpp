/*
 * Creates the drop page's view and sets its border colour and description. The view is made in the
 * initialiser list, ahead of the constructor's call to view(), because viewFactoryMethod hands out
 * that same object.
 */
#include "Views/Dialogs/DragAndDropToUninstallOverlayVC.h"

#include "Network/PromoManager.h"
#include "Views/Controls/DashedBorderedView.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Dialogs/DragAndDropToUninstallOverlayView.h"
#include "Views/Texts/DragAndDropLocalizable.h"

#include <QLabel>

DragAndDropToUninstallOverlayVC::DragAndDropToUninstallOverlayVC()
    : m_overlayView(new DragAndDropToUninstallOverlayView())
{
    // Called from this constructor's body, where virtual calls already reach this class's
    // viewFactoryMethod. From a base constructor they would not.
    view();
    awakeFromNib();
}

DashedBorderedView* DragAndDropToUninstallOverlayVC::dashedBorderedView() const
{
    // The tracked pointer becomes null when the view is destroyed, and the accessors then return
    // null.
    return m_overlayView ? m_overlayView->dashedBorderedView() : nullptr;
}

QLabel* DragAndDropToUninstallOverlayVC::descriptionLabel() const
{
    return m_overlayView ? m_overlayView->descriptionLabel() : nullptr;
}

OverlayView* DragAndDropToUninstallOverlayVC::viewFactoryMethod()
{
    return m_overlayView;
}

void DragAndDropToUninstallOverlayVC::awakeFromNib()
{
    DashedBorderedView* border = dashedBorderedView();
    border->initValues();
    // Set after initValues so that this colour is the one that stays.
    border->borderColor = NSColorExtra::colorWithHexString(kBorderColorHex);
    descriptionLabel()->setText(DragAndDropLocalizable::overlayTextWithAppName(PromoManager::getAppShortName(), true));
}
