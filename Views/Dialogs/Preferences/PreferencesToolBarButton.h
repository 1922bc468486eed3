#pragma once

#include "Views/Controls/CustomButton.h"

// A tab button in the title band of the preferences window: its picture
// above its title, in the common text colour, at least 80 points wide.
class PreferencesToolBarButton : public CustomButton {
    Q_OBJECT
public:
    explicit PreferencesToolBarButton(const QString& imageName, QWidget* parent = nullptr);

    std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const override;
};
