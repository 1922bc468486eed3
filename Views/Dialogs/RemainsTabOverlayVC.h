#pragma once

#include "Views/Dialogs/TabElementOverlayVC.h"

// The tour's slide on the Remains element of the category switch: what
// remains are and that they can be managed there.
class RemainsTabOverlayVC : public TabElementOverlayVC {
    Q_OBJECT
public:
    static constexpr double kDescriptionLineSpacing = 10;

    RemainsTabOverlayVC();

    HightlightRectangleOverlayView* remainsTabAreaView() const { return tabAreaView(); }
    OverlayTextField* titleTextField() const { return title(); }
    OverlayTextField* description1TextField() const { return m_description1TextField; }
    OverlayTextField* description2Label() const { return m_description2Label; }

protected:
    void fillTexts() override;

private:
    OverlayTextField* m_description1TextField;
    OverlayTextField* m_description2Label;
};
