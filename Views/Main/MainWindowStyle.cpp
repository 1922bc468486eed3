/*
 * Gives the main window's panes their colours, fonts, labels and images through static calls that
 * keep nothing between them except the font name table. Colours mostly come straight from
 * NSColorExtra, while secondaryTextColor() is a fixed value of its own. A font name goes through
 * fontNames() to FontsFactory, and labelWithFont() builds on that. Images and paths come from the
 * Platform classes, with a null result for a missing image or bundle.
 */
#include "Views/Main/MainWindowStyle.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Image.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QLabel>
#include <QMap>
#include <QPalette>

namespace {

const QMap<QString, FontName>& fontNames()
{
    // Built once, at the first call, and only read afterwards. Names must match exactly, including
    // case.
    static const QMap<QString, FontName> names {
        { QStringLiteral("OpenSans"), FontName::openSans },
        { QStringLiteral("OpenSans-Semibold"), FontName::openSansSemibold },
        { QStringLiteral("OpenSans-Bold"), FontName::openSansBold },
        { QStringLiteral("HelveticaNeue"), FontName::helveticaNeue },
        { QStringLiteral("HelveticaNeue-Light"), FontName::helveticaNeueLight },
        { QStringLiteral("HelveticaNeue-Medium"), FontName::helveticaNeueMedium },
    };
    return names;
}

} // namespace

QColor MainWindowStyle::commonTextColor()
{
    return NSColorExtra::commonTextColor();
}
QColor MainWindowStyle::toolbarBackgroundColor()
{
    return NSColorExtra::toolbarBackgroundColor();
}
QColor MainWindowStyle::toolbarTitleTextColor()
{
    return NSColorExtra::toolbarTitleTextColor();
}
QColor MainWindowStyle::bottomBarColor()
{
    return NSColorExtra::bottomBarColor();
}
QColor MainWindowStyle::bottomBarSeparatorColor()
{
    return NSColorExtra::bottomBarSeparatorColor();
}
QColor MainWindowStyle::applicationsSeparatorColor()
{
    return NSColorExtra::applicationsSeparatorColor();
}
QColor MainWindowStyle::appInfoBarTopSeparatorColor()
{
    return NSColorExtra::appInfoBarTopSeparatorColor();
}
QColor MainWindowStyle::appInfoBarBackgroundColor()
{
    return NSColorExtra::appInfoBarBackgroundColor();
}
QColor MainWindowStyle::appInfoBarBottomSeparatorColor()
{
    return NSColorExtra::appInfoBarBottomSeparatorColor();
}
QColor MainWindowStyle::dependenciesBackgroundColor()
{
    return NSColorExtra::dependenciesBackgroundColor();
}
QColor MainWindowStyle::dragAndDropHintBackgroundColor()
{
    return NSColorExtra::dragAndDropHintBackgroundColor();
}
QColor MainWindowStyle::appsListSelectedCellColor()
{
    // The application list shares the selection colour of the dependencies, so changing that one
    // changes both.
    return NSColorExtra::dependenciesSelectedCellColor();
}
QColor MainWindowStyle::secondaryTextColor()
{
    return QColor::fromRgb(156, 158, 164);
}

QColor MainWindowStyle::colorWithHexString(const QString& hex)
{
    return NSColorExtra::colorWithHexString(hex);
}

QString MainWindowStyle::scrollBarStyleSheet()
{
    // Only vertical bars are styled. Zero-height line buttons remove the arrows, and the minimum
    // of 30px keeps the handle large enough to grab in a long list.
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 60); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 100); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

QFont MainWindowStyle::fontWithName(const QString& name, qreal points)
{
    // A name missing from the table gives the system font at the same size, not an error.
    return FontsFactory::fontWithName(fontNames().value(name, FontName::system), points);
}

QLabel* MainWindowStyle::labelWithFont(QWidget* parent, const QString& font, qreal points, const QColor& color)
{
    // The parent deletes the label; with a null parent that falls to the caller.
    auto* label = new QLabel(parent);
    label->setFont(fontWithName(font, points));
    // Works on a copy and changes just the role a QLabel draws its text with, so the other palette
    // colours stay.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QString MainWindowStyle::resourcePath(const QString& name, const QString& extension)
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? bundle->pathForResource(name, extension) : QString();
}

QPixmap MainWindowStyle::imageNamed(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    const Platform::Image image = Platform::Image::named(name);
    // A null image is caught here, so callers need to test only the returned pixmap.
    return image.isNull() ? QPixmap() : image.pixmap(QSizeF(size), devicePixelRatio);
}
