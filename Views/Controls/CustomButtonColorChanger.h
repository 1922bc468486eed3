#pragma once

#include "Platform/UI/Color.h"
#include "Views/Controls/Styling/CustomButtonStyleModifier.h"

class CustomButton;

// Recolours a styled button's title at run time: a modifier that sets the
// style's text colour (white unless changed).
class CustomButtonColorChanger : public CustomButtonStyleModifier {
public:
    virtual Platform::Color color() const { return m_color; }
    virtual void setColor(const Platform::Color& color) { m_color = color; }

    void modify(CustomButtonStyle& style) const override;
    // Applies itself to the button; none does nothing.
    void changeButton(CustomButton* button) const;

private:
    Platform::Color m_color = Platform::Color::white();
};
