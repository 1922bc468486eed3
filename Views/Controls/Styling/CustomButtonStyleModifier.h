#pragma once

class CustomButtonStyle;

// Anything that edits a button style in place.
class CustomButtonStyleModifier {
public:
    virtual ~CustomButtonStyleModifier() = default;
    virtual void modify(CustomButtonStyle& style) const = 0;
};
