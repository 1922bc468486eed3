/*
 * Adds two text fields to the tab slide when it is constructed; fillTexts() later gives them and
 * the inherited title their localized strings.
 */
#include "Views/Dialogs/RemainsTabOverlayVC.h"

#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

RemainsTabOverlayVC::RemainsTabOverlayVC()
    : m_description1TextField(addText(OverlaySlideParts::kCaptionSize))
    , m_description2Label(addText(15))
{
}

void RemainsTabOverlayVC::fillTexts()
{
    titleTextField()->setStringValue(OverlayLocalizable::remainsTabTitle());
    m_description1TextField->setStringValue(OverlayLocalizable::remainsTabDescription1());
    m_description2Label->setStringValue(OverlayLocalizable::remainsTabDescription2());
    // Of the three texts, only this one gets a line spacing here.
    m_description2Label->applyLineSpacing(kDescriptionLineSpacing);
}
