/*
 * Supplies the title and description of the Applications slide on top of its base class.
 */
#include "Views/Dialogs/ApplicationsTabOverlayVC.h"

#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

// The base is complete before members are initialised, so addText can be called here.
ApplicationsTabOverlayVC::ApplicationsTabOverlayVC()
    : m_descriptionTextField(addText(OverlaySlideParts::kTextSize))
{
}

void ApplicationsTabOverlayVC::fillTexts()
{
    titleTextFiled()->setStringValue(OverlayLocalizable::applicationsTabTitle());
    m_descriptionTextField->setStringValue(OverlayLocalizable::applicationsTabDescription());
}
