#include "Views/Details/DependenciesCellParts.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/FontsFactory.h"

#include <QLabel>

namespace DependenciesCellParts {

QLabel* makeLabel(QWidget* parent, FontName font, double size, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setFont(FontsFactory::fontWithName(font, size));
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    setTextColor(*label, color);
    return label;
}

void setTextColor(QLabel& label, const QColor& color)
{
    // A label on a cell whose background is the base colour draws with the
    // text role: both carry the colour.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label.setPalette(palette);
}

Platform::Button* makeImageButton(QWidget* parent, const QString& image, const QString& alternateImage)
{
    auto* button = new Platform::Button(parent);
    button->setFocusPolicy(Qt::NoFocus);
    // Checkable, so that the state "on" shows the alternate image.
    button->setCheckable(true);
    button->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    setImages(*button, image, alternateImage);
    return button;
}

Platform::Button* makeCheckbox(QWidget* parent)
{
    auto* checkbox = makeImageButton(parent, QStringLiteral("checkbox0"), QStringLiteral("checkbox1"));
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*checkbox, 0);
    return checkbox;
}

Platform::Button* makeExpandButton(QWidget* parent)
{
    return makeImageButton(parent, QStringLiteral("dependencies_expand"), QStringLiteral("dependencies_expand_on"));
}

void setImages(Platform::Button& button, const QString& image, const QString& alternateImage)
{
    button.setImage(Platform::Image::named(image));
    button.setAlternateImage(Platform::Image::named(alternateImage));
}

} // namespace DependenciesCellParts
