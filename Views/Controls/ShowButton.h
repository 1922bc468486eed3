#pragma once

#include "Platform/UI/Widgets/Button.h"

// A button that leaves the pointer's coming and going to the view holding
// it: on creation it tells that view at once whether the pointer is over
// the button, and it handles no hover of its own.
class ShowButton : public Platform::Button {
    Q_OBJECT
public:
    explicit ShowButton(QWidget* parent = nullptr);

    // Brings the holder's hover state up to date.
    void createTrackingArea();
    // A plain flag for the button's owner; the button does not read it.
    bool trackingEnabled() const { return m_trackingEnabled; }
    void setTrackingEnabled(bool enabled) { m_trackingEnabled = enabled; }

private:
    // Passed on to the next responder, the parent.
    void forwardHover(bool entered);

    bool m_trackingEnabled = false;
};
