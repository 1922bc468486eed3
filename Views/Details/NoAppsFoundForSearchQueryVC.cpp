/*
 * Fills the pane with a picture, two texts and an arrow, all placed by hand in layoutViews(). The
 * controller leads to the list, which supplies the search text, the kind of list and the search
 * field's position. The controller has to be set before updateContent() can do anything. Resizes,
 * new content and each animation step all end in layoutViews(), which reads the current arrow
 * offset.
 */
#include "Views/Details/NoAppsFoundForSearchQueryVC.h"

#include "Core/BouncingArrow.h"
#include "Core/UserDefaultsSettings.h"
#include "Views/Main/AnimationManager.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantAnimation>

namespace {

constexpr int kPictureSize = 128;
// Where the still arrow rests: far enough from the edge that its bounce
// towards the search field stays inside the pane.
constexpr int kArrowLeft = 64;
constexpr int kArrowTopFallback = 14;

QLabel* centredLabel(QWidget* parent, int pointSize, const QColor& color)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans"), pointSize));
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, color);
    label->setPalette(text);
    return label;
}

} // namespace

NoAppsFoundForSearchQueryVC::NoAppsFoundForSearchQueryVC(QWidget* parent)
    : QWidget(parent)
    , m_appImage(new QLabel(this))
    , m_textLabel(centredLabel(this, 16, MainWindowStyle::commonTextColor()))
    , m_clearSearchQueryLabel(centredLabel(this, 13, MainWindowStyle::commonTextColor()))
    , m_arrowImage(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, MainWindowStyle::dependenciesBackgroundColor());
    setPalette(background);
    // Pictures are requested at the screen's pixel ratio, and never below 1.
    const qreal scale = qMax<qreal>(1.0, devicePixelRatioF());
    m_appImage->setAlignment(Qt::AlignCenter);
    m_appImage->setPixmap(
        MainWindowStyle::imageNamed(QStringLiteral("magnet1"), QSize(kPictureSize, kPictureSize), scale));
    m_appImage->setObjectName(QStringLiteral("magnet1"));
    m_arrowImage->setPixmap(
        MainWindowStyle::imageNamed(QStringLiteral("search_hint_arrow"), QSize(ArrowWidth, ArrowHeight), scale));
    // No controller is set yet, so this call returns early; the texts appear with the first
    // updateContent() after setController().
    updateContent();
}

void NoAppsFoundForSearchQueryVC::updateContent()
{
    const AppsListVC* list = m_controller ? m_controller->appsListVC() : nullptr;
    // Returning here also keeps the view's single chance of a bounce for a later call.
    if (!list)
        return;
    const QString search = list->searchQuery();
    const bool leftovers = list->isLeftoversOnScreen();
    m_textLabel->setText(leftovers ? AppDependenciesLocalizable::noRemainsForSearchRequest(search)
                                   : AppDependenciesLocalizable::noApplicationsForSearchRequest(search));
    m_clearSearchQueryLabel->setText(AppDependenciesLocalizable::clearSearchField());
    startArrowAnimationOnce(leftovers ? BouncingArrow::NoRemainsFotSearchQuery : BouncingArrow::NoAppsForSearchQuery);
    // A new search text can wrap to another number of lines without any resize, so the layout is
    // redone here.
    layoutViews();
}

// One chance per view; and per kind of arrow, one view ever.
void NoAppsFoundForSearchQueryVC::startArrowAnimationOnce(uint64_t arrow)
{
    if (m_animationWasAdded)
        return;
    // Set before the setting is read, so the chance is spent even if no bounce follows. A view
    // that later turns from applications to leftovers starts no second one.
    m_animationWasAdded = true;
    if (!UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(arrow))
        return;
    // Guards the callback against a step that arrives when the view is gone.
    QPointer<NoAppsFoundForSearchQueryVC> self(this);
    m_arrowAnimation = AnimationManager::bouncingAlongXAxisFrom(
        0, BounceDistance, false,
        [self](double offset) {
            if (!self)
                return;
            self->m_arrowOffset = offset;
            self->layoutViews();
        },
        this);
    m_arrowAnimation->setObjectName(QStringLiteral("Jumping"));
    m_arrowAnimation->start();
    // Switched off as soon as the bounce starts, so the next view of this kind keeps its arrow
    // still even if this one closes early.
    UserDefaultsSettings::setArrowType(arrow, false);
}

void NoAppsFoundForSearchQueryVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void NoAppsFoundForSearchQueryVC::layoutViews()
{
    // The picture ends 10 above the middle: in a pane 600 high it runs from 162 to 290, and the
    // text starts at 314.
    const int pictureTop = height() / 2 - kPictureSize - 10;
    m_appImage->setGeometry(0, pictureTop, width(), kPictureSize);
    const int textTop = pictureTop + kPictureSize + 24;
    const int textWidth = qMax(0, width() - 80);
    // The height of a wrapped text depends on its width, so it is computed anew each time, and the
    // hint hangs from the sentence's actual bottom.
    m_textLabel->setGeometry(40, textTop, textWidth, m_textLabel->heightForWidth(textWidth));
    const int hintTop = m_textLabel->geometry().bottom() + 12;
    m_clearSearchQueryLabel->setGeometry(40, hintTop, textWidth, m_clearSearchQueryLabel->heightForWidth(textWidth));
    // Keeps the arrow inside the pane. In a pane lower than the arrow the upper limit would be
    // negative, so qMax makes it 0 and the arrow sits at the top.
    const int arrowTop = qBound(0, arrowCentreY() - ArrowHeight / 2, qMax(0, height() - ArrowHeight));
    // The offset is added to the resting place: at -50 the arrow stands at 64 - 50 = 14.
    m_arrowImage->setGeometry(kArrowLeft + qRound(m_arrowOffset), arrowTop, ArrowWidth, ArrowHeight);
}

// The arrow sits at the height of the search field, wherever the list puts it.
int NoAppsFoundForSearchQueryVC::arrowCentreY() const
{
    const AppsListVC* list = m_controller ? m_controller->appsListVC() : nullptr;
    const QWidget* field = list ? list->searchTextField() : nullptr;
    // The mapping below needs the field and this pane in the same window. Otherwise the centre is
    // 14 + 15 = 29, which puts the arrow's top at 14.
    if (!field || field->window() != window())
        return kArrowTopFallback + ArrowHeight / 2;
    // The field is no ancestor of this pane, so its centre goes to window coordinates first and
    // from there into the pane's.
    return mapFrom(window(), field->mapTo(window(), field->rect().center())).y();
}

void NoAppsFoundForSearchQueryVC::setController(ApplicationsVC* controller)
{
    // Only stores the pointer; the texts and the arrow change with the next updateContent() or
    // layout.
    m_controller = controller;
}
