#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// The colours, fonts and named images of the main window and its panes,
// by the names the screens use: the program's palette, font factory and
// named images, as colours, fonts and pixmaps Qt draws with.
class MainWindowStyle {
public:
    static QColor commonTextColor();
    static QColor toolbarBackgroundColor();
    static QColor toolbarTitleTextColor();
    static QColor bottomBarColor();
    static QColor bottomBarSeparatorColor();
    static QColor applicationsSeparatorColor();
    static QColor appInfoBarTopSeparatorColor();
    static QColor appInfoBarBackgroundColor();
    static QColor appInfoBarBottomSeparatorColor();
    static QColor dependenciesBackgroundColor();
    static QColor dragAndDropHintBackgroundColor();
    static QColor appsListSelectedCellColor();
    static QColor secondaryTextColor();
    // Six hexadecimal digits, with or without "#".
    static QColor colorWithHexString(const QString& hex);

    // Thin scroll bars without arrows, for the lists.
    static QString scrollBarStyleSheet();

    // "OpenSans", "OpenSans-Semibold", "HelveticaNeue", "HelveticaNeue-Light",
    // "HelveticaNeue-Medium" or the system font, at a size in points.
    static QFont fontWithName(const QString& name, qreal points);
    // A label of the pane's text: that font, size and text colour.
    static QLabel* labelWithFont(QWidget* parent, const QString& font, qreal points, const QColor& color);

    // The image resource "<name>.svg" or "<name>.png" of the main bundle,
    // drawn at the size in points; a null pixmap when there is none.
    static QPixmap imageNamed(const QString& name, const QSize& size, qreal devicePixelRatio = 1.0);
    // The path of a resource with that name and extension, or null.
    static QString resourcePath(const QString& name, const QString& extension);
};
