/*
 * Keeps one attributed string from which the accessible name, the size hint and the painting are
 * all derived, so replacing it has to refresh each of them.
 */
#include "Views/Details/AttributedTextField.h"

#include <QPainter>

AttributedTextField::AttributedTextField(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AttributedTextField::setAttributedStringValue(const Platform::AttributedString& value)
{
    m_value = value;
    setAccessibleName(m_value.string());
    // The size hint follows the text, so layouts have to ask for it again; update() alone would
    // only repaint.
    updateGeometry();
    update();
}

QSize AttributedTextField::sizeHint() const
{
    return m_value.size().toSize();
}

void AttributedTextField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double textHeight = m_value.size().height();
    m_value.draw(painter, QRectF(0, (height() - textHeight) / 2, width(), textHeight));
}
