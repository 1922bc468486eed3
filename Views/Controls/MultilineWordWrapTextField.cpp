/*
 * Sets up a wrapping label, all in its constructor.
 */
#include "Views/Controls/MultilineWordWrapTextField.h"

#include <QSizePolicy>

MultilineWordWrapTextField::MultilineWordWrapTextField(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
    // Markup in a value shows as typed instead of being rendered.
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}
