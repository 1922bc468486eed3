#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Widgets/Button.h"

// A button with a white (or chosen) title raised 2 points, which can be
// made to ignore the mouse without looking disabled.
class WhiteTitleButton : public Platform::Button {
    Q_OBJECT
public:
    explicit WhiteTitleButton(QWidget* parent = nullptr);

    virtual void awakeFromNib();
    void setTitle(const QString& title) override;
    // Keeps the colour for later titles and applies it to this one.
    void setColor(const Platform::Color& color);
    Platform::Color color() const { return m_color; }

    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_disabled = false;
    Platform::Color m_color = Platform::Color::white();
};
