#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Widgets/Button.h"

// A link-like button: its title is dark blue and underlined, and the
// pointer becomes a pointing hand over it.
class DarkBlueUnderlineTitleButton : public Platform::Button {
    Q_OBJECT
public:
    explicit DarkBlueUnderlineTitleButton(QWidget* parent = nullptr);

    virtual void awakeFromNib();
    void setTitle(const QString& title) override;
    // Colours and underlines the whole title.
    void setSelfColor(const Platform::Color& color);
    static Platform::Color titleColor();
};
