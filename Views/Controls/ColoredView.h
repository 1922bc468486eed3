#pragma once

#include "Platform/UI/Color.h"

#include <QWidget>

#include <optional>

// A view that fills itself with a colour (none: it draws nothing of its
// own); a translucent colour blends with what lies below.
class ColoredView : public QWidget {
    Q_OBJECT
public:
    explicit ColoredView(QWidget* parent = nullptr);

    virtual std::optional<Platform::Color> backgoundColor() const { return m_backgoundColor; }
    // Does not redraw by itself.
    void setBackgoundColor(const std::optional<Platform::Color>& color) { m_backgoundColor = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Platform::Color> m_backgoundColor;
};
