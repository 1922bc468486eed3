#include "Views/Main/MainWindowStyle.h"

#include "Platform/Foundation/Bundle.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QColor rgb(int red, int green, int blue)
{
    return QColor::fromRgb(red, green, blue);
}

bool hasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont firstAvailable(const QStringList& families, int weight, qreal points)
{
    for (const QString& family : families) {
        if (hasFamily(family)) {
            QFont font(family);
            font.setWeight(QFont::Weight(weight));
            font.setPointSizeF(points);
            return font;
        }
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::Weight(weight));
    font.setPointSizeF(points);
    return font;
}

} // namespace

QColor MainWindowStyle::commonTextColor()
{
    return rgb(76, 78, 84);
}
QColor MainWindowStyle::toolbarBackgroundColor()
{
    return rgb(244, 245, 250);
}
QColor MainWindowStyle::toolbarTitleTextColor()
{
    return rgb(76, 78, 84);
}
QColor MainWindowStyle::bottomBarColor()
{
    return rgb(244, 245, 250);
}
QColor MainWindowStyle::bottomBarSeparatorColor()
{
    return rgb(219, 221, 229);
}
QColor MainWindowStyle::applicationsSeparatorColor()
{
    return rgb(219, 221, 229);
}
QColor MainWindowStyle::appInfoBarTopSeparatorColor()
{
    return colorWithHexString(QStringLiteral("d3dade"));
}
QColor MainWindowStyle::appInfoBarBackgroundColor()
{
    return colorWithHexString(QStringLiteral("f9f9f9"));
}
QColor MainWindowStyle::appInfoBarBottomSeparatorColor()
{
    return colorWithHexString(QStringLiteral("ebeff1"));
}
QColor MainWindowStyle::dependenciesBackgroundColor()
{
    return Qt::white;
}
QColor MainWindowStyle::dragAndDropHintBackgroundColor()
{
    return Qt::white;
}
QColor MainWindowStyle::appsListSelectedCellColor()
{
    return rgb(231, 243, 255);
}
QColor MainWindowStyle::secondaryTextColor()
{
    return rgb(156, 158, 164);
}

QColor MainWindowStyle::colorWithHexString(const QString& hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char('#'));
    return QColor(QLatin1Char('#') + digits);
}

QString MainWindowStyle::scrollBarStyleSheet()
{
    return QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 60); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 100); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

QFont MainWindowStyle::fontWithName(const QString& name, qreal points)
{
    if (name == QLatin1String("OpenSans"))
        return firstAvailable({ QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans") }, QFont::Normal, points);
    if (name == QLatin1String("OpenSans-Semibold"))
        return firstAvailable({ QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans") }, QFont::DemiBold, points);
    if (name == QLatin1String("HelveticaNeue-Light"))
        return firstAvailable(
            { QStringLiteral("Helvetica Neue"), QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans") },
            QFont::Light, points);
    if (name == QLatin1String("HelveticaNeue-Medium"))
        return firstAvailable(
            { QStringLiteral("Helvetica Neue"), QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans") },
            QFont::Medium, points);
    if (name == QLatin1String("HelveticaNeue"))
        return firstAvailable(
            { QStringLiteral("Helvetica Neue"), QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans") },
            QFont::Normal, points);
    return firstAvailable({}, QFont::Normal, points);
}

QString MainWindowStyle::resourcePath(const QString& name, const QString& extension)
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? bundle->pathForResource(name, extension) : QString();
}

QString MainWindowStyle::imagePath(const QString& name)
{
    const QString svg = resourcePath(name, QStringLiteral("svg"));
    return svg.isEmpty() ? resourcePath(name, QStringLiteral("png")) : svg;
}

QPixmap MainWindowStyle::imageNamed(const QString& name, const QSize& size, qreal devicePixelRatio)
{
    const QString path = imagePath(name);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".png"))) {
        QPixmap pixmap(path);
        return pixmap.scaled(size * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
