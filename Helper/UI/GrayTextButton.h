#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Widgets/Button.h"

namespace Helper {

// A push button whose title is always drawn in the panel's gray, lifted by
// 2 points.
class GrayTextButton : public Platform::Button {
    Q_OBJECT
public:
    explicit GrayTextButton(QWidget* parent = nullptr);

    static Platform::Color grayColor();
    // The title again, in the colour, with the lift over its whole length.
    void setColor(const Platform::Color& color);
    void setTitle(const QString& title) override;
};

} // namespace Helper
