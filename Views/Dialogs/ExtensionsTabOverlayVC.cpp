/*
 * Adds a description field to the slide its base class provides and fills in the title and
 * description.
 */
#include "Views/Dialogs/ExtensionsTabOverlayVC.h"

#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

ExtensionsTabOverlayVC::ExtensionsTabOverlayVC()
    : m_descriptionLabel(addText(OverlaySlideParts::kTextSize))
{
}

void ExtensionsTabOverlayVC::fillTexts()
{
    titleTextField()->setStringValue(OverlayLocalizable::extensionsTabTitle());
    m_descriptionLabel->setStringValue(OverlayLocalizable::extensionsTabDescription());
    // Follows the text, so the spacing is applied to the string that is shown.
    m_descriptionLabel->applyLineSpacing(kDescriptionLineSpacing);
}
