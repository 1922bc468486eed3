/*
 * Declares a slide whose title and highlighted area come from the base class, and which itself
 * adds only a description.
 */
#pragma once

#include "Views/Dialogs/TabElementOverlayVC.h"

// The tour's slide on the Extensions element of the category switch.
class ExtensionsTabOverlayVC : public TabElementOverlayVC {
    Q_OBJECT
public:
    static constexpr double kDescriptionLineSpacing = 10;

    ExtensionsTabOverlayVC();

    HightlightRectangleOverlayView* extensionsTabAreaView() const { return tabAreaView(); }
    OverlayTextField* titleTextField() const { return title(); }
    OverlayTextField* descriptionLabel() const { return m_descriptionLabel; }

protected:
    void fillTexts() override;

private:
    // Created through addText in the constructor; this class does not delete it.
    OverlayTextField* m_descriptionLabel;
};
