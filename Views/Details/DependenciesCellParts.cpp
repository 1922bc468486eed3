/*
 * Builds labels, tickers and buttons with their shared settings and hands them back as children of
 * the given parent, so callers keep plain pointers. The check box and the expand button are both
 * image buttons with different pictures, so a change in makeImageButton reaches both. Label
 * colours pass through setTextColor and button pictures through setImages, which also serve to
 * restyle a widget later.
 */
#include "Views/Details/DependenciesCellParts.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Controls/Styling/FontsFactory.h"

#include <QLabel>

namespace DependenciesCellParts {

QLabel* makeLabel(QWidget* parent, FontName font, double size, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setFont(FontsFactory::fontWithName(font, size));
    // File names may contain markup characters; plain text shows a name such as <b>x</b> literally
    // instead of formatting it.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    setTextColor(*label, color);
    return label;
}

QColor pathColor()
{
    return NSColorExtra::properColorWithRed(0.5490f, 0.5686f, 0.6196f, 1).toQColor();
}

UMTickerScrollView* makePathTicker(QWidget* parent)
{
    auto* ticker = new UMTickerScrollView(parent);
    // The ticker may have no label, in which case it is returned unstyled.
    if (QLabel* text = ticker->textLabel()) {
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A colour of the label's own, which the ticker's restyling keeps.
        text->setStyleSheet(QStringLiteral("color: %1").arg(pathColor().name()));
    }
    return ticker;
}

// The palette is changed in a copy, so nothing shows until setPalette hands it back. The label's
// other roles stay as they were.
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
    // Runs the state-based image choice once for state 0, so that a new box starts with the
    // picture of that state.
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*checkbox, 0);
    return checkbox;
}

Platform::Button* makeExpandButton(QWidget* parent)
{
    return makeImageButton(parent, QStringLiteral("dependencies_expand"), QStringLiteral("dependencies_expand_on"));
}

// Replaces both pictures together, so the normal and the alternate image can't come from different
// pairs.
void setImages(Platform::Button& button, const QString& image, const QString& alternateImage)
{
    button.setImage(Platform::Image::named(image));
    button.setAlternateImage(Platform::Image::named(alternateImage));
}

} // namespace DependenciesCellParts
