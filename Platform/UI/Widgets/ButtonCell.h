#pragma once

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Image.h"

class QPainter;
class QWidget;

namespace Platform {

// How a button draws its image and its title: a button holds one cell, and
// a cell class can change either drawing without a button class of its own.
class ButtonCell {
public:
    virtual ~ButtonCell() = default;

    // Draws the image into the frame (stretched when it has cap insets).
    virtual void drawImage(QPainter& painter, const Image& image, const QRectF& frame, QWidget* view);
    // Draws the title into the frame and answers the rectangle it used.
    virtual QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame, QWidget* view);

    // The background style the cell's contents are drawn on (0 normal,
    // 1 emphasized).
    int backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(int style) { m_backgroundStyle = style; }

private:
    int m_backgroundStyle = 0;
};

} // namespace Platform
