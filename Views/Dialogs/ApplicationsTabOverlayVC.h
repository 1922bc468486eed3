#pragma once

#include "Views/Dialogs/TabElementOverlayVC.h"

// The tour's slide on the Applications element of the category switch.
class ApplicationsTabOverlayVC : public TabElementOverlayVC {
    Q_OBJECT
public:
    ApplicationsTabOverlayVC();

    HightlightRectangleOverlayView* applicationsTabAreaView() const { return tabAreaView(); }
    OverlayTextField* titleTextFiled() const { return title(); }
    OverlayTextField* descriptionTextField() const { return m_descriptionTextField; }

protected:
    void fillTexts() override;

private:
    OverlayTextField* m_descriptionTextField;
};
