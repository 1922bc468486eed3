#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"

class QEvent;

// A toolbar-like button that may show another image while the pointer is
// over it, and may ignore clicks without looking disabled. Its title is in
// the toolbar's text colour, in Helvetica Neue at the button's font size.
class ButtonWithTrackingArea : public Platform::Button {
    Q_OBJECT
public:
    explicit ButtonWithTrackingArea(QWidget* parent = nullptr);

    // Tells the button at once whether the pointer is over it.
    void createTrackingArea();
    // Event may be none.
    virtual void mouseEntered(QEvent* event);
    virtual void mouseExited(QEvent* event);

    virtual void awakeFromNib();
    void setTitle(const QString& title) override;
    void setSelfColor(const Platform::Color& color);

    Platform::Image mainImage() const { return m_mainImage; }
    void setMainImage(const Platform::Image& image) { m_mainImage = image; }
    Platform::Image hoveredImage() const { return m_hoveredImage; }
    void setHoveredImage(const Platform::Image& image) { m_hoveredImage = image; }
    bool trackingEnabled() const { return m_trackingEnabled; }
    void setTrackingEnabled(bool enabled) { m_trackingEnabled = enabled; }
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }
    bool hovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Platform::Image m_mainImage;
    Platform::Image m_hoveredImage;
    bool m_trackingEnabled = false;
    bool m_disabled = false;
    bool m_hovered = false;
};
