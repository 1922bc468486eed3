/*
 * Fills, places and fades one shared popup balloon about an item that was not removed. Both
 * showControllerAtPosition overloads store the path and the error state, make a hidden window
 * visible at zero opacity, set the texts and end in appearAtPosition. That method lays out first,
 * because the window's position depends on its final height. The stored path and error later
 * decide what the two buttons do. m_fade points to the latest animation and turns null by itself
 * once that has stopped and been deleted.
 */
#include "Views/Details/UnremovedFileHintWC.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/NSErrorExtra.h"
#include "Network/NSURLUTMmarks.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int ArrowHeight = 5;
constexpr int ArrowHalfWidth = 4;
constexpr int Margin = 16;
constexpr int ButtonHeight = 26;
constexpr int ButtonSpacing = 10;
constexpr int PointOffsetX = 9;
constexpr int PointOffsetY = 25;

// Built at the first call and then shared, so no font is asked for during static initialisation.
// Text is grey by default and blue inside the "b" tag.
const MarkupTextBridge& markupBridge()
{
    static const MarkupTextBridge bridge = [] {
        MarkupTextBridge made;
        const QString all = MarkupTextBridge::DefaultTag();
        made.setDefaultParagraphStyleWithAlignment(Platform::TextAlignment::Left, all);
        made.setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 13), all);
        made.setForegroundColor(NSColorExtra::properColorWithRed(94 / 255.f, 97 / 255.f, 103 / 255.f, 1), all);
        made.setForegroundColor(
            NSColorExtra::properColorWithRed(53 / 255.f, 141 / 255.f, 210 / 255.f, 1), QStringLiteral("b"));
        return made;
    }();
    return bridge;
}

// A link to a folder counts as a folder. A path that no longer exists gives false, so its item is
// worded as a file.
bool isExistingFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

} // namespace

UnremovedFileHintWC::UnremovedFileHintWC()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    // paintEvent draws only the balloon's shape; the corners and the strip beside the arrow have
    // to stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("UnremovedFileHintWC"));
    m_title = new QLabel(this);
    m_title->setFont(FontsFactory::fontWithName(FontName::helveticaNeueBold, 14));
    m_title->setStyleSheet(QStringLiteral("color: #2f3238;"));
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    m_subtitle->setTextFormat(Qt::RichText);
    m_howToButton = new UnremovedHintButton(this);
    m_showInFinderButton = new UnremovedHintButton(this);
    m_howToButton->awakeFromNib();
    m_showInFinderButton->awakeFromNib();
    m_howToButton->setTitle(SelectedFilesLocalizable::unremovedFileHintButtonReadMore());
    m_showInFinderButton->setTitle(SelectedFilesLocalizable::unremovedFileHintButtonShowInFinder());
    connect(m_howToButton, &QAbstractButton::clicked, this, &UnremovedFileHintWC::showHelpVideoPressed);
    connect(m_showInFinderButton, &QAbstractButton::clicked, this, &UnremovedFileHintWC::showInFindrPressed);
    // The height is provisional: layoutContent sets the real one before each appearance.
    resize(Width, 150);
}

namespace {

// The guarded pointer turns null when the balloon is deleted, which is how sharedController knows
// to make a new one.
QPointer<UnremovedFileHintWC>& sharedSlot()
{
    static QPointer<UnremovedFileHintWC> shared;
    return shared;
}

} // namespace

UnremovedFileHintWC* UnremovedFileHintWC::sharedController()
{
    QPointer<UnremovedFileHintWC>& shared = sharedSlot();
    if (!shared)
        shared = new UnremovedFileHintWC;
    return shared;
}

void UnremovedFileHintWC::forgetSharedForTesting()
{
    delete sharedSlot().data();
}

void UnremovedFileHintWC::showControllerAtPosition(const QPoint& point, const QString& filePath)
{
    // An empty path leaves a balloon already on screen as it is, with its old text and path.
    if (filePath.isEmpty())
        return;
    prepareWindow();
    m_filePath = filePath;
    // Drops the error of an earlier showing, which would otherwise still decide where the help
    // button leads.
    m_presentedError.reset();
    // The name goes into a marked-up message, so it is prepared first. A path ending in a slash
    // would give an empty name.
    const QString name = MarkupTextBridge::prepareString(QFileInfo(filePath).fileName());
    // Applications are tested first because an application bundle is itself a folder and would get
    // the folder's wording.
    if (ApplicationDirectoryUtils::isApplicationAtPath(filePath)) {
        m_title->setText(SelectedFilesLocalizable::unremovedFileHintTitleAboutApp());
        setExplanation(SelectedFilesLocalizable::unremovedFileHintMessageAboutAppWithName(name));
    } else if (isExistingFolder(filePath)) {
        m_title->setText(SelectedFilesLocalizable::unremovedFileHintTitleAboutFolder());
        setExplanation(SelectedFilesLocalizable::unremovedFileHintMessageAboutFolderWithName(name));
    } else {
        m_title->setText(SelectedFilesLocalizable::unremovedFileHintTitleAboutFile());
        setExplanation(SelectedFilesLocalizable::unremovedFileHintMessageAboutFileWithName(name));
    }
    appearAtPosition(point);
}

void UnremovedFileHintWC::showControllerAtPosition(
    const QPoint& point, const Platform::Error& error, const QString& filePath)
{
    // Unlike the other overload, this one accepts an empty path: the balloon appears with the file
    // title, and the button that reveals the item does nothing.
    m_filePath = filePath;
    m_presentedError = error;
    prepareWindow();
    m_title->setText(isExistingFolder(filePath) ? SelectedFilesLocalizable::unremovedFileHintTitleAboutFolder()
                                                : SelectedFilesLocalizable::unremovedFileHintTitleAboutFile());
    // The description is the system's text, not markup of ours.
    setExplanation(MarkupTextBridge::prepareString(error.localizedDescription()));
    appearAtPosition(point);
}

void UnremovedFileHintWC::setExplanation(const QString& markup)
{
    // QLabel takes styled text as HTML, so the converted markup goes through a text document to
    // get it.
    QTextDocument document;
    markupBridge().convertString(markup).fillDocument(document);
    m_subtitle->setText(document.toHtml());
}

void UnremovedFileHintWC::prepareWindow()
{
    // A balloon already on screen keeps its opacity, so moving it to another row does not make it
    // blink.
    if (isVisible())
        return;
    // Opacity goes to zero before show, or the balloon would flash up in full before the fade.
    setWindowOpacity(0);
    show();
}

void UnremovedFileHintWC::appearAtPosition(const QPoint& point)
{
    layoutContent();
    if (windowOpacity() < 1.0 && !m_fade) {
        auto* fade = new QVariantAnimation(this);
        // Starts from the present opacity, so there is no jump.
        fade->setStartValue(windowOpacity());
        fade->setEndValue(1.0);
        fade->setDuration(Platform::AnimationDuration::milliseconds(FadeInDuration));
        connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setWindowOpacity(value.toDouble()); });
        connect(fade, &QVariantAnimation::finished, this, [this] {
            setWindowOpacity(1.0);
            update();
        });
        m_fade = fade;
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // For a point at (500, 400) and a balloon of 330 by 180, x is 500 - 165 + 9 = 344, which puts
    // the arrow's tip at 509, and y is 400 - 25 - 180 = 195, which puts the tip at 375.
    const int x = int(std::floor(float(point.x() - width() / 2.0))) + PointOffsetX;
    move(x, point.y() - PointOffsetY - height());
    raise();
    activateWindow();
}

void UnremovedFileHintWC::layoutContent()
{
    const int textWidth = Width - 2 * Margin;
    const int titleHeight = m_title->sizeHint().height();
    const int subtitleHeight = m_subtitle->heightForWidth(textWidth);
    m_title->setGeometry(Margin, Margin, textWidth, titleHeight);
    m_subtitle->setGeometry(Margin, Margin + titleHeight + 6, textWidth, subtitleHeight);
    // QRect's bottom is the last row inside, hence the + 1. With a title 17 high and a subtitle 48
    // high, the subtitle starts at 39 and ends at 87, the buttons start at 99 and the window is 99
    // + 26 + 16 + 5 = 146 high.
    const int buttonsTop = m_subtitle->geometry().bottom() + 1 + 12;
    // Buttons are placed from the right edge and grow leftwards with their titles. At the least
    // widths they start at 204 and 104.
    const int finderWidth = std::max(110, m_showInFinderButton->sizeHint().width() + 16);
    const int moreWidth = std::max(90, m_howToButton->sizeHint().width() + 16);
    m_showInFinderButton->setGeometry(Width - Margin - finderWidth, buttonsTop, finderWidth, ButtonHeight);
    m_howToButton->setGeometry(
        m_showInFinderButton->x() - ButtonSpacing - moreWidth, buttonsTop, moreWidth, ButtonHeight);
    resize(Width, buttonsTop + ButtonHeight + Margin + ArrowHeight);
}

QUrl UnremovedFileHintWC::helpURL()
{
    return NSURLUTMmarks::URLWithUTMmarksFromString(PromoSettings::kHost + HelpPagePath);
}

void UnremovedFileHintWC::showHelpVideoPressed()
{
    // Only the overload that takes an error sets one, so a balloon shown for a path alone leads to
    // helpURL.
    if (m_presentedError && NSErrorExtra::isSudoersFileHasWrongPermissionsError(*m_presentedError))
        PromoManager::GetInstance()->openRestoreSudoPermissionsGuideURL();
    else
        Platform::URLOpener::shared()->openURL(helpURL());
}

void UnremovedFileHintWC::showInFindrPressed()
{
    if (!m_filePath.isEmpty())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(m_filePath) });
}

void UnremovedFileHintWC::hideItself()
{
    // A stopped animation does not emit finished, so the fade-in's handler cannot set the opacity
    // back to 1. The fade-out goes on from the opacity reached.
    if (m_fade)
        m_fade->stop();
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    fade->setDuration(Platform::AnimationDuration::milliseconds(FadeOutDuration));
    connect(fade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setWindowOpacity(value.toDouble()); });
    // The window closes only once it has faded out completely.
    connect(fade, &QVariantAnimation::finished, this, &QWidget::close);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool UnremovedFileHintWC::event(QEvent* event)
{
    // A click elsewhere takes the focus: the balloon closes at once.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void UnremovedFileHintWC::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // Qt's y grows downwards: the arrow points down from the bottom edge.
    QPainterPath shape;
    // Leaves the lowest ArrowHeight pixels for the arrow: at height 146 the body ends at 140.5.
    shape.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - ArrowHeight - 1), 6, 6);
    QPainterPath arrow;
    arrow.moveTo(w / 2, h);
    arrow.lineTo(w / 2 - ArrowHalfWidth, h - ArrowHeight - 1);
    arrow.lineTo(w / 2 + ArrowHalfWidth, h - ArrowHeight - 1);
    arrow.closeSubpath();
    // The arrow's base lies half a pixel inside the body, so the two overlap and the union has one
    // outline, with no line across the arrow's base.
    shape = shape.united(arrow);
    painter.setPen(QPen(QColor(0xd3, 0xd6, 0xde), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
}
