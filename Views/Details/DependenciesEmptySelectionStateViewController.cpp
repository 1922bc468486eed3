/*
 * Arranges a picture, a guidance text and an arrow animation whose frames are decoded in the
 * background. Showing, hiding and a change of the window's backing properties all lead to
 * reloadAnimation, which numbers its requests so that late results are dropped.
 * m_shouldShowAnimation carries the decision made on showing into each reload until the pane
 * hides. The text comes from the controller's applications list, so the controller must be set
 * before updateContent has an effect.
 */
#include "Views/Details/DependenciesEmptySelectionStateViewController.h"

#include "Core/BouncingArrow.h"
#include "Core/UserDefaultsSettings.h"
#include "Views/Details/AnimatedPictureView.h"
#include "Views/Details/DependenciesScanningStateViewController.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/MainWindowStyle.h"
#include "Views/Main/WindowController.h"

#include <QLabel>

namespace {

constexpr int kPictureSize = 128;
constexpr int kArrowWidth = 120;
constexpr int kArrowHeight = 60;
constexpr int kArrowLeft = 8;
constexpr int kArrowGap = 12;
constexpr int kTextMargin = 40;

qreal mainWindowScale()
{
    // Without a main window the scale counts as 1, so the pane can be built before the window
    // exists.
    const WindowController* controller = AppDelegate::getMainWindowCtrlOfShared();
    return controller && controller->window() ? controller->window()->devicePixelRatioF() : 1.0;
}

} // namespace

DependenciesEmptySelectionStateViewController::DependenciesEmptySelectionStateViewController(QWidget* parent)
    : QWidget(parent)
    , m_appImage(new QLabel(this))
    , m_textLabel(new QLabel(this))
    , m_gifView(new AnimatedPictureView(this))
{
    // A child widget doesn't paint its palette's window colour by itself; without this the
    // background set below would not show.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, MainWindowStyle::dependenciesBackgroundColor());
    setPalette(background);
    m_appImage->setAlignment(Qt::AlignCenter);
    m_appImage->setPixmap(MainWindowStyle::imageNamed(
        QStringLiteral("magnet1"), QSize(kPictureSize, kPictureSize), qMax<qreal>(1.0, devicePixelRatioF())));
    m_textLabel->setFont(MainWindowStyle::fontWithName(QStringLiteral("OpenSans"), 16));
    QPalette text = m_textLabel->palette();
    text.setColor(QPalette::WindowText, MainWindowStyle::commonTextColor());
    m_textLabel->setPalette(text);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(true);
    reloadAnimation();
    // The frames are chosen by the window's scale, which can change when it moves to another
    // screen, so they are loaded again.
    Platform::NotificationCenter::defaultCenter().addObserver(m_backingObserver,
        MainDraggableWindow::didChangeBackingPropertiesNotificationName(),
        [this](const Platform::Notification&) { reloadAnimation(); });
    updateContent();
}

// Without a controller or a list the answer is the applications' arrow.
uint64_t DependenciesEmptySelectionStateViewController::bouncingArrowType() const
{
    const bool leftovers
        = m_controller && m_controller->appsListVC() && m_controller->appsListVC()->isLeftoversOnScreen();
    return leftovers ? BouncingArrow::SelectRemains : BouncingArrow::SelectApplication;
}

void DependenciesEmptySelectionStateViewController::updateContent()
{
    if (!m_controller || !m_controller->appsListVC())
        return;
    m_textLabel->setText(m_controller->appsListVC()->buildRightPanelDescriptionLabel());
    // The height of the guidance depends on its wrapped text, so new text needs a new layout even
    // at the same size.
    layoutViews();
}

void DependenciesEmptySelectionStateViewController::reloadAnimation()
{
    // The old frames go at once, so they don't stay on screen while the new ones are decoded.
    m_gifView->removeAllAnimations();
    // The cast drops the fraction: a scale of 1.5 becomes 1 and takes the small frames, 2.5
    // becomes 2 and takes the @2x ones.
    const QString name = int(mainWindowScale()) < 2 ? QStringLiteral("Comp-1_2") : QStringLiteral("Comp-1_2@2x");
    // Only the latest request shows its frames.
    const int request = ++m_animationRequest;
    GIFAnimation::decodeInBackground(DependenciesScanningStateViewController::gifResource(name),
        !m_shouldShowAnimation, this, [this, request](GIFAnimation animation) {
            if (request == m_animationRequest)
                m_gifView->setAnimation(std::move(animation));
        });
    // Written when the load starts, not when the frames arrive, so hiding the pane early doesn't
    // take it back.
    if (m_shouldShowAnimation)
        UserDefaultsSettings::setArrowType(bouncingArrowType(), false);
}

void DependenciesEmptySelectionStateViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The setting must be read before reloadAnimation, which uses the flag and then writes that
    // same setting.
    m_shouldShowAnimation = UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(bouncingArrowType());
    reloadAnimation();
}

void DependenciesEmptySelectionStateViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Cleared before the reload, so that a load made while hidden leaves the setting alone. The
    // reload also outdates a decode still running from the time the pane was visible.
    m_shouldShowAnimation = false;
    reloadAnimation();
}

void DependenciesEmptySelectionStateViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void DependenciesEmptySelectionStateViewController::layoutViews()
{
    // Places the picture just above the middle: at height 600 it starts at 300 - 128 - 10 = 162,
    // and the text at 162 + 128 + 24 = 314.
    const int pictureTop = height() / 2 - kPictureSize - 10;
    m_appImage->setGeometry(0, pictureTop, width(), kPictureSize);
    const int textTop = pictureTop + kPictureSize + 24;
    // The guidance lies to the right of the arrow, whose frames are opaque,
    // and is as tall as its wrapped lines need.
    const int textLeft = kArrowLeft + kArrowWidth + kArrowGap;
    // At width 500 the text gets 500 - 140 - 40 = 320; below 180 it stays at 0 instead of going
    // negative.
    const int textWidth = qMax(0, width() - textLeft - kTextMargin);
    const int textHeight = qMax(kArrowHeight, m_textLabel->heightForWidth(textWidth));
    m_textLabel->setGeometry(textLeft, textTop, textWidth, textHeight);
    // The arrow points to the list, at the height of the guidance.
    m_gifView->setGeometry(kArrowLeft, textTop + (textHeight - kArrowHeight) / 2, kArrowWidth, kArrowHeight);
}

// Only stores the pointer; updateContent has to follow for the text to appear. The QPointer turns
// null when the controller is destroyed, which the checks in the other methods rely on.
void DependenciesEmptySelectionStateViewController::setController(ApplicationsVC* controller)
{
    m_controller = controller;
}

ApplicationsVC* DependenciesEmptySelectionStateViewController::controller() const
{
    return m_controller;
}
